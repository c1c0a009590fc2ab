#include "core/Competencia.h"
#include "guia/GeracaoGuia.h"

#include <QtTest>

// The generate step on its own: slip data in, printed values or one
// refusal out, no window.
namespace {

const QDate kHoje(2024, 6, 10);

// As the period field leaves it: an empty field is not checked.
TDadosGPS::Competencia competencia(const QString& texto)
{
    if (texto.isEmpty())
        return TDadosGPS::Competencia::deTexto(texto);
    const Competencia::Verificacao v
        = Competencia::VerificarCompetencia(texto, Competencia::YearDigits::Four, true, kHoje);
    return TDadosGPS::Competencia::deTexto(v.valueText, v.errorMessage);
}

Money reais(const char* texto)
{
    return Money::parse(QString::fromLatin1(texto)).value();
}

// Field 2 stays as the page leaves it before its check: empty.
TDadosGPS guia(const QString& codigo, const QString& periodo, const char* inss, const char* outras)
{
    TDadosGPS d;
    d.texto = QStringLiteral("EMPRESA LTDA\r\nRUA UM, 1");
    d.codigo = codigo;
    d.competencia = competencia(periodo);
    d.identificador = { QStringLiteral("27182818000129"), TTipo::CNPJ };
    d.inss = reais(inss);
    d.inssPreenchido = !d.inss.isZero();
    d.outras = reais(outras);
    d.outrasPreenchido = !d.outras.isZero();
    return d;
}

} // namespace

class TestGeracaoGuia : public QObject
{
    Q_OBJECT

private slots:
    void aSlipThatPassesBecomesItsPrintedValues()
    {
        const GeracaoGuia g = GeracaoGuia::gerar(guia("2100", "052024", "1234,56", "0"), kHoje);
        QVERIFY2(g.gerada(), qPrintable(g.mensagem));
        QCOMPARE(g.valores.contribuinte, QStringLiteral("EMPRESA LTDA\r\nRUA UM, 1"));
        // Worked out by the period step, as the page's field 2 would be.
        QCOMPARE(g.valores.vencimento, QStringLiteral("20/06/2024"));
        QCOMPARE(g.valores.codigoPagamento, QStringLiteral("2100"));
        QCOMPARE(g.valores.competencia, QStringLiteral("05/2024"));
        QCOMPARE(g.valores.identificador, QStringLiteral("27.182.818/0001-29"));
        QCOMPARE(g.valores.valorInss, QStringLiteral("1.234,56"));
        QCOMPARE(g.valores.valorOutrasEntidades, QString());
        QCOMPARE(g.valores.valorAtmMultaJuros, QString());
        QCOMPARE(g.valores.total, QStringLiteral("1.234,56"));
        QCOMPARE(g.valores.codigoBarras, QStringLiteral("85800000012345602702100271828180001292024057"));
        QVERIFY(g.validacao.competencia.has_value());
    }

    void otherEntitiesLeaveTheBarcodeOut()
    {
        const GeracaoGuia g = GeracaoGuia::gerar(guia("2100", "052024", "1000,00", "200,50"), kHoje);
        QVERIFY2(g.gerada(), qPrintable(g.mensagem));
        QCOMPARE(g.valores.valorOutrasEntidades, QStringLiteral("200,50"));
        QCOMPARE(g.valores.total, QStringLiteral("1.200,50"));
        QCOMPARE(g.valores.codigoBarras, QString());
    }

    void aRefusedSlipGivesTheRulesMessageAndNoValues_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("below the minimum") << "2100"
                                           << "052024"
                                           << "10,00"
                                           << "O valor mínimo permitido para a contribuição é:\rR$ 29,00";
        QTest::newRow("overdue without ATM")
            << "2100"
            << "042024"
            << "100,00"
            << "Para o VENCIMENTO = 20/05/2024\rO campo ATM / MULTA E JUROS deve ser preenchido.";
        QTest::newRow("no period") << "2100"
                                   << ""
                                   << "100,00"
                                   << "O campo COMPETÊNCIA deve ser preenchido.";
    }
    void aRefusedSlipGivesTheRulesMessageAndNoValues()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, inss);
        QFETCH(QString, mensagem);
        const GeracaoGuia g
            = GeracaoGuia::gerar(guia(codigo, periodo, inss.toLatin1().constData(), "0"), kHoje);
        QVERIFY(!g.gerada());
        QCOMPARE(g.mensagem, mensagem);
        QCOMPARE(g.validacao.mensagem, mensagem);
        QCOMPARE(g.valores.total, QString());
        QCOMPARE(g.valores.codigoBarras, QString());
    }
};

QTEST_GUILESS_MAIN(TestGeracaoGuia)
#include "tst_geracaoguia.moc"
