#include "gui/shell/Application.h"

#include "core/Clock.h"
#include "core/HandOffFolder.h"
#include "core/TQVRFileVersion.h"
#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/SessionEnd.h"
#include "gui/shell/TfrmMain.h"

#include <QApplication>
#include <QDir>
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

QString printerMissingText(const QString& desktop)
{
    // Each desktop's own words for its settings and their printers' page,
    // as its Portuguese menus show them; elsewhere, the print settings
    // program most desktops share.
    const QStringList desktops = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QString where = QStringLiteral("Configurações da impressão");
    if (desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        where = QStringLiteral("Configurações > Impressoras");
    else if (desktops.contains(QLatin1String("KDE"), Qt::CaseInsensitive))
        where = QStringLiteral("Configurações do sistema > Impressoras");
    return QStringLiteral("É necessário a definição de uma impressora \r"
                          "padrão válida,  para a impressão da GPS.\r"
                          "\r"
                          "Crie ou defina uma impressora padrão,\r"
                          "clicando em:\r"
                          "\r")
        + where;
}

QString continueWithoutPrinter()
{
    return QStringLiteral("Continuar sem impressora");
}

QString quitWithoutPrinter()
{
    return QStringLiteral("Sair");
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
    // What the mail program was given by runs that did not end normally,
    // and by the program before it had its own name, which kept them all.
    HandOffFolder::removeStale(HandOffFolder::base(), Clock::now());
    if (HandOffFolder::base() != QDir::tempPath())
        HandOffFolder::removeStale(QDir::tempPath(), Clock::now());
    // Before anything asks Qt about printers: its own calls can block for
    // minutes on a print server that does not answer.
    const bool printer = ImpressoraPadraoValida();
    if (!printer
        && MessageBox::choice(nullptr, MessageBox::Icon::Error, title(),
               printerMissingText(qEnvironmentVariable("XDG_CURRENT_DESKTOP")), continueWithoutPrinter(),
               quitWithoutPrinter())
            != MessageBox::Answer::Yes)
        return 0;
    TfrmMain window(nullptr, TfrmMain::Construction::SplashFirst);
    if (!printer)
        window.startWithoutPrinter();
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
