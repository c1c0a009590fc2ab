#include "gui/components/DataSource.h"
#include "gui/components/TDBMatricula.h"
#include "support/FakeDataSet.h"

#include <QClipboard>
#include <QHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(TTipo)

namespace {

const QString kField = QStringLiteral("ID_ESTAB");

// A window with the identifier field bound to the fake, and a second field to move to.
struct Form
{
    Form()
    {
        source.setDataSet(&dataSet);
        auto* layout = new QVBoxLayout(&window);
        field = new TDBMatricula(&window);
        field->setObjectName("edt5");
        other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        field->setDataSource(&source);
        field->setDataField(kField);
    }

    bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        field->setFocus(Qt::OtherFocusReason);
        return field->hasFocus();
    }

    void leave() { QTest::keyClick(field, Qt::Key_Tab); }

    FakeDataSet dataSet { { kField } };
    DataSource source;
    QWidget window;
    TDBMatricula* field = nullptr;
    QLineEdit* other = nullptr;
};

QTestEventList typing(const QString& text)
{
    QTestEventList events;
    events.addKeyClicks(text);
    return events;
}

} // namespace

class TestDBMatricula : public QObject
{
    Q_OBJECT

private slots:
    // The pattern of each kind, shown with every position filled and empty.
    void patterns_data()
    {
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CNPJ") << TTipo::CNPJ << "27182818000129"
                              << "27.182.818/0001-29";
        QTest::newRow("CEI") << TTipo::CEI << "141421356268"
                             << "14.142.13562/68";
        QTest::newRow("CPF") << TTipo::CPF << "31415926590"
                             << "314.159.265-90";
        QTest::newRow("NIT") << TTipo::NIT << "17320508077"
                             << "1.732.050.807-7";
        QTest::newRow("DEBCAD") << TTipo::DEBCAD << "161803393"
                                << "16.180.339-3";
        QTest::newRow("MOD11") << TTipo::MOD11 << "12345678901234567"
                               << "12345678901234567";
        QTest::newRow("COMPROT") << TTipo::COMPROT << "57721000012200610"
                                 << "57721.000012/2006-10";
    }
    void patterns()
    {
        QFETCH(TTipo, tipo);
        QFETCH(QString, digits);
        QFETCH(QString, shown);

        TDBMatricula field;
        field.setTpMatricula(tipo);
        QCOMPARE(field.maxLength(), shown.size());
        QString empty = shown;
        for (QChar& c : empty) {
            if (c.isDigit())
                c = QLatin1Char(' ');
        }
        QCOMPARE(field.displayText(), empty);
        QCOMPARE(field.valueText(), QString());

        field.setValueText(digits);
        QCOMPARE(field.displayText(), shown);
        QCOMPARE(field.valueText(), digits);
    }

    void startsAsCnpj()
    {
        TDBMatricula field;
        QCOMPARE(field.TpMatricula(), TTipo::CNPJ);
        QCOMPARE(field.maxLength(), 18);
        QCOMPARE(field.displayText(), QString("  .   .   /    -  "));
    }

