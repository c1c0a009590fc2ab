#include "platform/Formats.h"

#include <QtTest>

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void datesAreDayFirstWhateverTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(Formats::formatDate(QDate(2024, 3, 7)), QStringLiteral("07/03/2024"));
        QCOMPARE(Formats::parseDate(QStringLiteral("07/03/2024")), QDate(2024, 3, 7));
        QCOMPARE(Formats::parseDate(QStringLiteral("7/3/2024")), QDate(2024, 3, 7));
        QVERIFY(!Formats::parseDate(QStringLiteral("31/02/2024")).isValid());
        QVERIFY(!Formats::parseDate(QStringLiteral("03/07/24")).isValid());
    }

    void separators()
    {
        QCOMPARE(Formats::decimalSeparator(), QLatin1Char(','));
        Formats::setThousandsSeparator(QLatin1Char(' '));
        QCOMPARE(Formats::thousandsSeparator(), QLatin1Char(' '));
        Formats::setThousandsSeparator(QChar());
        QVERIFY(Formats::thousandsSeparator() != Formats::decimalSeparator());
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
