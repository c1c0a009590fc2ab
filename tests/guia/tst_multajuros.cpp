// Field 10 of a late slip worked out: the fine by the days counted from the
// first business day after the due date, the interest by the SELIC months
// between the due month and the payment month plus 1 %, each cut to the
// centavo.
#include "guia/MultaJuros.h"

#include <QtTest>

namespace {

Money reais(const char* texto)
{
    return Money::parse(QString::fromLatin1(texto)).value();
}

QDate dia(const char* texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

MultaJuros calcular(const char* base, int competencia, const char* vencimento, const char* pagamento,
    const TabelaSelic& taxas = TabelaSelic::doPrograma())
{
    return MultaJuros::calcular(
        reais(base), competencia, dia(vencimento), dia(pagamento), taxas, CalendarioBancario());
}

} // namespace

class TestMultaJuros : public QObject
{
    Q_OBJECT

private slots:
    void amounts_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("competencia");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("percentualMulta");
        QTest::addColumn<QString>("multa");
        QTest::addColumn<int>("percentualJuros");
        QTest::addColumn<QString>("juros");

        // The worked examples.
        QTest::newRow("over the cap, three SELIC months")
            << "1.000,00" << 202412 << "20/01/2025"
            << "06/05/2025"
            << "21/01/2025" << 106 << 2000 << "200,00" << 401 << "40,10";
        QTest::newRow("due friday, paid monday week, same month")
            << "100,00" << 202605 << "19/06/2026"
            << "29/06/2026"
            << "22/06/2026" << 8 << 264 << "2,64" << 0 << "0,00";
        QTest::newRow("next month: 1 %, the fine cut to the centavo")
            << "333,33" << 202412 << "20/01/2025"
            << "03/02/2025"
            << "21/01/2025" << 14 << 462 << "15,39" << 100 << "3,33";

        // The count as the Receita counts it: a due date on a Friday paid 40
        // days after the Monday.
        QTest::newRow("counted from the monday after a friday")
            << "1.000,00" << 202509 << "17/10/2025"
            << "28/11/2025"
            << "20/10/2025" << 40 << 1320 << "132,00" << 100 << "10,00";
        QTest::newRow("day 60 under the cap")
            << "1.000,00" << 202412 << "20/01/2025"
            << "21/03/2025"
            << "21/01/2025" << 60 << 1980 << "198,00" << 99 + 100 << "19,90";
        QTest::newRow("day 61 at the cap") << "1.000,00" << 202412 << "20/01/2025"
                                           << "22/03/2025"
                                           << "21/01/2025" << 61 << 2000 << "200,00" << 99 + 100 << "19,90";
        QTest::newRow("first business day after the due date: one day")
            << "1.000,00" << 202412 << "20/01/2025"
            << "21/01/2025"
            << "21/01/2025" << 1 << 33 << "3,30" << 0 << "0,00";
        QTest::newRow("due before a weekend, paid the monday")
            << "500,00" << 202501 << "07/02/2025"
            << "10/02/2025"
            << "10/02/2025" << 1 << 33 << "1,65" << 0 << "0,00";
        QTest::newRow("due before carnival: counted from ash wednesday")
            << "500,00" << 202501 << "28/02/2025"
            << "05/03/2025"
            << "05/03/2025" << 1 << 33 << "1,65" << 100 << "5,00";
        QTest::newRow("due before easter and tiradentes") << "500,00" << 202503 << "17/04/2025"
                                                          << "23/04/2025"
                                                          << "22/04/2025" << 2 << 66 << "3,30" << 0 << "0,00";
        // 02/2025 to 12/2025 of the table, added: 12,46 %, and 1 %.
        QTest::newRow("a year later") << "2.500,00" << 202412 << "20/01/2025"
                                      << "15/01/2026"
                                      << "21/01/2025" << 360 << 2000 << "500,00" << 1346 << "336,50";
        // 1.234,57 × 4,62 % = 57,037134; × 1 % = 12,3457.
        QTest::newRow("both amounts cut, never rounded up")
            << "1.234,57" << 202412 << "20/01/2025"
            << "03/02/2025"
            << "21/01/2025" << 14 << 462 << "57,03" << 100 << "12,34";
        QTest::newRow("first period of these rules") << "100,00" << 200812 << "20/01/2009"
                                                     << "21/01/2009"
                                                     << "21/01/2009" << 1 << 33 << "0,33" << 0 << "0,00";
        QTest::newRow("thirteenth salary of 2008") << "100,00" << 200813 << "19/12/2008"
                                                   << "05/01/2009"
                                                   << "22/12/2008" << 15 << 495 << "4,95" << 100 << "1,00";
    }
    void amounts()
    {
        QFETCH(QString, base);
        QFETCH(int, competencia);
        QFETCH(QString, vencimento);
        QFETCH(QString, pagamento);
        const MultaJuros m
            = calcular(qPrintable(base), competencia, qPrintable(vencimento), qPrintable(pagamento));
        QVERIFY2(m.calculado(), qPrintable(m.mensagem));
        QTEST(m.inicioMulta.toString(QStringLiteral("dd/MM/yyyy")), "inicio");
        QTEST(m.dias, "dias");
        QTEST(m.percentualMulta, "percentualMulta");
        QTEST(m.multa.format(), "multa");
        QTEST(m.percentualJuros, "percentualJuros");
        QTEST(m.juros.format(), "juros");
        QCOMPARE(m.total(), m.multa + m.juros);
    }

