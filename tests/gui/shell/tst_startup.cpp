#include "core/Clock.h"
#include "core/HandOffFolder.h"
#include "core/TQVRFileVersion.h"
#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/Application.h"
#include "gui/shell/TfrmMain.h"

#include "support/FileTimes.h"
#include "support/FixedClock.h"
#include "support/PrivateCups.h"
#include "support/SlowProxy.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

// Sees every main window that is shown, whether or not a message loop ever
// runs: Qt hands each widget's show event to the application's filters.
class MainWindowWatch : public QObject
{
public:
    MainWindowWatch() { qApp->installEventFilter(this); }
    ~MainWindowWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TfrmMain*>(watched))
            ++shown;
        return false;
    }
};

// What the window was like when it first ran, before it is closed.
struct FirstLook
{
    int status = -1;
    bool shown = false;
    bool printerMissing = false;
    bool imprimirEnabled = false;
    QString imprimirHint;
    QString title;
    QString headerTitle;
};

// Runs the program's start with the window closed as soon as it runs.
FirstLook startAndClose()
{
    FirstLook look;
    // Its end takes the closing step with it when no loop ran.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<TfrmMain*>(w)) {
                look.shown = main->isVisible();
                look.printerMissing = main->printerMissing();
                main->completeCreate();
                if (auto* imprimir = main->findChild<QAction*>(QStringLiteral("actImprimir"))) {
                    look.imprimirEnabled = imprimir->isEnabled();
                    look.imprimirHint = imprimir->property("hint").toString();
                }
                look.title = main->windowTitle();
                if (auto* label = main->findChild<QLabel*>(QStringLiteral("lblTitle1")))
                    look.headerTitle = label->text();
                main->close();
            }
        }
    });
    look.status = Application::start();
    return look;
}

class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<PrivateCups> m_cups;

