#include "guia/CalendarioBancario.h"

#include <QtTest>

namespace {

// Easter by a second computus (Oudin's, as Tøndering gives it), to hold the
// program's own against.
QDate pascoaOudin(int ano)
{
    const int g = ano % 19;
    const int c = ano / 100;
    const int h = (c - c / 4 - (8 * c + 13) / 25 + 19 * g + 15) % 30;
    const int i = h - (h / 28) * (1 - (29 / (h + 1)) * ((21 - g) / 11));
    const int j = (ano + ano / 4 + i + 2 - c + c / 4) % 7;
    const int l = i - j;
    const int mes = 3 + (l + 40) / 44;
    const int dia = l + 28 - 31 * (mes / 4);
    return QDate(ano, mes, dia);
}

QDate d(const char* texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class TestCalendarioBancario : public QObject
{
    Q_OBJECT

private slots:
    void pascoaAgreesWithASecondComputus()
    {
        for (int ano = 1900; ano <= 2100; ++ano)
            QCOMPARE(CalendarioBancario::pascoa(ano), pascoaOudin(ano));
        // Dates everybody can look up.
        QCOMPARE(CalendarioBancario::pascoa(1990), d("15/04/1990"));
        QCOMPARE(CalendarioBancario::pascoa(2000), d("23/04/2000"));
        QCOMPARE(CalendarioBancario::pascoa(2019), d("21/04/2019"));
        QCOMPARE(CalendarioBancario::pascoa(2026), d("05/04/2026"));
        QCOMPARE(CalendarioBancario::pascoa(2038), d("25/04/2038"));
    }

    // Every movable day off, 1990 to 2040, from the second computus.
    void movableDaysFollowEaster()
    {
        const CalendarioBancario calendario;
        for (int ano = 1990; ano <= 2040; ++ano) {
            const QDate pascoa = pascoaOudin(ano);
            const QString em = QString::number(ano);
            // Good Friday may fall on Tiradentes, 21 April: closed either way.
            for (int dias : { -48, -47, -2, 60 })
                QVERIFY2(!calendario.diaUtil(pascoa.addDays(dias)), qPrintable(em + QString::number(dias)));
            // Ash Wednesday: the banks open at noon.
            QVERIFY2(calendario.diaUtil(pascoa.addDays(-46)), qPrintable(em));
            const auto tiradentes = [](const QDate& data) { return data.day() == 21 && data.month() == 4; };
            QCOMPARE(calendario.diaUtil(pascoa.addDays(-3)), ano >= 2000 && !tiradentes(pascoa.addDays(-3)));
            QCOMPARE(calendario.diaUtil(pascoa.addDays(1)), !tiradentes(pascoa.addDays(1)));
        }
        QCOMPARE(calendario.semExpediente(d("16/02/2015")), QStringLiteral("Carnaval"));
        QCOMPARE(calendario.semExpediente(d("17/02/2015")), QStringLiteral("Carnaval"));
        QCOMPARE(calendario.semExpediente(d("03/04/2026")), QStringLiteral("Sexta-feira da Paixão"));
        QCOMPARE(calendario.semExpediente(d("04/06/2026")), QStringLiteral("Corpus Christi"));
        QCOMPARE(calendario.semExpediente(d("21/04/2000")), QStringLiteral("feriado nacional (Tiradentes)"));
        QCOMPARE(calendario.semExpediente(d("01/04/1999")), QStringLiteral("Quinta-feira Santa"));
    }

    void fixedHolidays_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("motivo");
        // Each on a weekday, so the holiday is what closes the banks.
        QTest::newRow("1 January") << d("01/01/2025") << "feriado nacional (Confraternização Universal)";
        QTest::newRow("21 April") << d("21/04/2026") << "feriado nacional (Tiradentes)";
        QTest::newRow("1 May") << d("01/05/2026") << "feriado nacional (Dia do Trabalho)";
        QTest::newRow("7 September") << d("07/09/2026") << "feriado nacional (Independência do Brasil)";
        QTest::newRow("12 October") << d("12/10/2026") << "feriado nacional (Nossa Senhora Aparecida)";
        QTest::newRow("12 October 1981") << d("12/10/1981") << "feriado nacional (Nossa Senhora Aparecida)";
        QTest::newRow("12 October 1979, before the law") << d("12/10/1979") << "";
        QTest::newRow("2 November") << d("02/11/2026") << "feriado nacional (Finados)";
        QTest::newRow("15 November") << d("15/11/2024") << "feriado nacional (Proclamação da República)";
        QTest::newRow("20 November 2024")
            << d("20/11/2024") << "feriado nacional (Dia Nacional de Zumbi e da Consciência Negra)";
        QTest::newRow("20 November 2023, before the law") << d("20/11/2023") << "";
        QTest::newRow("20 November 2020") << d("20/11/2020") << "";
        QTest::newRow("25 December") << d("25/12/2025") << "feriado nacional (Natal)";
        QTest::newRow("Christmas on a Saturday") << d("25/12/2021") << "sábado";
        QTest::newRow("Sunday") << d("21/06/2026") << "domingo";
        QTest::newRow("an ordinary Friday") << d("19/06/2026") << "";
        QTest::newRow("24 December") << d("24/12/2025") << "";
    }
    void fixedHolidays()
    {
        QFETCH(QDate, data);
        QFETCH(QString, motivo);
        const CalendarioBancario calendario;
        QCOMPARE(calendario.semExpediente(data), motivo);
        QCOMPARE(calendario.diaUtil(data), motivo.isEmpty());
    }

    // Each fixed holiday closes the banks in every year it is in force and
    // in no other, 1950 to 2050.
    void fixedHolidaysInForce()
    {
        struct Fixo
        {
            int dia;
            int mes;
            int desde;
        };
        const Fixo fixos[] = { { 1, 1, 0 }, { 21, 4, 0 }, { 1, 5, 0 }, { 7, 9, 0 }, { 12, 10, 1980 },
            { 2, 11, 0 }, { 15, 11, 0 }, { 20, 11, 2024 }, { 25, 12, 0 } };
        const CalendarioBancario calendario;
        for (int ano = 1950; ano <= 2050; ++ano) {
            for (const Fixo& f : fixos) {
                const QDate data(ano, f.mes, f.dia);
                const bool fimDeSemana = data.dayOfWeek() >= Qt::Saturday;
                // Good Friday and Holy Thursday may fall on 21 April.
                const qint64 dePascoa = pascoaOudin(ano).daysTo(data);
                const bool movel = dePascoa == -2 || (dePascoa == -3 && ano < 2000);
                QVERIFY2(calendario.diaUtil(data) == (ano < f.desde && !fimDeSemana && !movel),
                    qPrintable(data.toString(Qt::ISODate)));
            }
        }
    }

    void nextAndPrevious_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QDate>("proximo");
        QTest::addColumn<QDate>("anterior");
        QTest::newRow("from a Saturday") << d("20/06/2026") << d("22/06/2026") << d("19/06/2026");
        QTest::newRow("from a Wednesday") << d("17/06/2026") << d("18/06/2026") << d("16/06/2026");
        QTest::newRow("over Carnival") << d("13/02/2015") << d("18/02/2015") << d("12/02/2015");
        QTest::newRow("into Carnival") << d("18/02/2015") << d("19/02/2015") << d("13/02/2015");
        QTest::newRow("a Friday holiday and its weekend")
            << d("15/11/2024") << d("18/11/2024") << d("14/11/2024");
        QTest::newRow("over Easter") << d("02/04/2026") << d("06/04/2026") << d("01/04/2026");
        QTest::newRow("over Christmas and a weekend")
            << d("25/12/2026") << d("28/12/2026") << d("24/12/2026");
        QTest::newRow("over New Year") << d("31/12/2026") << d("04/01/2027") << d("30/12/2026");
    }
    void nextAndPrevious()
    {
        QFETCH(QDate, data);
        QFETCH(QDate, proximo);
        QFETCH(QDate, anterior);
        const CalendarioBancario calendario;
        QCOMPARE(calendario.proximoDiaUtil(data), proximo);
        QCOMPARE(calendario.diaUtilAnterior(data), anterior);
    }