    // Keys typed into an empty field of a browsing table that may be edited.
    void typingKeys_data()
    {
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<QTestEventList>("events");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");

        QTest::newRow("whole CNPJ") << TTipo::CNPJ << typing("27182818000129") << "27.182.818/0001-29"
                                    << "27182818000129";
        QTest::newRow("CNPJ without its digits")
            << TTipo::CNPJ << typing("271828180001") << "27.182.818/0001-  "
            << "271828180001";
        QTest::newRow("blank typed inside") << TTipo::CNPJ << typing("12 45") << "12. 45.   /    -  "
                                            << "12 45";
        QTest::newRow("letters refused by the pattern")
            << TTipo::CNPJ << typing("1a2b3") << "12.3  .   /    -  "
            << "123";
        QTest::newRow("separators typed as shown")
            << TTipo::CNPJ << typing("27.182.818/0001-29") << "27.182.818/0001-29"
            << "27182818000129";
        QTest::newRow("too many digits") << TTipo::DEBCAD << typing("1618033939999") << "16.180.339-3"
                                         << "161803393";

        QTestEventList backspace = typing("123");
        backspace.addKeyClick(Qt::Key_Backspace);
        backspace.addKeyClicks("4");
        QTest::newRow("backspace") << TTipo::CNPJ << backspace << "12.4  .   /    -  "
                                   << "124";

        QTestEventList skipped = typing("1234");
        skipped.addKeyClick(Qt::Key_Home);
        skipped.addKeyClick(Qt::Key_Right);
        skipped.addKeyClick(Qt::Key_Delete);
        QTest::newRow("delete inside keeps a blank") << TTipo::NIT << skipped << "1. 34.   .   - "
                                                     << "1 34";

        QTest::newRow("NIT") << TTipo::NIT << typing("17320508077") << "1.732.050.807-7"
                             << "17320508077";
        QTest::newRow("COMPROT") << TTipo::COMPROT << typing("57721000012200610") << "57721.000012/2006-10"
                                 << "57721000012200610";
    }
    void typingKeys()
    {
        QFETCH(TTipo, tipo);
        QFETCH(QTestEventList, events);
        QFETCH(QString, shown);
        QFETCH(QString, value);

        Form form;
        form.field->setTpMatricula(tipo);
        QVERIFY(form.show());
        events.simulate(form.field);
        QCOMPARE(form.field->displayText(), shown);
        QCOMPARE(form.field->valueText(), value);
        // The first key put the table into editing; nothing is written before the exit.
        QCOMPARE(form.dataSet.state(), DataSet::State::Edit);
        QVERIFY(form.dataSet.writtenValues().isEmpty());
    }

    void switchKindKeepsDigits()
    {
        Form form;
        QVERIFY(form.show());
        QTest::keyClicks(form.field, "17320508077");
        QCOMPARE(form.field->displayText(), QString("17.320.508/077 -  "));

        form.field->setTpMatricula(TTipo::NIT);
        QCOMPARE(form.field->displayText(), QString("1.732.050.807-7"));
        QCOMPARE(form.field->valueText(), QString("17320508077"));
        QCOMPARE(form.field->maxLength(), 15);

        // A NIT, not a CNPJ, is checked now.
        form.leave();
        QCOMPARE(form.field->Mensagem(), QString());
        QCOMPARE(form.dataSet.writtenValues(), QStringList { "17320508077" });
    }

    void switchKindKeepsBlanksAndCutsTheRest()
    {
        TDBMatricula field;
        field.setValueText("12 45678901234");
        field.setTpMatricula(TTipo::DEBCAD);
        QCOMPARE(field.displayText(), QString("12. 45.678-9"));
        QCOMPARE(field.valueText(), QString("12 456789"));
        field.setTpMatricula(TTipo::CNPJ);
        QCOMPARE(field.valueText(), QString("12 456789"));
    }

    void escapeRestoresStoredValue()
    {
        Form form;
        form.dataSet.store(kField, "27182818000129");
        QVERIFY(form.show());
        QCOMPARE(form.field->valueText(), QString("27182818000129"));

        form.field->selectAll();
        QTest::keyClicks(form.field, "111");
        QCOMPARE(form.field->valueText(), QString("111"));
        QTest::keyClick(form.field, Qt::Key_Escape);
        QCOMPARE(form.field->valueText(), QString("27182818000129"));
        QCOMPARE(form.field->selectedText(), form.field->displayText());
        QVERIFY(form.dataSet.writtenValues().isEmpty());
    }

