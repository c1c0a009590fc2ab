#include "FirstPaintProbe.h"

#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/Application.h"
#include "gui/shell/TfrmMain.h"

#include <QApplication>

// The program's own start-up, ended at the main window's first paint. It
// takes the steps of Application::run and Application::start one by one, to
// say how long each took.
int main(int argc, char** argv)
{
    // Everything before this line: loading and linking the libraries.
    probePhase("main");
    QApplication app(argc, argv);
    probePhase("application");
    Application::initialise();
    probePhase("translations");
    // A refused start must end the run, not wait on a box nobody answers.
    MessageBox::setTestMode(true);
    if (!ImpressoraPadraoValida())
        return 2;
    probePhase("printer");
    FirstPaintProbe probe("TfrmMain");
    app.installEventFilter(&probe);
    TfrmMain window(nullptr, TfrmMain::Construction::SplashFirst);
    probePhase("window");
    // Showing loads the register from the program's folder.
    window.show();
    probePhase("show");
    QApplication::exec();
    return 1;
}