    void workedExampleTotal()
    {
        const MultaJuros m = calcular("1.000,00", 202412, "20/01/2025", "06/05/2025");
        QCOMPARE(m.total().format(), QStringLiteral("240,10"));
        QCOMPARE(m.somaSelic, 99 + 96 + 106);
        QCOMPARE(TaxasSelic::formatarMes(m.primeiroMesSelic), QStringLiteral("02/2025"));
        QCOMPARE(TaxasSelic::formatarMes(m.ultimoMesSelic), QStringLiteral("04/2025"));
    }

    void refused_data()
    {
        QTest::addColumn<int>("competencia");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QList<int>>("faltando");

        QTest::newRow("period 11/2008") << 200811 << "20/12/2008"
                                        << "05/01/2009" << MultaJuros::mensagemRegimeAnterior << QList<int>();
        QTest::newRow("period 01/2005") << 200501 << "02/02/2005"
                                        << "05/01/2009" << MultaJuros::mensagemRegimeAnterior << QList<int>();
        QTest::newRow("one month missing")
            << 202512 << "20/01/2026"
            << "10/03/2026" << QStringLiteral("Falta na tabela a taxa SELIC de 02/2026.")
            << QList<int> { 202602 };
        QTest::newRow("months missing, the known one used")
            << 202510 << "20/11/2025"
            << "10/04/2026" << QStringLiteral("Faltam na tabela as taxas SELIC de 01/2026 a 03/2026.")
            << QList<int> { 202601, 202602, 202603 };
        QTest::newRow("paid on the due date")
            << 202501 << "20/02/2025"
            << "20/02/2025" << QStringLiteral("Paga até o vencimento, a guia não tem multa nem juros.")
            << QList<int>();
    }
    void refused()
    {
        QFETCH(int, competencia);
        QFETCH(QString, vencimento);
        QFETCH(QString, pagamento);
        const MultaJuros m = calcular("1.000,00", competencia, qPrintable(vencimento), qPrintable(pagamento));
        QVERIFY(!m.calculado());
        QTEST(m.mensagem, "mensagem");
        QTEST(m.mesesFaltando, "faltando");
        QCOMPARE(m.total(), Money());
    }

    // A month the user adds to the table is used at once.
    void userMonthFillsTheGap()
    {
        TabelaSelic taxas = TabelaSelic::doPrograma();
        taxas.definir(202601, 116, TabelaSelic::Origem::Usuario);
        const MultaJuros m = calcular("1.000,00", 202511, "18/12/2025", "02/02/2026", taxas);
        QVERIFY2(m.calculado(), qPrintable(m.mensagem));
        QCOMPARE(m.percentualJuros, 116 + 100);
        QCOMPARE(m.juros.format(), QStringLiteral("21,60"));
    }

