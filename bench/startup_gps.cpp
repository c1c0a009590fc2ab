#include "FirstPaintProbe.h"

#include "platform/MessageBox.h"
#include "shell/Application.h"

#include <QApplication>

// The program's own start-up, as its main() runs it, ended at the main
// window's first paint.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Application::title());
    Application::installTranslations();
    // A refused start must end the run, not wait on a box nobody answers.
    MessageBox::setTestMode(true);
    FirstPaintProbe probe("TfrmMain");
    app.installEventFilter(&probe);
    Application::start();
    return 1;
}