    void followsTheTable()
    {
        Form form;
        form.dataSet.store(kField, "17320508077");
        QCOMPARE(form.field->valueText(), QString("17320508077"));
        form.dataSet.store(kField, "12 4");
        QCOMPARE(form.field->valueText(), QString("12 4"));

        FakeDataSet second({ kField });
        second.store(kField, "161803393");
        form.source.setDataSet(&second);
        QCOMPARE(form.field->valueText(), QString("161803393"));
        form.dataSet.store(kField, "27182818000129");
        QCOMPARE(form.field->valueText(), QString("161803393"));

        second.setState(DataSet::State::Inactive);
        QCOMPARE(form.field->valueText(), QString());
    }

    void dataSourceDestroyed()
    {
        TDBMatricula field;
        FakeDataSet dataSet { { kField } };
        dataSet.store(kField, "27182818000129");
        auto source = std::make_unique<DataSource>();
        source->setDataSet(&dataSet);
        field.setDataSource(source.get());
        field.setDataField(kField);
        QCOMPARE(field.valueText(), QString("27182818000129"));

        source.reset();
        QVERIFY(!field.dataSource());
        QCOMPARE(field.valueText(), QString());
        dataSet.store(kField, "17320508077");
        QCOMPARE(field.valueText(), QString());
    }

    // When the table cannot be put into editing nothing the user does changes
    // the text, and leaving writes nothing.
    void refusedWhenTableCannotEdit_data()
    {
        QTest::addColumn<bool>("autoEdit");
        QTest::addColumn<bool>("modifiable");
        QTest::addColumn<bool>("bound");
        QTest::newRow("no automatic editing") << false << true << true;
        QTest::newRow("field read-only") << true << false << true;
        QTest::newRow("no field bound") << true << true << false;
    }
    void refusedWhenTableCannotEdit()
    {
        QFETCH(bool, autoEdit);
        QFETCH(bool, modifiable);
        QFETCH(bool, bound);

        Form form;
        form.source.setAutoEdit(autoEdit);
        form.dataSet.modifiable = modifiable;
        form.dataSet.store(kField, "27182818000129");
        if (!bound)
            form.field->setDataField(QString());
        const QString before = form.field->displayText();
        QVERIFY(form.show());

        QApplication::clipboard()->setText("17320508077");
        QTest::keyClick(form.field, Qt::Key_End);
        QTest::keyClick(form.field, Qt::Key_Backspace);
        QTest::keyClick(form.field, Qt::Key_Home);
        QTest::keyClick(form.field, Qt::Key_Delete);
        QTest::keyClicks(form.field, "99");
        form.field->selectAll();
        QTest::keySequence(form.field, QKeySequence::Paste);
        QTest::keySequence(form.field, QKeySequence::Cut);
        QCOMPARE(form.field->displayText(), before);

        QCOMPARE(form.dataSet.state(), DataSet::State::Browse);
        form.leave();
        QVERIFY(form.dataSet.writtenValues().isEmpty());
    }

    void pasteStartsEditing()
    {
        Form form;
        QVERIFY(form.show());
        QApplication::clipboard()->setText("17320508077");
        QTest::keySequence(form.field, QKeySequence::Paste);
        QCOMPARE(form.dataSet.state(), DataSet::State::Edit);
        QCOMPARE(form.field->valueText(), QString("17320508077"));
    }

    // A character the bound field cannot hold is dropped before it asks for editing.
    void refusedCharacterDropped()
    {
        Form form;
        form.dataSet.refused = "7";
        QVERIFY(form.show());
        QTest::keyClicks(form.field, "7");
        QCOMPARE(form.field->valueText(), QString());
        QCOMPARE(form.dataSet.editRequests, 0);
        QCOMPARE(form.dataSet.state(), DataSet::State::Browse);

        QTest::keyClicks(form.field, "17327");
        QCOMPARE(form.field->valueText(), QString("132"));
    }

