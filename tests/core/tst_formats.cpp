#include "core/Formats.h"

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

    // Also run under French and American locales, whose grouping differs.
    void separatorsAreBrazilianWhateverTheLocale()
    {
        const QByteArray lang = qgetenv("LANG");
        if (lang.startsWith("fr_FR") || lang.startsWith("en_US"))
            QVERIFY2(QLocale::system().groupSeparator() != QStringLiteral("."), lang.constData());
        QCOMPARE(Formats::decimalSeparator(), QLatin1Char(','));
        QCOMPARE(Formats::thousandsSeparator(), QLatin1Char('.'));
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
