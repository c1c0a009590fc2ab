#include "gui/components/TEnterAsTab.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// A multi-line editor of our own, as data-bound memos are.
class OwnMemo : public QPlainTextEdit
{
    Q_OBJECT
};

// Records each key press as the focused control receives it, as the window's
// key preview sees it.
class KeyRecorder : public QObject
{
public:
    QStringList presses;

protected:
    static bool isModifier(QEvent* event)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()
            && !isModifier(event)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeyCombination combination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
            presses << QKeySequence(combination).toString() + QLatin1Char('@') + watched->objectName();
        }
        return false;
    }
};

struct Form
{
    QWidget window;
    QLineEdit* a = add<QLineEdit>("a");
    QLineEdit* b = add<QLineEdit>("b");
    QPushButton* button = add<QPushButton>("button");
    QPlainTextEdit* memo = add<QPlainTextEdit>("memo");
    QTextEdit* rich = add<QTextEdit>("rich");
    OwnMemo* ownMemo = add<OwnMemo>("ownMemo");
    QLineEdit* c = add<QLineEdit>("c");
    QLabel* label = add<QLabel>("label");

    template <typename T> T* add(const char* name)
    {
        if (!window.layout())
            new QVBoxLayout(&window);
        auto* control = new T;
        control->setObjectName(QLatin1String(name));
        window.layout()->addWidget(control);
        return control;
    }
};

class TestEnterAsTab : public QObject
{
    Q_OBJECT

    std::unique_ptr<Form> m_form;
    std::unique_ptr<TEnterAsTab> m_enterAsTab;
    KeyRecorder m_recorder;

    QWidget* control(const QString& name) { return m_form->window.findChild<QWidget*>(name); }

    void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(m_form->window.windowHandle(), Qt::Key(key), modifiers);
        // Lets the Tab that follows the Enter through the queue arrive.
        QCoreApplication::processEvents();
    }

    QString focused() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }

