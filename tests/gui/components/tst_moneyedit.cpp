#include "gui/components/TMoneyEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

namespace {

// A window with the amount field and a second field to leave it for.
struct Form
{
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        field = new TMoneyEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
    }

    bool enter()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // The window's activation may already have put the focus in the field.
        other->setFocus(Qt::TabFocusReason);
        field->setFocus(Qt::TabFocusReason);
        return field->hasFocus();
    }

    void leave() { other->setFocus(Qt::TabFocusReason); }

    QWidget window;
    TMoneyEdit* field = nullptr;
    QLineEdit* other = nullptr;
};

QTestEventList keys(const QString& text)
{
    QTestEventList events;
    events.addKeyClicks(text);
    return events;
}

} // namespace

class TestMoneyEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QApplication::clipboard()->clear(); }

    void typing_data()
    {
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<QString>("whileEditing");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("afterLeaving");
        QTest::addColumn<int>("refused");

        QTest::newRow("digits") << keys("1234") << "1234" << qint64(12340000) << "1.234,00" << 0;
        QTest::newRow("millions") << keys("1234567") << "1234567" << qint64(12345670000) << "1.234.567,00"
                                  << 0;
        QTest::newRow("decimal comma") << keys("12,5") << "12,5" << qint64(125000) << "12,50" << 0;
        QTest::newRow("comma first") << keys(",5") << ",5" << qint64(5000) << "0,50" << 0;

        QTestEventList keypad;
        keypad.addKeyClicks("12");
        keypad.addKeyClick(Qt::Key_Period, Qt::KeypadModifier, '.');
        keypad.addKeyClicks("5");
        QTest::newRow("keypad point types the comma") << keypad << "12,5" << qint64(125000) << "12,50" << 0;

        QTestEventList backspace = keys("123");
        backspace.addKeyClick(Qt::Key_Backspace);
        backspace.addKeyClicks("4");
        QTest::newRow("backspace") << backspace << "124" << qint64(1240000) << "124,00" << 0;

        QTest::newRow("minus refused") << keys("-5") << "5" << qint64(50000) << "5,00" << 1;
        QTest::newRow("minus refused after digits") << keys("5-") << "5" << qint64(50000) << "5,00" << 1;
        QTest::newRow("second comma refused") << keys("1,2,3") << "1,23" << qint64(12300) << "1,23" << 1;
        QTest::newRow("third decimal refused") << keys("1,234") << "1,23" << qint64(12300) << "1,23" << 1;
        QTest::newRow("letter refused") << keys("1a2") << "12" << qint64(120000) << "12,00" << 1;
        // On the main keyboard the point is the thousands separator, never the decimal one.
        QTest::newRow("main keyboard point refused") << keys("1.5") << "15" << qint64(150000) << "15,00" << 1;
        QTest::newRow("tenth whole digit refused")
            << keys("1234567890") << "123456789" << qint64(1234567890000) << "123.456.789,00" << 1;
        QTest::newRow("zero leaves the field empty") << keys("0,00") << "0,00" << qint64(0) << "" << 0;
        QTest::newRow("lone comma is empty") << keys(",") << "," << qint64(0) << "" << 0;
    }
    void typing()
    {
        QFETCH(QTestEventList, events);
        QFETCH(QString, whileEditing);
        QFETCH(qint64, units);
        QFETCH(QString, afterLeaving);
        QFETCH(int, refused);

        Form form;
        QVERIFY(form.enter());
        QSignalSpy rejected(form.field, &QLineEdit::inputRejected);
        events.simulate(form.field);
        QCOMPARE(form.field->text(), whileEditing);
        QCOMPARE(form.field->value().units(), units);
        QCOMPARE(rejected.count(), refused);

        form.leave();
        QCOMPARE(form.field->text(), afterLeaving);
        QCOMPARE(form.field->value().units(), units);
    }

    void editFormWhileFocused()
    {
        Form form;
        form.field->setValue(Money::fromUnits(12345000));
        QCOMPARE(form.field->text(), QStringLiteral("1.234,50"));
        QVERIFY(form.enter());
        QCOMPARE(form.field->text(), QStringLiteral("1234,50"));
        // Tab selects the whole amount, so typing replaces it.
        QTest::keyClicks(form.field, "7");
        QCOMPARE(form.field->value(), Money::fromReais(7));
        form.leave();
        QCOMPARE(form.field->text(), QStringLiteral("7,00"));
    }

    void valueChangedFollowsTheAmount()
    {
        Form form;
        QVERIFY(form.enter());
        QSignalSpy changed(form.field, &TMoneyEdit::valueChanged);
        QTest::keyClicks(form.field, "12");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.last().at(0).value<Money>(), Money::fromReais(12));
        // "12," and "12,0" are still twelve.
        QTest::keyClicks(form.field, ",0");
        QCOMPARE(changed.count(), 2);
        form.leave();
        QCOMPARE(changed.count(), 2);

        form.field->setValue(Money::fromReais(12));
        QCOMPARE(changed.count(), 2);
        form.field->clear();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(form.field->text(), QString());
        QVERIFY(form.field->value().isZero());
    }

    void pasteWithShortcut_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("whileEditing");
        QTest::addColumn<qint64>("units");
        QTest::newRow("shown form") << "1.234,56"
                                    << "1234,56" << qint64(12345600);
        QTest::newRow("edit form") << "99,9"
                                   << "99,9" << qint64(999000);
        QTest::newRow("negative") << "-12,50"
                                  << "" << qint64(0);
        QTest::newRow("word") << "doze"
                              << "" << qint64(0);
        QTest::newRow("more decimals than centavos") << "1,005"
                                                     << "" << qint64(0);
    }
    void pasteWithShortcut()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, whileEditing);
        QFETCH(qint64, units);
        Form form;
        QVERIFY(form.enter());
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.field->text(), whileEditing);
        QCOMPARE(form.field->value().units(), units);
    }

    void clicked()
    {
        Form form;
        QVERIFY(form.enter());
        QSignalSpy clicks(form.field, &TMoneyEdit::clicked);
        QTest::mouseClick(form.field, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QTest::mouseClick(form.field, Qt::RightButton);
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(TestMoneyEdit)
#include "tst_moneyedit.moc"
