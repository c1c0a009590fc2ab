#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/Application.h"
#include "gui/shell/TfrmMain.h"

#include "support/PrivateCups.h"
#include "support/SlowProxy.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

#include <memory>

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

// Closes the main window as soon as the message loop runs, noting whether it
// was visible.
void closeTheWindowOnceShown(QObject* context, bool* shown)
{
    QTimer::singleShot(0, context, [shown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<TfrmMain*>(w)) {
                *shown = main->isVisible();
                main->close();
            }
        }
    });
}

class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;

private slots:
    void initTestCase()
    {
        // Before the first libcups call of this thread.
        if (PrivateCups::available())
            m_cups = std::make_unique<PrivateCups>();
    }

    void init() { MessageBox::setTestMode(true); }
    void cleanup()
    {
        setImpressoraPadraoValidaForTest({});
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void noPrinterShowsTheBoxAndNoWindow()
    {
        setImpressoraPadraoValidaForTest([] { return false; });
        const MainWindowWatch watch;
        QCOMPARE(Application::start(), 0);
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown box = MessageBox::shown().first();
        QCOMPARE(box.icon, MessageBox::Icon::Error);
        QCOMPARE(box.caption, QStringLiteral("ZAZ - Izov ad Orivuzudazi Zoreve"));
        const QStringList lines = box.text.split(QLatin1Char('\r'));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0), QStringLiteral("É necessário a definição de uma impressora "));
        QCOMPARE(lines.at(1), QStringLiteral("padrão válida,  para a impressão da GPS."));
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(lines.at(3), QStringLiteral("Crie ou defina uma impressora padrão,"));
        QCOMPARE(lines.at(4), QStringLiteral("clicando em:"));
        QCOMPARE(lines.at(5), QString());
        QCOMPARE(lines.at(6), QStringLiteral("Iniciar > Configurações > Impressoras"));
        QCOMPARE(watch.shown, 0);
    }

    void validPrinterOpensTheWindow()
    {
        setImpressoraPadraoValidaForTest([] { return true; });
        const MainWindowWatch watch;
        bool shown = false;
        closeTheWindowOnceShown(this, &shown);
        QCOMPARE(Application::start(), 0);
        QVERIFY(shown);
        // The watch that finds no window above does see this one.
        QCOMPARE(watch.shown, 1);
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // The real check against a scheduler of the test's own: one that
    // answers opens the window; one whose answers trickle in four bytes every
    // 50 ms (minutes for the whole check) is given up at the check's
    // deadline, and the start is refused as for no printer. The relay ends
    // after 90 s, so a start without that deadline fails the generous bound
    // below rather than hanging the test.
    void printServerDecidesWithinTheDeadline_data()
    {
        QTest::addColumn<bool>("trickling");
        QTest::addColumn<bool>("window");
        QTest::newRow("server that answers") << false << true;
        QTest::newRow("server that trickles") << true << false;
    }

    void printServerDecidesWithinTheDeadline()
    {
        QFETCH(bool, trickling);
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
        bool shown = false;
        // Its end takes the closing step with it when no loop ran.
        QObject context;
        closeTheWindowOnceShown(&context, &shown);
        QElapsedTimer took;
        took.start();
        const int status = Application::start();
        const qint64 ms = took.elapsed();
        cupsSetServer(nullptr);
        m_cups->stop();
        qInfo("the start took %lld ms", ms);

        QVERIFY2(ms < 30000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
        QCOMPARE(status, 0);
        QCOMPARE(watch.shown, window ? 1 : 0);
        QCOMPARE(shown, window);
        if (window) {
            QVERIFY(MessageBox::shown().isEmpty());
        } else {
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().first().text, Application::printerMissingText());
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
