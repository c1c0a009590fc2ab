#include "gui/shell/Application.h"

#include "core/TQVRFileVersion.h"
#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/SessionEnd.h"
#include "gui/shell/TfrmMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#ifndef GPS_PROGRAM
#error "GPS_PROGRAM must be defined by the build"
#endif

namespace Application {

namespace {

void installTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

QString title()
{
    return QStringLiteral("Emissor de GPS");
}

QString versionTitle()
{
    return TituloVersao(title(), QCoreApplication::applicationFilePath());
}

QString printerMissingText()
{
    return QStringLiteral("É necessário a definição de uma impressora \r"
                          "padrão válida,  para a impressão da GPS.\r"
                          "\r"
                          "Crie ou defina uma impressora padrão,\r"
                          "clicando em:\r"
                          "\r"
                          "Iniciar > Configurações > Impressoras");
}

void initialise()
{
    // The windows' class (WM_CLASS) is the application's name; the menu
    // entry's StartupWMClass and file name say the same. No display name:
    // Qt would append it to every window's title.
    QApplication::setApplicationName(QStringLiteral(GPS_PROGRAM));
    QGuiApplication::setDesktopFileName(QStringLiteral(GPS_PROGRAM));
    installTranslations();
}

int start()
{
    // Before anything asks Qt about printers: its own calls can block for
    // minutes on a print server that does not answer.
    if (!ImpressoraPadraoValida()) {
        MessageBox::show(nullptr, MessageBox::Icon::Error, title(), printerMissingText());
        return 0;
    }
    TfrmMain window(nullptr, TfrmMain::Construction::SplashFirst);
    const SessionEnd sessionEnd(&window);
    window.show();
    QApplication::exec();
    return 0;
}

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    initialise();
    start();
    return 0;
}

} // namespace Application
