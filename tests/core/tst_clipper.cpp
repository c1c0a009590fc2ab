#include "core/Clipper.h"

#include <QtTest>

class TestClipper : public QObject
{
    Q_OBJECT

private slots:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("year") << "2005" << 2005;
        QTest::newRow("leading blank") << " 2005" << 2005;
        QTest::newRow("trailing blank") << "2005 " << 0;
        QTest::newRow("letter inside") << "20a5" << 0;
        QTest::newRow("dollar hex") << "$1F" << 31;
        QTest::newRow("x hex") << "x1f" << 31;
        QTest::newRow("X hex") << "X10" << 16;
        QTest::newRow("0x hex") << "0x7fffffff" << 2147483647;
        QTest::newRow("0X hex as pattern") << "0XFFFFFFFF" << -1;
        QTest::newRow("hex leading zeros") << "$00000000FF" << 255;
        QTest::newRow("hex nine digits") << "$100000000" << 0;
        QTest::newRow("hex no digits") << "$" << 0;
        QTest::newRow("0x no digits") << "0x" << 0;
        QTest::newRow("sign then hex") << "-$1F" << 0;
        QTest::newRow("plus") << "+12" << 12;
        QTest::newRow("minus") << "-12" << -12;
        QTest::newRow("sign only") << "-" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks") << "   " << 0;
        QTest::newRow("max") << "2147483647" << 2147483647;
        QTest::newRow("min") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("above max") << "2147483648" << 0;
        QTest::newRow("below min") << "-2147483649" << 0;
        QTest::newRow("huge") << "99999999999999999999999" << 0;
        QTest::newRow("leading zeros") << "0005" << 5;
        QTest::newRow("tab") << "\t5" << 0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(Val(text), expected);
    }

    void padL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fill") << "1234" << 11 << "00000001234";
        QTest::newRow("same") << "1234" << 4 << "1234";
        QTest::newRow("cut keeps right") << "1234567890123456" << 14 << "34567890123456";
        QTest::newRow("zero width") << "12" << 0 << "";
        QTest::newRow("negative width") << "12" << -3 << "";
        QTest::newRow("empty text") << "" << 3 << "000";
    }
    void padL()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(PadL(text, width, QLatin1Char('0')), expected);
    }

    void strZero_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pad") << qint64(5) << 2 << "05";
        QTest::newRow("cut left") << qint64(123) << 2 << "23";
        QTest::newRow("negative") << qint64(-5) << 3 << "0-5";
        QTest::newRow("exact") << qint64(12) << 2 << "12";
    }
    void strZero()
    {
        QFETCH(qint64, number);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(StrZero(number, width), expected);
    }

    void blanks()
    {
        QCOMPARE(RTrim(QStringLiteral("ab  ")), QStringLiteral("ab"));
        QCOMPARE(RTrim(QStringLiteral("  ab")), QStringLiteral("  ab"));
        QCOMPARE(RTrim(QStringLiteral("ab\t")), QStringLiteral("ab\t"));
        QCOMPARE(RTrim(QStringLiteral("   ")), QString());
        QVERIFY(Empty(QStringLiteral("   ")));
        QVERIFY(Empty(QString()));
        QVERIFY(!Empty(QStringLiteral("\t")));
        QCOMPARE(Space(3), QStringLiteral("   "));
        QCOMPARE(Space(0), QString());
        QCOMPARE(Space(-1), QString());
        QCOMPARE(Replicate(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
        QCOMPARE(Replicate(QStringLiteral("ab"), 0), QString());
    }

    void asciiDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("all ten") << QStringLiteral("0123456789") << true;
        QTest::newRow("blank") << QStringLiteral("12 3") << false;
        QTest::newRow("around the range") << QStringLiteral("/:") << false;
        // Digits of other scripts are digits to Qt, never to a slip.
        QTest::newRow("arabic-indic") << QString(QChar(0x0663)) << false;
        QTest::newRow("fullwidth") << QString(QChar(0xFF13)) << false;
        QTest::newRow("superscript") << QString(QChar(0x00B3)) << false;
    }
    void asciiDigits()
    {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QCOMPARE(isAsciiDigits(text), digits);
        for (const QChar c : text)
            QCOMPARE(isAsciiDigit(c), digits || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
    }
};

QTEST_GUILESS_MAIN(TestClipper)
#include "tst_clipper.moc"