    void exitCheck_data()
    {
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mensagem");

        QTest::newRow("CNPJ passes") << TTipo::CNPJ << "27182818000129"
                                     << "";
        QTest::newRow("CNPJ without its digits") << TTipo::CNPJ << "271828180001"
                                                 << "CNPJ deve ter 14 caracteres.";
        QTest::newRow("CNPJ wrong digit") << TTipo::CNPJ << "27182818000128"
                                          << "DV do CNPJ inválido.";
        QTest::newRow("CEI") << TTipo::CEI << "141421356268"
                             << "";
        QTest::newRow("CPF") << TTipo::CPF << "31415926590"
                             << "";
        QTest::newRow("CPF repeated") << TTipo::CPF << "11111111111"
                                      << "CPF Inválido.";
        QTest::newRow("NIT") << TTipo::NIT << "17320508077"
                             << "";
        QTest::newRow("NIT blank typed") << TTipo::NIT << "123456789 0"
                                         << "NIT inválido.";
        QTest::newRow("NIT short") << TTipo::NIT << "1732050807"
                                   << "NIT deve ter 11 caracteres";
        QTest::newRow("DEBCAD") << TTipo::DEBCAD << "161803394"
                                << "DEBCAD inválido.";
        QTest::newRow("MOD11") << TTipo::MOD11 << "22360670"
                               << "";
        QTest::newRow("COMPROT") << TTipo::COMPROT << "57721000012200610"
                                 << "";
        QTest::newRow("empty CNPJ") << TTipo::CNPJ << ""
                                    << "";
        QTest::newRow("empty COMPROT") << TTipo::COMPROT << ""
                                       << "";
    }
    void exitCheck()
    {
        QFETCH(TTipo, tipo);
        QFETCH(QString, typed);
        QFETCH(QString, mensagem);

        Form form;
        form.field->setTpMatricula(tipo);
        form.dataSet.setState(DataSet::State::Insert);
        form.dataSet.store(kField, "999");
        int checkersAtWrite = -1;
        form.dataSet.onWrite = [&] { checkersAtWrite = form.field->findChildren<TCritMatricula*>().size(); };
        QVERIFY(form.show());
        form.field->selectAll();
        QTest::keyClick(form.field, Qt::Key_Delete);
        QTest::keyClicks(form.field, typed);
        QCOMPARE(form.field->valueText(), typed);

        QString mensagemAtExit = "not run";
        bool focusAtExit = false;
        connect(form.field, &TDBMatricula::exited, form.field, [&] {
            mensagemAtExit = form.field->Mensagem();
            focusAtExit = form.field->hasFocus();
        });
        form.leave();

        const bool passes = mensagem.isEmpty();
        QCOMPARE(mensagemAtExit, mensagem);
        QCOMPARE(form.field->Mensagem(), mensagem);
        QCOMPARE(focusAtExit, !passes);
        QCOMPARE(form.field->hasFocus(), !passes);
        QCOMPARE(form.other->hasFocus(), passes);
        if (passes) {
            QCOMPARE(form.dataSet.writtenValues(), QStringList { typed });
            QCOMPARE(checkersAtWrite, 1);
        } else {
            QVERIFY(form.dataSet.writtenValues().isEmpty());
            QCOMPARE(form.dataSet.value(kField), QString("999"));
            QCOMPARE(form.field->valueText(), typed);
        }
        QVERIFY(form.field->findChildren<TCritMatricula*>().isEmpty());
    }

    void failedCheckThenFixed()
    {
        Form form;
        QVERIFY(form.show());
        QTest::keyClicks(form.field, "27182818000128");
        form.leave();
        QVERIFY(form.field->hasFocus());
        QCOMPARE(form.field->Mensagem(), QString("DV do CNPJ inválido."));

        QTest::keyClick(form.field, Qt::Key_Backspace);
        QTest::keyClicks(form.field, "9");
        form.leave();
        QCOMPARE(form.field->Mensagem(), QString());
        QVERIFY(form.other->hasFocus());
        QCOMPARE(form.dataSet.value(kField), QString("27182818000129"));
    }