private slots:
    void initTestCase()
    {
        // Before the first libcups call of this thread.
        if (PrivateCups::available())
            m_cups = std::make_unique<PrivateCups>();
        QVERIFY(m_dir.isValid());
        // The window's register in a folder of the test's.
        TfrmMain::setProgramFolderForTest(m_dir.path());
    }
    void init() { MessageBox::setTestMode(true); }
    void cleanup()
    {
        setImpressoraPadraoValidaForTest({});
        Clock::setInstance(nullptr);
        qunsetenv("XDG_CURRENT_DESKTOP");
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // The box as it always was but for its last line, with a way on beside
    // the way out; taking the way out, no window.
    void noPrinterShowsTheBoxAndTheWayOut()
    {
        setImpressoraPadraoValidaForTest([] { return false; });
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        const MainWindowWatch watch;
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        QCOMPARE(Application::start(), 0);
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown box = MessageBox::shown().first();
        QCOMPARE(box.icon, MessageBox::Icon::Error);
        QCOMPARE(box.caption, QStringLiteral("Emissor de GPS"));
        QCOMPARE(
            box.buttons, QStringList({ QStringLiteral("Continuar sem impressora"), QStringLiteral("Sair") }));
        const QStringList lines = box.text.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0), QStringLiteral("É necessário a definição de uma impressora "));
        QCOMPARE(lines.at(1), QStringLiteral("padrão válida,  para a impressão da GPS."));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), QStringLiteral("Crie ou defina uma impressora padrão,"));
        QCOMPARE(lines.at(4), QStringLiteral("clicando em:"));
        QCOMPARE(lines.at(5), QString());
        QCOMPARE(lines.at(6), QStringLiteral("Configurações > Impressoras"));
        QCOMPARE(watch.shown, 0);
    }

    // The last line names this desktop's own place for printers, in the
    // words of its Portuguese menus.
    void printerSettingsOfTheDesktop_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("line");
        QTest::newRow("GNOME") << "GNOME"
                               << "Configurações > Impressoras";
        QTest::newRow("GNOME, as Ubuntu names it") << "ubuntu:GNOME"
                                                   << "Configurações > Impressoras";
        QTest::newRow("KDE Plasma") << "KDE"
                                    << "Configurações do sistema > Impressoras";
        QTest::newRow("Xfce") << "XFCE"
                              << "Configurações da impressão";
        QTest::newRow("no desktop named") << ""
                                          << "Configurações da impressão";
    }
    void printerSettingsOfTheDesktop()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, line);
        const QStringList lines = Application::printerMissingText(desktop).split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.last(), line);
    }

    // Going on without a printer: the window, with Imprimir off and saying
    // why, the rest as always.
    void continuingWithoutAPrinterOpensTheWindow()
    {
        setImpressoraPadraoValidaForTest([] { return false; });
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        const FirstLook look = startAndClose();
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(look.shown);
        QVERIFY(look.printerMissing);
        QVERIFY(!look.imprimirEnabled);
        QVERIFY2(look.imprimirHint.contains(QLatin1String("Salvar PDF")), qPrintable(look.imprimirHint));
    }

    void validPrinterOpensTheWindow()
    {
        setImpressoraPadraoValidaForTest([] { return true; });
        const MainWindowWatch watch;
        const FirstLook look = startAndClose();
        QVERIFY(look.shown);
        // The watch that finds no window above does see this one.
        QCOMPARE(watch.shown, 1);
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(!look.printerMissing);
        QVERIFY(look.imprimirEnabled);
        QCOMPARE(look.imprimirHint, QStringLiteral("Imprimir a GPS"));
    }

    // The task switcher shows what the headers show: the program's name and
    // its version, the name the version data gives the product.
    void theWindowIsCalledByTheProgramsName()
    {
        setImpressoraPadraoValidaForTest([] { return true; });
        const FirstLook look = startAndClose();
        QCOMPARE(look.title, Application::versionTitle());
        QCOMPARE(look.headerTitle, look.title);
        QVERIFY2(look.title.startsWith(QStringLiteral("Emissor de GPS - v")), qPrintable(look.title));
        TQVRFileVersion program;
        program.setFileName(QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM));
        QCOMPARE(program.ProductName(), Application::title());
    }

    // A folder a crashed run left for the mail program goes at the next
    // start, once a day old; a younger one may still be in use.
    void startRemovesHandOffFoldersLeftBehind()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QDateTime now(QDate(2026, 12, 14), QTime(9, 0));
        Clock::setInstance(new FixedClock(now));
        const auto leave = [&](const QString& name, int hours) {
            const QString folder = runtime.filePath(name);
            return QDir().mkpath(folder) && setModified(folder, now.addSecs(-hours * 3600)) ? folder
                                                                                            : QString();
        };
        const QString old = leave(HandOffFolder::prefix() + QStringLiteral("OLD123"), 30);
        const QString young = leave(HandOffFolder::prefix() + QStringLiteral("NEW123"), 2);
        QVERIFY(!old.isEmpty() && !young.isEmpty());

        setImpressoraPadraoValidaForTest([] { return false; });
        QCOMPARE(Application::start(), 0);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(young));
    }

    // The real check against a scheduler of the test's own: one that
    // answers opens the window; one whose answers trickle in four bytes every
    // 50 ms (minutes for the whole check) is given up at the check's
    // deadline, and the start is told there is no printer; going on without
    // one, the window opens all the same, its preview asking that server
    // nothing. The relay ends after 90 s, so a start without that deadline
    // fails the generous bound below rather than hanging the test.
    void printServerDecidesWithinTheDeadline_data()
    {
        QTest::addColumn<bool>("trickling");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("window");
        QTest::newRow("server that answers") << false << false << true;
        QTest::newRow("server that trickles, the way out") << true << false << false;
        QTest::newRow("server that trickles, going on") << true << true << true;
    }

    void printServerDecidesWithinTheDeadline()
    {
        QFETCH(bool, trickling);
        QFETCH(bool, goOn);
        QFETCH(bool, window);
        if (!m_cups)
            QSKIP("cupsd or lpadmin is not installed: the printer check needs a scheduler to talk to");
        QVERIFY2(m_cups->start(), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->addPdfQueue(QStringLiteral("GPS_PDF")), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->setDefault(QStringLiteral("GPS_PDF")), qPrintable(m_cups->errorString()));
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/gpsproxy-XXXXXX"));
        QVERIFY(dir.isValid());
        SlowProxy proxy(m_cups->socketPath(), dir.filePath(QStringLiteral("s")), 50, 4);
        proxy.setLifetime(90000);
        if (trickling) {
            QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));
            cupsSetServer(QFile::encodeName(proxy.path()).constData());
        }

        const MainWindowWatch watch;
        MessageBox::setNextAnswer(goOn ? MessageBox::Answer::Yes : MessageBox::Answer::No);
        QElapsedTimer took;
        took.start();
        const FirstLook look = startAndClose();
        const qint64 ms = took.elapsed();
        cupsSetServer(nullptr);
        m_cups->stop();
        qInfo("the start took %lld ms", ms);

        QVERIFY2(ms < 30000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(look.status, 0);
        QCOMPARE(watch.shown, window ? 1 : 0);
        QCOMPARE(look.shown, window);
        QCOMPARE(look.printerMissing, trickling && window);
        if (!trickling) {
            QVERIFY(MessageBox::shown().isEmpty());
        } else {
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().first().buttons,
                QStringList({ QStringLiteral("Continuar sem impressora"), QStringLiteral("Sair") }));
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
