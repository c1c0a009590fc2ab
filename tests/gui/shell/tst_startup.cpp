#include "gui/platform/Impressora.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/Application.h"
#include "gui/shell/TfrmMain.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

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
        bool windowSeen = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                windowSeen |= qobject_cast<TfrmMain*>(w) != nullptr;
        });
        probe.start(0);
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
        QVERIFY(!windowSeen);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfrmMain*>(w));
    }

    void validPrinterOpensTheWindow()
    {
        setImpressoraPadraoValidaForTest([] { return true; });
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
        QVERIFY(MessageBox::shown().isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