    // Clicking another field with a wrong number keeps the focus here too, and
    // the other field is not left behind thinking it was entered.
    void clickElsewhereWithWrongNumber()
    {
        Form form;
        QVERIFY(form.show());
        QTest::keyClicks(form.field, "2718");
        QSignalSpy exits(form.field, &TDBMatricula::exited);
        QTest::mouseClick(form.other, Qt::LeftButton);
        QCOMPARE(exits.count(), 1);
        QVERIFY(form.field->hasFocus());
        QCOMPARE(QApplication::focusWidget(), form.field);
        QCOMPARE(form.field->Mensagem(), QString("CNPJ deve ter 14 caracteres."));
    }

    // Taking the focus back sends the field that was about to get it a
    // focus-out without a focus-in: that field was never entered and runs no
    // exit of its own.
    void fieldNotEnteredRunsNoExit()
    {
        Form form;
        auto* second = new TDBMatricula(&form.window);
        form.window.layout()->addWidget(second);
        QVERIFY(form.show());
        QTest::keyClicks(form.field, "2718");
        QSignalSpy firstExits(form.field, &TDBMatricula::exited);
        QSignalSpy secondExits(second, &TDBMatricula::exited);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(firstExits.count(), 1);
        QCOMPARE(secondExits.count(), 0);
        QVERIFY(form.field->hasFocus());
    }

    void browsingTableExitWritesNothing()
    {
        Form form;
        form.source.setAutoEdit(false);
        form.dataSet.store(kField, "27182818000129");
        QVERIFY(form.show());
        form.leave();
        QCOMPARE(form.field->Mensagem(), QString());
        QVERIFY(form.dataSet.writtenValues().isEmpty());
    }

    void emptyFieldWritesEmptyWhenEditing()
    {
        Form form;
        form.dataSet.store(kField, "2718");
        form.dataSet.setState(DataSet::State::Edit);
        QVERIFY(form.show());
        form.field->selectAll();
        QTest::keyClick(form.field, Qt::Key_Backspace);
        QCOMPARE(form.field->valueText(), QString());
        form.leave();
        QCOMPARE(form.field->Mensagem(), QString());
        QCOMPARE(form.dataSet.writtenValues(), QStringList { QString() });
    }

    // Another window taking the focus does not leave the field.
    void windowDeactivationIsNoExit()
    {
        Form form;
        QVERIFY(form.show());
        QTest::keyClicks(form.field, "2718");
        QSignalSpy exits(form.field, &TDBMatricula::exited);
        QFocusEvent deactivate(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(form.field, &deactivate);
        QCOMPARE(exits.count(), 0);
        QCOMPARE(form.field->Mensagem(), QString());
    }

    // A click in an empty part of the pattern puts the caret where the next digit goes.
    void clickPutsCaretAtTyping_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "" << 0 << "12";
        QTest::newRow("two digits, before separator") << "27" << 3 << "2712";
        QTest::newRow("four digits") << "2718" << 5 << "271812";
    }
    void clickPutsCaretAtTyping()
    {
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(QString, value);

        Form form;
        form.dataSet.store(kField, start);
        QVERIFY(form.show());
        QTest::mouseClick(
            form.field, Qt::LeftButton, {}, QPoint(form.field->width() - 4, form.field->height() / 2));
        QCOMPARE(form.field->cursorPosition(), caret);
        QTest::keyClicks(form.field, "12");
        QCOMPARE(form.field->valueText(), value);
    }

    void clickInsideDigitsStays()
    {
        Form form;
        form.dataSet.store(kField, "27182818000129");
        QVERIFY(form.show());
        QTest::mouseClick(
            form.field, Qt::LeftButton, {}, QPoint(form.field->width() - 4, form.field->height() / 2));
        QCOMPARE(form.field->cursorPosition(), 18);
    }
};

QTEST_MAIN(TestDBMatricula)
#include "tst_dbmatricula.moc"
