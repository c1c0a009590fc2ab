#include "core/Money.h"

#include <QtTest>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void format_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("half") << qint64(5000) << "0,50";
        QTest::newRow("grouped") << qint64(12345600) << "1.234,56";
        QTest::newRow("millions") << qint64(12345678900000) << "1.234.567.890,00";
        QTest::newRow("negative") << qint64(-12345600) << "-1.234,56";
        QTest::newRow("round half up") << qint64(50) << "0,01";
        QTest::newRow("round down") << qint64(49) << "0,00";
        QTest::newRow("negative rounds away") << qint64(-50) << "-0,01";
        QTest::newRow("three digits ungrouped") << qint64(9990000) << "999,00";
    }
    void format()
    {
        QFETCH(qint64, units);
        QFETCH(QString, expected);
        QCOMPARE(Money::fromUnits(units).format(), expected);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("plain") << "1234,5" << true << qint64(12345000);
        QTest::newRow("grouped") << "1.234,56" << true << qint64(12345600);
        QTest::newRow("four decimals") << "0,0001" << true << qint64(1);
        QTest::newRow("five decimals") << "0,00001" << false << qint64(0);
        QTest::newRow("integer") << "29" << true << qint64(290000);
        QTest::newRow("negative") << "-12,50" << true << qint64(-125000);
        QTest::newRow("blanks around") << "  7,25 " << true << qint64(72500);
        QTest::newRow("bad group") << "1.23,00" << false << qint64(0);
        QTest::newRow("leading separator") << ".123" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("comma only") << "," << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
        QTest::newRow("overflow") << "99999999999999999999" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const auto value = Money::parse(text);
        QCOMPARE(value.has_value(), ok);
        if (ok)
            QCOMPARE(value->units(), units);
    }

    // Also run under French and American locales: the slip is a Brazilian
    // form, so the machine's grouping never shows.
    void brazilianFormWhateverTheLocale()
    {
        QCOMPARE(Money::fromUnits(12345600).format(), QStringLiteral("1.234,56"));
        QVERIFY(!Money::parse(QStringLiteral("1 234,56")));
        QVERIFY(!Money::parse(QStringLiteral("1,234.56")));
        QCOMPARE(Money::parse(Money::fromUnits(98765432100).format())->units(), qint64(98765432100));
    }

    void sumsAreExact()
    {
        // 0,1 + 0,2 == 0,3 must hold: the barcode condition compares sums.
        const Money a = *Money::parse(QStringLiteral("0,1"));
        const Money b = *Money::parse(QStringLiteral("0,2"));
        QCOMPARE(a + b, *Money::parse(QStringLiteral("0,3")));
    }

    void formatPlain_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("fraction") << qint64(12345000) << "1234,5";
        QTest::newRow("whole") << qint64(2500000) << "250";
        QTest::newRow("negative") << qint64(-22500) << "-2,25";
    }
    void formatPlain()
    {
        QFETCH(qint64, units);
        QFETCH(QString, expected);
        QCOMPARE(Money::fromUnits(units).formatPlain(), expected);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
