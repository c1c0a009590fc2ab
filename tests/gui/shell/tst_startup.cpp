#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/Application.h"
#include "gui/shell/TfrmMain.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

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

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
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
        QTimer::singleShot(0, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* main = qobject_cast<TfrmMain*>(w)) {
                    shown = main->isVisible();
                    main->close();
                }
            }
        });
        QCOMPARE(Application::start(), 0);
        QVERIFY(shown);
        // The watch that finds no window above does see this one.
        QCOMPARE(watch.shown, 1);
        QVERIFY(MessageBox::shown().isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