    // The largest amounts the fields hold, at the largest rates: no product
    // may overflow on the way.
    void largestBase_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("percentual");
        QTest::addColumn<QString>("valor");
        QTest::newRow("cap on the largest field") << "999.999.999.999,99" << 2000 << "199.999.999.999,99";
        QTest::newRow("two fields, long interest")
            << "1.999.999.999.999,98" << 30000 << "5.999.999.999.999,94";
        QTest::newRow("a centavo") << "0,01" << 2000 << "0,00";
    }
    void largestBase()
    {
        QFETCH(QString, base);
        QFETCH(int, percentual);
        QTEST(MultaJuros::percentualTruncado(Money::parse(base).value(), percentual).format(), "valor");
    }

    void lines_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("multa");
        QTest::addColumn<QString>("juros");
        QTest::newRow("capped, three months")
            << "06/05/2025"
            << QStringLiteral("Multa: 106 dias × 0,33 % = 34,98 %, limitada a 20,00 % → R$ 200,00")
            << QStringLiteral("Juros: SELIC de 02/2025 a 04/2025 + 1 % = 4,01 % → R$ 40,10");
        QTest::newRow("one SELIC month")
            << "03/03/2025" << QStringLiteral("Multa: 42 dias × 0,33 % = 13,86 % → R$ 138,60")
            << QStringLiteral("Juros: SELIC de 02/2025 + 1 % = 1,99 % → R$ 19,90");
        QTest::newRow("next month") << "03/02/2025"
                                    << QStringLiteral("Multa: 14 dias × 0,33 % = 4,62 % → R$ 46,20")
                                    << QStringLiteral("Juros: 1 % do mês do pagamento = 1,00 % → R$ 10,00");
        QTest::newRow("same month") << "21/01/2025"
                                    << QStringLiteral("Multa: 1 dia × 0,33 % = 0,33 % → R$ 3,30")
                                    << QStringLiteral(
                                           "Juros: nenhum, o pagamento é no mês do vencimento → R$ 0,00");
    }
    void lines()
    {
        QFETCH(QString, pagamento);
        const MultaJuros m = calcular("1.000,00", 202412, "20/01/2025", qPrintable(pagamento));
        QTEST(m.textoMulta(), "multa");
        QTEST(m.textoJuros(), "juros");
        QCOMPARE(m.textoTotal(), QStringLiteral("Multa e juros: R$ ") + m.total().format());
    }

    void paymentDate_data()
    {
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("aviso");
        // Today is Wednesday 10/06/2026.
        QTest::newRow("today") << "10/06/2026" << QString() << QString();
        QTest::newRow("a later business day") << "12/06/2026" << QString() << QString();
        QTest::newRow("yesterday")
            << "09/06/2026"
            << QStringLiteral("A data de pagamento 09/06/2026 já passou: informe hoje ou uma data futura.")
            << QString();
        QTest::newRow("saturday") << "13/06/2026" << QString()
                                  << QStringLiteral(
                                         "13/06/2026 não é dia útil: sábado. O banco só recebe no dia útil "
                                         "seguinte, 15/06/2026, e nesse dia a multa e os juros podem ser "
                                         "outros.");
        QTest::newRow("a holiday") << "07/09/2026" << QString()
                                   << QStringLiteral(
                                          "07/09/2026 não é dia útil: feriado nacional (Independência do "
                                          "Brasil). O banco só recebe no dia útil seguinte, 08/09/2026, e "
                                          "nesse dia a multa e os juros podem ser outros.");
    }
    void paymentDate()
    {
        QFETCH(QString, pagamento);
        const DataPagamento d
            = DataPagamento::verificar(dia(qPrintable(pagamento)), QDate(2026, 6, 10), CalendarioBancario());
        QTEST(d.erro, "erro");
        QTEST(d.aviso, "aviso");
    }
};

QTEST_GUILESS_MAIN(TestMultaJuros)
#include "tst_multajuros.moc"
