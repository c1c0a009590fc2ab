#include "FirstPaintProbe.h"

#include <QApplication>
#include <QWidget>

// The floor of any Qt Widgets program's start-up: one empty window of the
// main window's size, shown and painted.
int main(int argc, char** argv)
{
    probePhase("main");
    QApplication app(argc, argv);
    probePhase("application");
    FirstPaintProbe probe("QWidget");
    app.installEventFilter(&probe);
    QWidget window;
    window.resize(672, 334);
    window.show();
    probePhase("show");
    QApplication::exec();
    return 1;
}
