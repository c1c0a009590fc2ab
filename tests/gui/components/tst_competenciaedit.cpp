#include "core/Clock.h"
#include "gui/components/TCompetenciaEdit.h"
#include "support/FixedClock.h"

#include <QApplication>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Digits = TCompetenciaEdit::TYearDigitsOptions;

Q_DECLARE_METATYPE(TCompetenciaEdit::TYearDigitsOptions)

namespace {
QTestEventList typed(const QString& keys)
{
    QTestEventList events;
    events.addKeyClicks(keys);
    return events;
}

void fixToday(const QDate& today)
{
    Clock::setInstance(new FixedClock(QDateTime(today, QTime(10, 0))));
}

// The field between two others in an active window, so that leaving it is
// a real focus change.
struct Window
{
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TCompetenciaEdit* edit = new TCompetenciaEdit(&window);
    QLineEdit* after = new QLineEdit(&window);

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window.show();
        window.activateWindow();
    }
    bool enter()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus(Qt::TabFocusReason);
        return edit->hasFocus();
    }
    bool leave()
    {
        QTest::keyClick(edit, Qt::Key_Tab);
        return after->hasFocus();
    }
};
} // namespace

class TestCompetenciaEdit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::setInstance(nullptr); }

    void initialState()
    {
        TCompetenciaEdit edit;
        QCOMPARE(edit.YearDigits(), Digits::Four);
        QVERIFY(!edit.Allow13());
        QCOMPARE(edit.inputMask(), QStringLiteral("00/0000"));
        QCOMPARE(edit.maxLength(), 7);
        QCOMPARE(edit.displayText(), QStringLiteral("  /    "));
        QCOMPARE(edit.valueText(), QString());
        QCOMPARE(edit.FormattedText(), QStringLiteral("  /    "));
        QCOMPARE(edit.YearMonth(), 0);
        QCOMPARE(edit.Month(), 0);
        QCOMPARE(edit.Year(), 0);
        QVERIFY(edit.ErrorMessage().isEmpty());
        QVERIFY(!edit.HasError());
    }

    void typing_data()
    {
        QTest::addColumn<Digits>("digits");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<int>("yearMonth");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("formatted");

        QTest::newRow("full period") << Digits::Four << typed("032005") << "03/2005"
                                     << "032005" << 200503 << 3 << 2005 << "03/2005";
        QTest::newRow("slash typed too") << Digits::Four << typed("03/2005") << "03/2005"
                                         << "032005" << 200503 << 3 << 2005 << "03/2005";
        QTest::newRow("two-digit year in four") << Digits::Four << typed("0320") << "03/20  "
                                                << "0320" << 2003 << 3 << 20 << "03/20  ";
        QTest::newRow("year partly typed") << Digits::Four << typed("03200") << "03/200 "
                                           << "03200" << 20003 << 3 << 200 << "03/200 ";
        QTest::newRow("month only") << Digits::Four << typed("03") << "03/    "
                                    << "03" << 0 << 0 << 0 << "  /  ";
        QTest::newRow("one digit") << Digits::Four << typed("3") << "3 /    "
                                   << "3" << 0 << 0 << 0 << "  /  ";
        // A leading blank is skipped, but inside year+month it cannot be read.
        QTest::newRow("blank first") << Digits::Four << typed(" 32005") << " 3/2005"
                                     << " 32005" << 0 << 0 << 0 << "  /  ";
        QTest::newRow("blank in month") << Digits::Four << typed("3 2005") << "3 /2005"
                                        << "3 2005" << 0 << 0 << 0 << "  /  ";
        // A blank leading the year is a leading blank of year and year+month.
        QTest::newRow("blank leading the year") << Digits::Four << typed("03 005") << "03/ 005"
                                                << "03 005" << 503 << 3 << 5 << "03/ 005";
        QTest::newRow("blank in year") << Digits::Four << typed("0320 5") << "03/20 5"
                                       << "0320 5" << 0 << 0 << 0 << "  /  ";
        QTest::newRow("letters refused") << Digits::Four << typed("0a3x2b005") << "03/2005"
                                         << "032005" << 200503 << 3 << 2005 << "03/2005";
        QTest::newRow("seventh digit refused") << Digits::Four << typed("0320051") << "03/2005"
                                               << "032005" << 200503 << 3 << 2005 << "03/2005";
        QTestEventList backspace = typed("032005");
        backspace.addKeyClick(Qt::Key_Backspace);
        QTest::newRow("backspace") << Digits::Four << backspace << "03/200 "
                                   << "03200" << 20003 << 3 << 200 << "03/200 ";
        // Typing over a digit in the middle recomputes as well.
        QTestEventList overFirst = typed("032005");
        overFirst.addKeyClick(Qt::Key_Home);
        overFirst.addKeyClicks(" ");
        QTest::newRow("blank over first digit") << Digits::Four << overFirst << " 3/2005"
                                                << " 32005" << 0 << 0 << 0 << "  /  ";
        QTestEventList overYear = typed("032005");
        overYear.addKeyClick(Qt::Key_Home);
        for (int i = 0; i < 3; ++i) // the caret steps over the slash
            overYear.addKeyClick(Qt::Key_Right);
        overYear.addKeyClicks(" ");
        QTest::newRow("blank over year digit") << Digits::Four << overYear << "03/2 05"
                                               << "032 05" << 0 << 0 << 0 << "  /  ";
        QTestEventList cleared = typed("032005");
        cleared.addKeyClick(Qt::Key_A, Qt::ControlModifier);
        cleared.addKeyClick(Qt::Key_Delete);
        QTest::newRow("cleared") << Digits::Four << cleared << "  /    "
                                 << "" << 0 << 0 << 0 << "  /  ";

        QTest::newRow("two: full") << Digits::Two << typed("0305") << "03/05"
                                   << "0305" << 503 << 3 << 5 << "03/05";
        QTest::newRow("two: not widened") << Digits::Two << typed("1299") << "12/99"
                                          << "1299" << 9912 << 12 << 99 << "12/99";
        QTest::newRow("two: fifth refused") << Digits::Two << typed("03051") << "03/05"
                                            << "0305" << 503 << 3 << 5 << "03/05";
        QTest::newRow("two: month only") << Digits::Two << typed("03") << "03/  "
                                         << "03" << 0 << 0 << 0 << "  /  ";
        QTest::newRow("two: partial year") << Digits::Two << typed("030") << "03/0 "
                                           << "030" << 3 << 3 << 0 << "03/0 ";
    }
    void typing()
    {
        QFETCH(Digits, digits);
        QFETCH(QTestEventList, keys);
        Window w;
        w.edit->setYearDigits(digits);
        QVERIFY(w.enter());

        keys.simulate(w.edit);

        QTEST(w.edit->displayText(), "shown");
        QTEST(w.edit->valueText(), "valueText");
        QTEST(w.edit->YearMonth(), "yearMonth");
        QTEST(w.edit->Month(), "month");
        QTEST(w.edit->Year(), "year");
        QTEST(w.edit->FormattedText(), "formatted");
        // Typing alone never checks.
        QVERIFY(w.edit->ErrorMessage().isEmpty());
    }

    void assignedTextRecomputes()
    {
        TCompetenciaEdit edit;
        edit.setValueText(QStringLiteral("112004"));
        QCOMPARE(edit.displayText(), QStringLiteral("11/2004"));
        QCOMPARE(edit.YearMonth(), 200411);
        QCOMPARE(edit.Month(), 11);
        QCOMPARE(edit.Year(), 2004);
        QCOMPARE(edit.FormattedText(), QStringLiteral("11/2004"));

        // Blanks come back where they were.
        edit.setValueText(QStringLiteral(" 32005"));
        QCOMPARE(edit.displayText(), QStringLiteral(" 3/2005"));
        QCOMPARE(edit.valueText(), QStringLiteral(" 32005"));
        QCOMPARE(edit.YearMonth(), 0);

        edit.setText(QStringLiteral("07/1999"));
        QCOMPARE(edit.valueText(), QStringLiteral("071999"));
        QCOMPARE(edit.YearMonth(), 199907);

        edit.clear();
        QCOMPARE(edit.FormattedText(), QStringLiteral("  /  "));
        QCOMPARE(edit.YearMonth(), 0);
        QCOMPARE(edit.Month(), 0);
        QCOMPARE(edit.Year(), 0);
    }

    void yearDigitsKeepsDigits()
    {
        TCompetenciaEdit edit;
        edit.setValueText(QStringLiteral("032005"));
        edit.setYearDigits(Digits::Two);
        QCOMPARE(edit.inputMask(), QStringLiteral("00/00"));
        QCOMPARE(edit.maxLength(), 5);
        QCOMPARE(edit.displayText(), QStringLiteral("03/20"));
        QCOMPARE(edit.YearMonth(), 2003);
        QCOMPARE(edit.Year(), 20);
        edit.setYearDigits(Digits::Four);
        QCOMPARE(edit.inputMask(), QStringLiteral("00/0000"));
        QCOMPARE(edit.displayText(), QStringLiteral("03/20  "));
        QCOMPARE(edit.valueText(), QStringLiteral("0320"));
    }

    void exitCheck_data()
    {
        QTest::addColumn<Digits>("digits");
        QTest::addColumn<bool>("allow13");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<int>("yearMonth");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("formatted");

        const QString ok;
        const QString invalida = Competencia::MensagemInvalida;
        const QString antes1960 = Competencia::MensagemAnterior1960;
        const QString treze = QStringLiteral("Para competência 13,\ro ano deve ser posterior a 1992.");
        const QString mes = QStringLiteral("Mes inválido.");
        const QString futuro = QStringLiteral("Competência posterior a data atual.");
        const QDate june2024(2024, 6, 15);
        const QDate nov2024(2024, 11, 30);
        const QDate dec2024(2024, 12, 1);
        const auto F = Digits::Four;
        const auto T = Digits::Two;

        QTest::newRow("passes") << F << true << june2024 << typed("032005") << ok << "032005" << 200503 << 3
                                << 2005 << "03/2005";
        QTest::newRow("empty") << F << true << june2024 << QTestEventList() << ok << "" << 0 << 0 << 0
                               << "  /    ";
        QTest::newRow("only a month digit")
            << F << true << june2024 << typed("3") << invalida << "3" << 3 << 3 << 0 << "3 /    ";
        QTest::newRow("five digits") << F << true << june2024 << typed("03200") << invalida << "03200"
                                     << 20003 << 3 << 0 << "03/200 ";

        // Two-digit years typed into the four-digit field are widened around 50.
        QTest::newRow("yy 05 widened")
            << F << true << june2024 << typed("0305") << ok << "032005" << 200503 << 3 << 2005 << "03/2005";
        QTest::newRow("yy 99 widened")
            << F << true << june2024 << typed("0399") << ok << "031999" << 199903 << 3 << 1999 << "03/1999";
        QTest::newRow("yy 51 is 1951") << F << true << june2024 << typed("0351") << antes1960 << "031951"
                                       << 195103 << 3 << 1951 << "03/1951";
        QTest::newRow("yy 50 is 2050") << F << true << june2024 << typed("0350") << futuro << "032050"
                                       << 205003 << 3 << 2050 << "03/2050";
        QTest::newRow("yy 00 is 2000")
            << F << true << june2024 << typed("0100") << ok << "012000" << 200001 << 1 << 2000 << "01/2000";

        // Blanks are zeros once the field is left.
        QTest::newRow("blank first month digit")
            << F << true << june2024 << typed(" 32005") << ok << "032005" << 200503 << 3 << 2005 << "03/2005";
        QTest::newRow("blank second month digit") << F << true << june2024 << typed("3 2005") << mes
                                                  << "302005" << 200530 << 30 << 2005 << "30/2005";

        QTest::newRow("08/1960 refused") << F << true << june2024 << typed("081960") << antes1960 << "081960"
                                         << 196008 << 8 << 1960 << "08/1960";
        QTest::newRow("09/1960 accepted")
            << F << true << june2024 << typed("091960") << ok << "091960" << 196009 << 9 << 1960 << "09/1960";
        QTest::newRow("12/1959 refused") << F << true << june2024 << typed("121959") << antes1960 << "121959"
                                         << 195912 << 12 << 1959 << "12/1959";
        QTest::newRow("00/1960 is the 1960 rule") << F << true << june2024 << typed("001960") << antes1960
                                                  << "001960" << 196000 << 0 << 1960 << "00/1960";

        QTest::newRow("13/1992 refused") << F << true << june2024 << typed("131992") << treze << "131992"
                                         << 199213 << 13 << 1992 << "13/1992";
        QTest::newRow("13/1993 accepted") << F << true << june2024 << typed("131993") << ok << "131993"
                                          << 199313 << 13 << 1993 << "13/1993";
        QTest::newRow("month 00") << F << true << june2024 << typed("002005") << mes << "002005" << 200500
                                  << 0 << 2005 << "00/2005";
        QTest::newRow("month 14") << F << true << june2024 << typed("142005") << mes << "142005" << 200514
                                  << 14 << 2005 << "14/2005";
        QTest::newRow("13 without Allow13") << F << false << june2024 << typed("132005") << mes << "132005"
                                            << 200513 << 13 << 2005 << "13/2005";
        QTest::newRow("13/1992 without Allow13") << F << false << june2024 << typed("131992") << mes
                                                 << "131992" << 199213 << 13 << 1992 << "13/1992";
        QTest::newRow("12 without Allow13") << F << false << june2024 << typed("122005") << ok << "122005"
                                            << 200512 << 12 << 2005 << "12/2005";
        // The month rules come before the date: no future message for month 14.
        QTest::newRow("month 14 next year") << F << true << june2024 << typed("142025") << mes << "142025"
                                            << 202514 << 14 << 2025 << "14/2025";

        QTest::newRow("current month")
            << F << true << nov2024 << typed("112024") << ok << "112024" << 202411 << 11 << 2024 << "11/2024";
        QTest::newRow("next month") << F << true << nov2024 << typed("122024") << futuro << "122024" << 202412
                                    << 12 << 2024 << "12/2024";
        QTest::newRow("13 in November") << F << true << nov2024 << typed("132024") << futuro << "132024"
                                        << 202413 << 13 << 2024 << "13/2024";
        QTest::newRow("13 in December")
            << F << true << dec2024 << typed("132024") << ok << "132024" << 202413 << 13 << 2024 << "13/2024";
        QTest::newRow("13 of last year") << F << true << june2024 << typed("132023") << ok << "132023"
                                         << 202313 << 13 << 2023 << "13/2023";
        QTest::newRow("January next year in December") << F << true << dec2024 << typed("012025") << futuro
                                                       << "012025" << 202501 << 1 << 2025 << "01/2025";

        QTest::newRow("two: widened, text kept")
            << T << true << june2024 << typed("0305") << ok << "0305" << 503 << 3 << 2005 << "03/05";
        QTest::newRow("two: 51 is 1951")
            << T << true << june2024 << typed("1251") << antes1960 << "1251" << 5112 << 12 << 1951 << "12/51";
        QTest::newRow("two: 50 is 2050")
            << T << true << june2024 << typed("0150") << futuro << "0150" << 5001 << 1 << 2050 << "01/50";
        QTest::newRow("two: blanks filled")
            << T << true << june2024 << typed(" 3 5") << ok << "0305" << 503 << 3 << 2005 << "03/05";
        QTest::newRow("two: three digits")
            << T << true << june2024 << typed("030") << invalida << "030" << 3 << 3 << 0 << "03/0 ";
        QTest::newRow("two: 13 in December")
            << T << true << dec2024 << typed("1324") << ok << "1324" << 2413 << 13 << 2024 << "13/24";
    }
    void exitCheck()
    {
        QFETCH(Digits, digits);
        QFETCH(bool, allow13);
        QFETCH(QDate, today);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, message);
        fixToday(today);

        Window w;
        w.edit->setYearDigits(digits);
        w.edit->setAllow13(allow13);
        QString messageSeenByOwner = QStringLiteral("not called");
        connect(
            w.edit, &TCompetenciaEdit::exited, w.edit, [&] { messageSeenByOwner = w.edit->ErrorMessage(); });
        QVERIFY(w.enter());
        keys.simulate(w.edit);
        QVERIFY(w.leave());

        QCOMPARE(w.edit->ErrorMessage(), message);
        QCOMPARE(w.edit->HasError(), !message.isEmpty());
        QCOMPARE(messageSeenByOwner, message);
        QTEST(w.edit->valueText(), "valueText");
        QTEST(w.edit->YearMonth(), "yearMonth");
        QTEST(w.edit->Month(), "month");
        QTEST(w.edit->Year(), "year");
        QTEST(w.edit->FormattedText(), "formatted");
    }

    void hasErrorFollowsEachExit()
    {
        fixToday(QDate(2024, 6, 15));
        Window w;
        w.edit->setAllow13(true);
        QSignalSpy exited(w.edit, &TCompetenciaEdit::exited);
        // An owner that accepts the message in its handler, as the entry page does.
        bool clearInHandler = true;
        connect(w.edit, &TCompetenciaEdit::exited, w.edit, [&] {
            if (clearInHandler)
                w.edit->setErrorMessage(QString());
        });

        QVERIFY(w.enter());
        QTest::keyClicks(w.edit, "142005");
        QVERIFY(w.leave());
        QCOMPARE(exited.count(), 1);
        QVERIFY(w.edit->ErrorMessage().isEmpty());
        QVERIFY(w.edit->HasError());

        clearInHandler = false;
        QVERIFY(w.enter());
        QVERIFY(w.leave());
        QCOMPARE(exited.count(), 2);
        QCOMPARE(w.edit->ErrorMessage(), QStringLiteral("Mes inválido."));

        QVERIFY(w.enter());
        w.edit->selectAll();
        QTest::keyClicks(w.edit, "042005");
        QVERIFY(w.leave());
        QCOMPARE(exited.count(), 3);
        QVERIFY(w.edit->ErrorMessage().isEmpty());
        QVERIFY(!w.edit->HasError());

        // An empty field passes and keeps the zeros of the last change.
        QVERIFY(w.enter());
        w.edit->selectAll();
        QTest::keyClick(w.edit, Qt::Key_Delete);
        QVERIFY(w.leave());
        QCOMPARE(exited.count(), 4);
        QVERIFY(!w.edit->HasError());
        QCOMPARE(w.edit->FormattedText(), QStringLiteral("  /  "));
    }

    void otherWindowIsNotAnExit_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("checks");
        QTest::newRow("another window") << Qt::ActiveWindowFocusReason << false;
        QTest::newRow("context menu") << Qt::PopupFocusReason << false;
        QTest::newRow("mouse") << Qt::MouseFocusReason << true;
        QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
    }
    void otherWindowIsNotAnExit()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, checks);
        TCompetenciaEdit edit;
        QSignalSpy exited(&edit, &TCompetenciaEdit::exited);
        edit.setValueText(QStringLiteral("3"));
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&edit, &out);
        QCOMPARE(exited.count(), checks ? 1 : 0);
        QCOMPARE(edit.ErrorMessage(), checks ? Competencia::MensagemInvalida : QString());
    }

    void clickIntoFieldThenType_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("valueText");
        QTest::newRow("empty field") << ""
                                     << "032005"
                                     << "032005";
        QTest::newRow("month typed") << "03"
                                     << "2005"
                                     << "032005";
        QTest::newRow("part of the year") << "0320"
                                          << "05"
                                          << "032005";
    }
    void clickIntoFieldThenType()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        Window w;
        w.edit->setValueText(before);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // Well to the right of the last character, as a user clicks into the box.
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() - 4, w.edit->height() / 2));
        QVERIFY(w.edit->hasFocus());
        QTest::keyClicks(w.edit, keys);
        QTEST(w.edit->valueText(), "valueText");
    }

    void clickBetweenDigitsStays()
    {
        Window w;
        w.edit->setValueText(QStringLiteral("032005"));
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.edit->setCursorPosition(1);
        const QPoint afterFirstDigit = w.edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        w.edit->setCursorPosition(7);
        QTest::mouseClick(w.edit, Qt::LeftButton, {}, afterFirstDigit);
        QCOMPARE(w.edit->cursorPosition(), 1);
        QTest::keyClicks(w.edit, "4");
        QCOMPARE(w.edit->valueText(), QStringLiteral("042005"));
    }
};

QTEST_MAIN(TestCompetenciaEdit)
#include "tst_competenciaedit.moc"