    void localHolidays()
    {
        CalendarioBancario calendario;
        QVERIFY(!calendario.temFeriadosLocais());
        calendario.adicionarFeriadoLocal(d("19/03/2026"));
        calendario.adicionarFeriadoLocalAnual(25, 1);
        QVERIFY(calendario.temFeriadosLocais());
        QCOMPARE(calendario.semExpediente(d("19/03/2026")), QStringLiteral("feriado local"));
        // A date of one year holds in that year only.
        QVERIFY(calendario.diaUtil(d("19/03/2027")));
        QCOMPARE(calendario.semExpediente(d("25/01/2027")), QStringLiteral("feriado local"));
        QCOMPARE(calendario.semExpediente(d("25/01/2030")), QStringLiteral("feriado local"));
        QCOMPARE(calendario.diaUtilAnterior(d("20/03/2026")), d("18/03/2026"));
        // A national holiday keeps its own name.
        calendario.adicionarFeriadoLocalAnual(25, 12);
        QCOMPARE(calendario.semExpediente(d("25/12/2025")), QStringLiteral("feriado nacional (Natal)"));
        // The calendar without them is untouched.
        QVERIFY(CalendarioBancario().diaUtil(d("19/03/2026")));
    }
};

QTEST_GUILESS_MAIN(TestCalendarioBancario)
#include "tst_calendariobancario.moc"
