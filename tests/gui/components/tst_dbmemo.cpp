#include "gui/components/DataSource.h"
#include "gui/components/TDBMemo.h"
#include "guia/RegrasCampos.h"
#include "support/FakeDataSet.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kField = QStringLiteral("TX_DADOSCONTRIB");

struct Form
{
    Form()
        : dataSet({ kField })
    {
        source.setDataSet(&dataSet);
        auto* layout = new QVBoxLayout(&window);
        memo = new TDBMemo(&window);
        other = new QLineEdit(&window);
        layout->addWidget(memo);
        layout->addWidget(other);
        memo->setDataSource(&source);
        memo->setDataField(kField);
    }

    bool enter()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        memo->setFocus(Qt::OtherFocusReason);
        return memo->hasFocus();
    }

    FakeDataSet dataSet;
    DataSource source;
    QWidget window;
    TDBMemo* memo = nullptr;
    QLineEdit* other = nullptr;
};

QTestEventList keys(const QString& text)
{
    QTestEventList events;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            events.addKeyClick(Qt::Key_Return);
        else
            events.addKeyClicks(QString(c));
    }
    return events;
}

} // namespace

class TestDBMemo : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QApplication::clipboard()->clear(); }

    void lineBreaks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("storedAgain");
        QTest::newRow("CR LF") << "EMPRESA\r\nRUA 1\r\nFONE"
                               << "EMPRESA\nRUA 1\nFONE"
                               << "EMPRESA\r\nRUA 1\r\nFONE";
        QTest::newRow("lone CR") << "A\rB"
                                 << "A\nB"
                                 << "A\r\nB";
        QTest::newRow("lone LF") << "A\nB"
                                 << "A\nB"
                                 << "A\r\nB";
        QTest::newRow("empty line") << "A\r\n\r\nB"
                                    << "A\n\nB"
                                    << "A\r\n\r\nB";
        QTest::newRow("one line") << "A"
                                  << "A"
                                  << "A";
    }
    void lineBreaks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, storedAgain);
        Form form;
        form.dataSet.store(kField, stored);
        QCOMPARE(form.memo->toPlainText(), shown);
        QCOMPARE(form.memo->storedText(), storedAgain);
        // Reading the field writes nothing back.
        QVERIFY(form.dataSet.writes.isEmpty());
        QCOMPARE(TextoContribuinte::tamanhoArmazenado(shown), int(storedAgain.size()));
    }

    void typing_data()
    {
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<bool>("modifiable");
        QTest::addColumn<QString>("stored");

        QTest::newRow("typing starts editing") << keys("ab") << 200 << "" << true << "ab";
        QTest::newRow("Enter starts a line") << keys("a\nb") << 200 << "" << true << "a\r\nb";
        QTest::newRow("refused character dropped") << keys("a~b") << 200 << "~" << true << "ab";
        QTest::newRow("limit") << keys("abcdefg") << 5 << "" << true << "abcde";
        QTest::newRow("line break counts two") << keys("ab\ncd") << 5 << "" << true << "ab\r\nc";
        QTest::newRow("no room for a line break") << keys("abcd\ne") << 5 << "" << true << "abcde";
        QTest::newRow("table cannot be edited") << keys("ab") << 200 << "" << false << "";

        QTestEventList backspace = keys("abc");
        backspace.addKeyClick(Qt::Key_Backspace);
        QTest::newRow("backspace") << backspace << 200 << "" << true << "ab";

        QTestEventList shiftEnter = keys("a");
        shiftEnter.addKeyClick(Qt::Key_Return, Qt::ShiftModifier);
        shiftEnter.addKeyClicks("b");
        QTest::newRow("Shift+Enter is a line break too") << shiftEnter << 200 << "" << true << "a\r\nb";
    }
    void typing()
    {
        QFETCH(QTestEventList, events);
        QFETCH(int, maxLength);
        QFETCH(QString, refused);
        QFETCH(bool, modifiable);
        QFETCH(QString, stored);

        Form form;
        form.memo->setMaxLength(maxLength);
        form.dataSet.refused = refused;
        form.dataSet.modifiable = modifiable;
        QVERIFY(form.enter());
        events.simulate(form.memo);

        QCOMPARE(form.dataSet.value(kField), stored);
        QCOMPARE(form.memo->storedText(), stored);
        QCOMPARE(form.dataSet.state(), modifiable ? DataSet::State::Edit : DataSet::State::Browse);
    }

    void tabMovesOn()
    {
        Form form;
        QVERIFY(form.enter());
        QSignalSpy exited(form.memo, &TDBMemo::exited);
        QTest::keyClick(form.memo, Qt::Key_Tab);
        QVERIFY(form.other->hasFocus());
        QCOMPARE(form.memo->toPlainText(), QString());
        QCOMPARE(exited.count(), 1);
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lines") << "A\r\nB" << 200 << "A\r\nB";
        QTest::newRow("refused characters dropped") << "A~B" << 200 << "AB";
        QTest::newRow("cut at the limit") << "A\nBC" << 4 << "A\r\nB";
        QTest::newRow("line break beyond the limit") << "ABC\nD" << 4 << "ABC";
        QTest::newRow("control characters dropped") << QString("A") + QChar(7) + "B" << 200 << "AB";
    }
    void paste()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, maxLength);
        QFETCH(QString, stored);
        Form form;
        form.dataSet.refused = QStringLiteral("~");
        form.memo->setMaxLength(maxLength);
        QVERIFY(form.enter());
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(form.memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.dataSet.value(kField), stored);
        QCOMPARE(form.dataSet.state(), DataSet::State::Edit);
    }

    void pasteIntoATableThatCannotBeEdited()
    {
        Form form;
        form.dataSet.modifiable = false;
        form.dataSet.store(kField, QStringLiteral("A"));
        QVERIFY(form.enter());
        QApplication::clipboard()->setText(QStringLiteral("B"));
        QTest::keyClick(form.memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("A"));
        QVERIFY(form.dataSet.writes.isEmpty());
    }

    void anotherRowIsShown()
    {
        Form form;
        QVERIFY(form.enter());
        QTest::keyClicks(form.memo, "novo");
        form.dataSet.setState(DataSet::State::Browse);
        form.dataSet.store(kField, QStringLiteral("OUTRO\r\nCONTRIBUINTE"));
        QCOMPARE(form.memo->toPlainText(), QStringLiteral("OUTRO\nCONTRIBUINTE"));
        form.dataSet.store(kField, QString());
        QCOMPARE(form.memo->toPlainText(), QString());
    }

    void enteredAndExited()
    {
        Form form;
        QVERIFY(form.enter());
        QSignalSpy entered(form.memo, &TDBMemo::entered);
        QSignalSpy exited(form.memo, &TDBMemo::exited);
        form.other->setFocus(Qt::MouseFocusReason);
        form.memo->setFocus(Qt::MouseFocusReason);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(entered.count(), 1);
    }
};

QTEST_MAIN(TestDBMemo)
#include "tst_dbmemo.moc"
