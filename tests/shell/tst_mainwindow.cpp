#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/Application.h"
#include "shell/TfrmMain.h"
#include "windows/TfrmCalculadora.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    FixedClock* m_clock = nullptr;

    static QWidget* page(TfrmMain& w, const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name)); }
    static void setPage(TfrmMain& w, const char* name)
    {
        w.findChild<QStackedWidget*>(QStringLiteral("PageControl1"))->setCurrentWidget(page(w, name));
    }
    static QAction* action(TfrmMain& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        MessageBox::setTestMode(true);
        m_clock = new FixedClock(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        Clock::setInstance(m_clock);
    }
    void cleanup()
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        Clock::setInstance(nullptr);
    }

    void windowShape()
    {
        TfrmMain w;
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.size(), QSize(672, 334));
        QCOMPARE(w.currentPage(), page(w, "tshSplash"));
        auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("PageControl1"));
        QCOMPARE(pages->count(), 4);
        QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("tshGPS"));
        QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("tshGrid"));
        QCOMPARE(pages->widget(2)->objectName(), QStringLiteral("tshSplash"));
        QCOMPARE(pages->widget(3)->objectName(), QStringLiteral("tshPreview"));
        // The busy pointer stays until the animation ends or the user enters.
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(w.timMain()->isActive());
    }

    void titlesCopyTheListTitle()
    {
        TfrmMain w;
        const QString title = w.findChild<QLabel*>(QStringLiteral("lblTitle1"))->text();
        QVERIFY(title.startsWith(Application::title()));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblTitle2"))->text(), title);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblTitle3"))->text(), title);
    }

    void toolbarsAndHints_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("entry") << "tbrGPS"
                               << QStringList{"actCalculadora", "gap", "actGerar", "|", "actSelecionar", "gap",
                                      "actSobre", "|", "actSair"};
        QTest::newRow("list") << "tbrGrid"
                              << QStringList{"actRetrair", "actExpandir", "gap", "actInserir", "actExcluir", "gap",
                                     "actEditar", "|", "actSobre", "|", "actSair"};
        QTest::newRow("preview") << "ToolBar1"
                                 << QStringList{"actLgPagina", "actPg100", "|", "actVoltar", "gap", "actImprimir",
                                        "gap", "actSobre", "|", "actSair"};
    }
    void toolbarsAndHints()
    {
        QFETCH(QString, toolbar);
        QFETCH(QStringList, buttons);
        TfrmMain w;
        auto* bar = w.findChild<QWidget*>(toolbar);
        QVERIFY(bar);
        QStringList seen;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                seen << QStringLiteral("|");
            else if (a->objectName().isEmpty())
                seen << QStringLiteral("gap");
            else
                seen << a->objectName();
        }
        QCOMPARE(seen, buttons);
    }

    void hintsKeepTheirBreaks()
    {
        TfrmMain w;
        QCOMPARE(action(w, "actExcluir")->property("hint").toString(), QStringLiteral("Excluir o item \r\nselecionado"));
        QCOMPARE(action(w, "actExcluir")->toolTip(), QStringLiteral("Excluir o item \nselecionado"));
        QCOMPARE(action(w, "actCalculadora")->shortcut(), QKeySequence(Qt::Key_F4));
        int withShortcut = 0;
        for (QAction* a : w.findChildren<QAction*>())
            withShortcut += a->shortcut().isEmpty() ? 0 : 1;
        QCOMPARE(withShortcut, 1);
    }

    void exitAnsweredNoKeepsTheWindow()
    {
        TfrmMain w;
        w.show();
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        action(w, "actSair")->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Deseja sair da aplicação?"));
        QCOMPARE(MessageBox::shown().first().caption, Application::title());
    }

    void exitAnsweredYesClosesAndStopsTheTimer()
    {
        TfrmMain w;
        w.show();
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        action(w, "actSair")->trigger();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.timMain()->isActive());
    }

    void enterOnTheSplashAtAnyMoment_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::newRow("first tick") << 0;
        QTest::newRow("growing") << 5;
        QTest::newRow("sweeping") << 70;
        QTest::newRow("blinking") << 160;
    }
    void enterOnTheSplashAtAnyMoment()
    {
        QFETCH(int, ticks);
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.timMain()->stop();
        for (int i = 0; i < ticks; ++i)
            w.timMainTimer();
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(w.currentPage() != page(w, "tshSplash"));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(w.splash().entered());
        QVERIFY(!w.timMain()->isActive());
        QCOMPARE(w.timMain()->interval(), 5000);
    }

    void busyPointerEndsWithTheShrinking()
    {
        TfrmMain w;
        w.timMain()->stop();
        int ticks = 0;
        while (QApplication::overrideCursor() && ticks < 1000) {
            w.timMainTimer();
            ++ticks;
        }
        QCOMPARE(ticks, 34 + 80 + 34);
        QCOMPARE(w.timMain()->interval(), 500);
        auto* entrar = w.findChild<QLabel*>(QStringLiteral("imgEntrar"));
        QVERIFY(entrar->isHidden());
        w.timMainTimer();
        QVERIFY(!entrar->isHidden());
        w.timMainTimer();
        QVERIFY(entrar->isHidden());
    }

    void dragWithLeftButtonOnly_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("moves");
        const QStringList controls{"pnlTitleGPS", "lblTitle2", "Label13", "Image4", "pnlTitleGrid", "lblTitle1",
            "Label10", "Image2", "Panel9", "lblTitle3", "Label15", "Image1"};
        for (const QString& c : controls) {
            QTest::addRow("%s left", qPrintable(c)) << c << int(Qt::LeftButton) << true;
            QTest::addRow("%s right", qPrintable(c)) << c << int(Qt::RightButton) << false;
        }
    }
    void dragWithLeftButtonOnly()
    {
        QFETCH(QString, control);
        QFETCH(int, button);
        QFETCH(bool, moves);
        TfrmMain w;
        w.move(100, 100);
        auto* target = w.findChild<QWidget*>(control);
        QVERIFY(target);
        const QPoint before = w.pos();
        const auto b = Qt::MouseButton(button);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent drag(QEvent::MouseMove, QPointF(25, 15), QPointF(25, 15), Qt::NoButton, b, Qt::NoModifier);
        QApplication::sendEvent(target, &drag);
        QCOMPARE(w.pos(), moves ? before + QPoint(20, 10) : before);
    }

    void f4KeepsOneCalculatorAndItsValue()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        setPage(w, "tshGPS");
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_F4);
        QTest::keyClick(&w, Qt::Key_F4);
        action(w, "actCalculadora")->trigger();
        QCOMPARE(w.findChildren<TfrmCalculadora*>().size(), 1);
        QPointer<TfrmCalculadora> calc = TfrmCalculadora::instancia();
        QVERIFY(calc);
        QCOMPARE(calc->textoDisplay(), QStringLiteral("0"));
        QTest::keyClicks(calc, QStringLiteral("250,75"));
        calc->close();
        QTRY_VERIFY(!calc);
        QCOMPARE(w.CalculadoraValor(), 250.75);
        action(w, "actCalculadora")->trigger();
        QVERIFY(TfrmCalculadora::instancia());
        QCOMPARE(TfrmCalculadora::instancia()->textoDisplay(), QStringLiteral("250,75"));
        TfrmCalculadora::instancia()->close();
    }

    void creditsWindowUsesTheClock()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // Keys reach the watcher through the window's key preview; each click
        // with Alt presses Alt first, which is a key of its own.
        QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier); // Alt opens the window, G is kept
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        m_clock->advanceMs(4000);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier); // too late: Alt opens a new window
        QVERIFY(MessageBox::shown().isEmpty());
        m_clock->advanceMs(4000);
        QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
        QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);
        m_clock->advanceMs(3999);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text, CreditsWatcher::creditText());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