private slots:
    void init()
    {
        m_form = std::make_unique<Form>();
        // Pressed by Enter, as a focused button is expected to be.
        m_form->button->setAutoDefault(true);
        m_form->window.show();
        m_form->window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_form->window));
        m_form->a->setFocus();
        QCOMPARE(focused(), QStringLiteral("a"));

        m_enterAsTab = std::make_unique<TEnterAsTab>();
        m_enterAsTab->Activate();
        // Installed last, so it sees each key first, as the window's key preview does.
        qApp->installEventFilter(&m_recorder);
        m_recorder.presses.clear();
    }

    void cleanup()
    {
        qApp->removeEventFilter(&m_recorder);
        m_enterAsTab.reset();
        m_form.reset();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void enterMovesFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("tab");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "a"
                               << "b"
                               << "Tab";
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "b"
                                     << "a"
                                     << "Shift+Backtab";
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "a"
            << "b"
            << "Tab";
        QTest::newRow("Shift+keypad Enter")
            << int(Qt::Key_Enter) << (Qt::KeypadModifier | Qt::ShiftModifier) << "b"
            << "a"
            << "Shift+Backtab";
        QTest::newRow("last field to the first") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "c"
                                                 << "a"
                                                 << "Tab";
    }

    void enterMovesFocus()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, tab);
        auto* edit = qobject_cast<QLineEdit*>(control(from));
        edit->setFocus();
        QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);

        press(key, modifiers);

        QCOMPARE(focused(), to);
        // The Enter itself still reached the control, before the Tab did.
        QCOMPARE(returnPressed.count(), 1);
        const QString enter
            = QKeySequence(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key))).toString();
        QCOMPARE(m_recorder.presses, QStringList({ enter + '@' + from, tab + '@' + from }));
    }

    void enterTypes_data()
    {
        using E = TEnterAsTab;
        QTest::addColumn<E::TEnterAsTabKeyValue>("keyboard");
        QTest::addColumn<E::TEnterAsTabKeyValue>("keypad");
        QTest::addColumn<bool>("keypadKey");
        QTest::addColumn<bool>("moves");
        QTest::newRow("Tab/Tab, main Enter") << E::kyTab << E::kyTab << false << true;
        QTest::newRow("Tab/Tab, keypad Enter") << E::kyTab << E::kyTab << true << true;
        QTest::newRow("Tab/Enter, main Enter") << E::kyTab << E::kyEnter << false << true;
        QTest::newRow("Tab/Enter, keypad Enter") << E::kyTab << E::kyEnter << true << false;
        QTest::newRow("Enter/Tab, main Enter") << E::kyEnter << E::kyTab << false << false;
        QTest::newRow("Enter/Tab, keypad Enter") << E::kyEnter << E::kyTab << true << true;
        QTest::newRow("Enter/Enter, main Enter") << E::kyEnter << E::kyEnter << false << false;
        QTest::newRow("Enter/Enter, keypad Enter") << E::kyEnter << E::kyEnter << true << false;
    }

    void enterTypes()
    {
        QFETCH(TEnterAsTab::TEnterAsTabKeyValue, keyboard);
        QFETCH(TEnterAsTab::TEnterAsTabKeyValue, keypad);
        QFETCH(bool, keypadKey);
        QFETCH(bool, moves);
        m_enterAsTab->setKeyboardEnterType(keyboard);
        m_enterAsTab->setKeypadEnterType(keypad);
        QSignalSpy returnPressed(m_form->a, &QLineEdit::returnPressed);

        if (keypadKey)
            press(Qt::Key_Enter, Qt::KeypadModifier);
        else
            press(Qt::Key_Return);

        QCOMPARE(focused(), moves ? QStringLiteral("b") : QStringLiteral("a"));
        QCOMPARE(returnPressed.count(), 1);
    }

    void excludedControlsKeepEnter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("push button") << "button";
        QTest::newRow("plain multi-line editor") << "memo";
        QTest::newRow("rich multi-line editor") << "rich";
        QTest::newRow("subclass of an excluded editor") << "ownMemo";
    }

    void excludedControlsKeepEnter()
    {
        QFETCH(QString, name);
        QWidget* target = control(name);
        target->setFocus();
        QSignalSpy clicked(m_form->button, &QPushButton::clicked);

        press(Qt::Key_Return);
        press(Qt::Key_Enter, Qt::KeypadModifier);

        QCOMPARE(focused(), name);
        if (target == m_form->button)
            QCOMPARE(clicked.count(), 2);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
            QCOMPARE(plain->toPlainText(), QStringLiteral("\n\n"));
        else
            QCOMPARE(qobject_cast<QTextEdit*>(target)->toPlainText(), QStringLiteral("\n\n"));
    }

    void excludeComponents_data()
    {
        QTest::addColumn<QStringList>("exclude");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("lower case") << QStringList { "qlineedit" } << "a"
                                    << "a";
        QTest::newRow("upper case") << QStringList { "QLINEEDIT" } << "a"
                                    << "a";
        QTest::newRow("button in lower case") << QStringList { "qpushbutton" } << "button"
                                              << "button";
        QTest::newRow("a base class") << QStringList { "QWidget" } << "a"
                                      << "a";
        QTest::newRow("another class") << QStringList { "QTextEdit" } << "a"
                                       << "b";
        QTest::newRow("a part of the name only") << QStringList { "LineEdit" } << "a"
                                                 << "b";
        QTest::newRow("nothing: the button is pressed and left") << QStringList() << "button"
                                                                 << "memo";
    }

    void excludeComponents()
    {
        QFETCH(QStringList, exclude);
        QFETCH(QString, from);
        QFETCH(QString, to);
        m_enterAsTab->setExcludeComponents(exclude);
        QCOMPARE(m_enterAsTab->ExcludeComponents(), exclude);
        control(from)->setFocus();
        QSignalSpy clicked(m_form->button, &QPushButton::clicked);

        press(Qt::Key_Return);

        QCOMPARE(focused(), to);
        QCOMPARE(clicked.count(), from == QLatin1String("button") ? 1 : 0);
    }

    void defaultSettings()
    {
        const TEnterAsTab fresh;
        QCOMPARE(fresh.KeyboardEnterType(), TEnterAsTab::kyTab);
        QCOMPARE(fresh.KeypadEnterType(), TEnterAsTab::kyTab);
        QCOMPARE(fresh.ExcludeComponents(), TEnterAsTab::defaultExcludeComponents());
        QVERIFY(!fresh.isActive());
    }

    void onlyWhileActive()
    {
        m_enterAsTab = std::make_unique<TEnterAsTab>();
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("a"));

        m_enterAsTab->Activate();
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("b"));

        // Destroyed between the Enter and its Tab, and afterwards: nothing moves.
        // (Straight to the control: the window's way runs the queue at once.)
        QTest::keyClick(m_form->b, Qt::Key_Return);
        m_enterAsTab.reset();
        QCoreApplication::processEvents();
        QCOMPARE(focused(), QStringLiteral("b"));
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("b"));
    }

    void noFocusedControl()
    {
        QApplication::focusWidget()->clearFocus();
        QCOMPARE(focused(), QStringLiteral("(none)"));
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("(none)"));
    }

    // When the Enter's own handling puts the focus elsewhere (another page, a
    // message box), the Tab must not move it on from there.
    void focusMovedByTheEnter()
    {
        connect(m_form->a, &QLineEdit::returnPressed, m_form->c, [this] { m_form->c->setFocus(); });
        press(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("c"));
    }

    void mousePressRestoresPointer_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("restored");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("right") << Qt::RightButton << true;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }

    void mousePressRestoresPointer()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, restored);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);

        QTest::mouseClick(m_form->label, button);

        QCOMPARE(QGuiApplication::overrideCursor() == nullptr, restored);
    }
};

QTEST_MAIN(TestEnterAsTab)
#include "tst_enterastab.moc"
