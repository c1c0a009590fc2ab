#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFile.h"
#include "core/Clock.h"
#include "gui/platform/MessageBox.h"
#include "gui/register/GridTreeView.h"
#include "gui/register/RegisterGrid.h"
#include "gui/shell/Application.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TfrmCalculadora.h"
#include "support/FixedClock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    FixedClock* m_clock = nullptr;

    static QWidget* page(TfrmMain& w, const char* name)
    {
        return w.findChild<QWidget*>(QString::fromLatin1(name));
    }
    static void setPage(TfrmMain& w, const char* name)
    {
        w.findChild<QStackedWidget*>(QStringLiteral("PageControl1"))->setCurrentWidget(page(w, name));
    }
    static QAction* action(TfrmMain& w, const char* name)
    {
        return w.findChild<QAction*>(QString::fromLatin1(name));
    }

    // Every widget and action of the window, with its parent, in a fixed order.
    static QStringList parts(TfrmMain& w)
    {
        QStringList found;
        for (QObject* o : w.findChildren<QObject*>()) {
            if (!o->isWidgetType() && !qobject_cast<QAction*>(o))
                continue;
            found << QStringLiteral("%1 %2 in %3")
                         .arg(QString::fromLatin1(o->metaObject()->className()), o->objectName(),
                             o->parent()->objectName());
        }
        found.sort();
        return found;
    }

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

    // The program builds its window splash first; once the splash is on the
    // screen the rest follows, and the window ends the same as one built whole.
    void splashFirstEndsAsTheWholeWindow()
    {
        TfrmMain whole;
        whole.show();
        QVERIFY(QTest::qWaitForWindowExposed(&whole));
        TfrmMain w(nullptr, TfrmMain::Construction::SplashFirst);
        QVERIFY(!w.isComplete());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.isComplete());
        QTest::qWait(0);
        QCOMPARE(parts(w), parts(whole));
        auto* pages = w.findChild<QStackedWidget*>(QStringLiteral("PageControl1"));
        QStringList order;
        for (int i = 0; i < pages->count(); ++i)
            order << pages->widget(i)->objectName();
        QCOMPARE(order, QStringList({ "tshGPS", "tshGrid", "tshSplash", "tshPreview" }));
        QCOMPARE(w.currentPage(), page(w, "tshSplash"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblTitle3"))->text(),
            whole.findChild<QLabel*>(QStringLiteral("lblTitle3"))->text());
    }

    // Enter may come before the rest of the window is built.
    void enterBeforeTheRestIsBuilt_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("landsOn");
        QTest::newRow("empty register: a new entry") << 0 << "tshGPS";
        QTest::newRow("two entries: the list") << 2 << "tshGrid";
    }
    void enterBeforeTheRestIsBuilt()
    {
        QFETCH(int, entries);
        QFETCH(QString, landsOn);
        QTemporaryDir dir;
        QList<RegisterEntry> stored;
        for (int i = 0; i < entries; ++i)
            stored << RegisterEntry { QString::number(12345678901LL + i), "1007", "PESSOA", "2" };
        QString error;
        if (entries > 0)
            QVERIFY(RegisterFile::writeEntries(RegisterFile::fullName(dir.path()), stored, &error));
        TfrmMain::setProgramFolderForTest(dir.path());

        TfrmMain w(nullptr, TfrmMain::Construction::SplashFirst);
        w.show();
        QVERIFY(!w.isComplete());
        QTest::keyClick(&w, Qt::Key_Return);
        TfrmMain::setProgramFolderForTest(QString());

        QVERIFY(w.isComplete());
        QCOMPARE(w.currentPage()->objectName(), landsOn);
        QCOMPARE(w.table()->entries(), stored);
        // The list, built after the load, shows every row, a new one too.
        QVERIFY(!w.grid()->isGrouped());
        QCOMPARE(w.grid()->view()->model()->rowCount(), w.table()->rowCount());
        QCOMPARE(w.table()->rowCount(), qMax(entries, 1));
        QCOMPARE(w.table()->state() == DataSet::State::Insert, entries == 0);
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
                               << QStringList { "actCalculadora", "gap", "actGerar", "|", "actSelecionar",
                                      "gap", "actSobre", "|", "actSair" };
        QTest::newRow("list") << "tbrGrid"
                              << QStringList { "actRetrair", "actExpandir", "gap", "actInserir", "actExcluir",
                                     "gap", "actEditar", "|", "actSobre", "|", "actSair" };
        QTest::newRow("preview") << "ToolBar1"
                                 << QStringList { "actLgPagina", "actPg100", "|", "actVoltar", "gap",
                                        "actImprimir", "actSalvarPdf", "actEnviarEmail", "gap", "actSobre",
                                        "|", "actSair" };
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
        QCOMPARE(action(w, "actExcluir")->property("hint").toString(),
            QStringLiteral("Excluir o item \r\nselecionado"));
        QCOMPARE(action(w, "actExcluir")->toolTip(), QStringLiteral("Excluir o item \nselecionado (Alt+X)"));
        QCOMPARE(action(w, "actCalculadora")->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(action(w, "actSalvarPdf")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
        int withShortcut = 0;
        for (QAction* a : w.findChildren<QAction*>())
            withShortcut += a->shortcut().isEmpty() ? 0 : 1;
        // Every action on a toolbar.
        QCOMPARE(withShortcut, 16);
    }

    // The desktop's usual keys where there are ones, Alt and the letter of
    // the action's text for the rest; the tooltip names the key.
    void actionKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Imprimir") << "actImprimir" << QKeySequence(Qt::CTRL | Qt::Key_P);
        QTest::newRow("Salvar PDF") << "actSalvarPdf" << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("Sair") << "actSair" << QKeySequence(Qt::CTRL | Qt::Key_Q);
        QTest::newRow("Sobre") << "actSobre" << QKeySequence(Qt::Key_F1);
        QTest::newRow("Calculadora") << "actCalculadora" << QKeySequence(Qt::Key_F4);
        QTest::newRow("Gerar") << "actGerar" << QKeySequence(Qt::ALT | Qt::Key_G);
        QTest::newRow("Voltar") << "actVoltar" << QKeySequence(Qt::ALT | Qt::Key_V);
        QTest::newRow("Inserir") << "actInserir" << QKeySequence(Qt::ALT | Qt::Key_I);
        QTest::newRow("Editar") << "actEditar" << QKeySequence(Qt::ALT | Qt::Key_E);
        QTest::newRow("Excluir") << "actExcluir" << QKeySequence(Qt::ALT | Qt::Key_X);
        QTest::newRow("Selecionar") << "actSelecionar" << QKeySequence(Qt::ALT | Qt::Key_S);
    }
    void actionKeys()
    {
        QFETCH(QString, name);
        QFETCH(QKeySequence, key);
        TfrmMain w;
        QAction* a = w.findChild<QAction*>(name);
        QVERIFY(a);
        QCOMPARE(a->shortcut(), key);
        QVERIFY2(a->toolTip().endsWith(QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText))),
            qPrintable(a->toolTip()));
        if (key[0].keyboardModifiers() == Qt::AltModifier)
            QCOMPARE(QKeySequence::mnemonic(a->text()), key);
    }

    // One key, one action, on each page; none takes the code box's key, nor
    // a letter of the hidden credits sequence, which the watcher would then
    // never see.
    void keysOfAPageAreDistinct_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::newRow("entry") << "tbrGPS";
        QTest::newRow("list") << "tbrGrid";
        QTest::newRow("preview") << "ToolBar1";
    }
    void keysOfAPageAreDistinct()
    {
        QFETCH(QString, toolbar);
        TfrmMain w;
        auto* bar = w.findChild<QWidget*>(toolbar);
        QVERIFY(bar);
        QList<QKeySequence> keys { QKeySequence(Qt::ALT | Qt::Key_3) };
        const QString credits = CreditsWatcher::sequence();
        for (int i = 0; i + 1 < credits.size(); i += 2)
            keys << QKeySequence(Qt::ALT | Qt::Key(credits.mid(i, 2).toInt()));
        for (QAction* a : bar->actions()) {
            if (a->isSeparator() || a->objectName().isEmpty() || a == action(w, "actCalculadora"))
                continue;
            QVERIFY2(!a->shortcut().isEmpty(), qPrintable(a->objectName()));
            QVERIFY2(!keys.contains(a->shortcut()), qPrintable(a->objectName()));
            keys << a->shortcut();
        }
        QVERIFY(!keys.contains(action(w, "actCalculadora")->shortcut()));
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
        const QStringList controls { "pnlTitleGPS", "lblTitle2", "Label13", "Image4", "pnlTitleGrid",
            "lblTitle1", "Label10", "Image2", "Panel9", "lblTitle3", "Label15", "Image1" };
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
        QMouseEvent drag(
            QEvent::MouseMove, QPointF(25, 15), QPointF(25, 15), Qt::NoButton, b, Qt::NoModifier);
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
        QTest::keyClick(&w, Qt::Key_Z, Qt::AltModifier); // Alt opens the window, Z is kept
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
        m_clock->advanceMs(4000);
        QTest::keyClick(&w, Qt::Key_Z, Qt::AltModifier); // too late: Alt opens a new window
        QVERIFY(MessageBox::shown().isEmpty());
        m_clock->advanceMs(4000);
        QTest::keyClick(&w, Qt::Key_Z, Qt::AltModifier);
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
        m_clock->advanceMs(3999);
        QTest::keyClick(&w, Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text, CreditsWatcher::creditText());
    }

    // A plain message box: the program's title over the text, no icon.
    void creditsBoxIsPlain()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_Z, Qt::AltModifier);
        QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(&w, Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(MessageBox::shown().size(), 1);
        const MessageBox::Shown box = MessageBox::shown().first();
        QCOMPARE(box.text, CreditsWatcher::creditText());
        QCOMPARE(box.caption, Application::title());
        QCOMPARE(box.icon, MessageBox::Icon::None);
    }

    // Key events are built on the stack: one press may lie where the last
    // one lay. Each must count once, wherever it is sent.
    void keyPressesAtOneAddressEachCount()
    {
        TfrmMain w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        w.imgEntrarClick(); // an empty register: the entry page, field 1 focused
        QWidget* field = QApplication::focusWidget();
        QVERIFY(field && field != &w && w.isAncestorOf(field));
        const auto press = [](QWidget* target, int key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::AltModifier);
            QApplication::sendEvent(target, &event);
        };
        press(field, Qt::Key_Alt);
        press(&w, Qt::Key_Z);
        press(&w, Qt::Key_A);
        press(field, Qt::Key_Z);
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text, CreditsWatcher::creditText());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
