#include "core/Clock.h"
#include "core/Competencia.h"
#include "guia/CodigosPagamento.h"
#include "guia/ValidacaoGuia.h"
#include "support/FixedClock.h"

#include <QtTest>

namespace {

const QDate kHoje(2024, 5, 10);

const QString kCnpj = QStringLiteral("11222333000181");
const QString kNit = QStringLiteral("12056412545");
const QString kCei = QStringLiteral("112345678908");

QString formaCodigo(const QString& codigo, const QString& texto)
{
    return QStringLiteral("Para CÓDIGO DE PAGAMENTO = ") + codigo + QLatin1Char('\r') + texto;
}

QString formaVencimento(const QString& vencimento, const QString& texto)
{
    return QStringLiteral("Para o VENCIMENTO = ") + vencimento + QLatin1Char('\r') + texto;
}

TDadosGPS::Competencia competencia(const QString& texto)
{
    const QString mensagem = texto.isEmpty()
        ? QString()
        : Competencia::VerificarCompetencia(texto, Competencia::YearDigits::Four, true, kHoje).errorMessage;
    return TDadosGPS::Competencia::deTexto(texto, mensagem);
}

Money reais(const char* texto)
{
    return Money::parse(QString::fromLatin1(texto)).value();
}

// A slip that passes every rule for the code and period: the identifier of
// the code's kind, the values the code asks for, and ATM when overdue.
TDadosGPS guiaValida(const QString& codigo, const QString& periodo)
{
    TDadosGPS d;
    d.texto = QStringLiteral("CONTRIBUINTE DE TESTE\r\nRUA UM, 1");
    d.codigo = codigo;
    d.competencia = competencia(periodo);
    switch (TipoPeloCodigo(codigo, true).value_or(TTipo::CNPJ)) {
    case TTipo::NIT:
        d.identificador = { kNit, TTipo::NIT };
        break;
    case TTipo::CEI:
        d.identificador = { kCei, TTipo::CEI };
        break;
    default:
        d.identificador = { kCnpj, TTipo::CNPJ };
        break;
    }
    if (!PertenceAoGrupo(codigo, GrupoCodigos::CodigosSomenteOutrasEntidades)) {
        d.inss = reais("100,00");
        d.inssPreenchido = true;
    } else {
        d.outras = reais("50,00");
        d.outrasPreenchido = true;
    }
    d.vencimento = CalcularVencimento(periodo, codigo).value_or(QString());
    if (GuiaVencida(d.vencimento, kHoje))
        d.atm = reais("12,34");
    return d;
}

TDadosGPS guiaValida()
{
    return guiaValida(QStringLiteral("2100"), QStringLiteral("042024"));
}

} // namespace

class TestValidacaoGuia : public QObject
{
    Q_OBJECT

private slots:
    // The field each refusal is about, by the printed form's number: the
    // window shows the notice beside it.
    void refusalNamesItsField_data()
    {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<int>("campo");
        QTest::newRow("no contributor text") << "texto" << 1;
        QTest::newRow("no code") << "codigo" << 3;
        QTest::newRow("no period") << "competencia" << 4;
        QTest::newRow("no identifier") << "identificador" << 5;
        QTest::newRow("wrong check digits") << "digitos" << 5;
        QTest::newRow("INSS missing") << "inss" << 6;
        QTest::newRow("other entities for a code without them") << "outras" << 9;
        QTest::newRow("negative fine and interest") << "atm negativo" << 10;
        QTest::newRow("period 13 for a monthly individual") << "13" << 4;
        QTest::newRow("below the minimum") << "minimo" << 11;
        QTest::newRow("over the largest amount") << "maximo" << 11;
        QTest::newRow("overdue without fine and interest") << "atm" << 10;
        QTest::newRow("passes") << "" << 0;
    }
    void refusalNamesItsField()
    {
        QFETCH(QString, falta);
        QFETCH(int, campo);
        TDadosGPS d = guiaValida();
        if (falta == QLatin1String("texto")) {
            d.texto.clear();
        } else if (falta == QLatin1String("codigo")) {
            d.codigo.clear();
        } else if (falta == QLatin1String("competencia")) {
            d.competencia = competencia(QString());
        } else if (falta == QLatin1String("identificador")) {
            d.identificador.texto.clear();
        } else if (falta == QLatin1String("digitos")) {
            d.identificador.texto = QStringLiteral("27182818000128");
        } else if (falta == QLatin1String("inss")) {
            d.inss = Money();
            d.inssPreenchido = false;
        } else if (falta == QLatin1String("outras")) {
            d = guiaValida(QStringLiteral("1007"), QStringLiteral("042024"));
            d.outras = reais("10,00");
            d.outrasPreenchido = true;
        } else if (falta == QLatin1String("atm negativo")) {
            d.atm = Money() - reais("1,00");
        } else if (falta == QLatin1String("13")) {
            d = guiaValida(QStringLiteral("1007"), QStringLiteral("132005"));
        } else if (falta == QLatin1String("minimo")) {
            d.inss = reais("20,00");
        } else if (falta == QLatin1String("maximo")) {
            d.inss = reais("1.000.000.000,00");
        } else if (falta == QLatin1String("atm")) {
            d = guiaValida(QStringLiteral("2100"), QStringLiteral("012024"));
            d.atm = Money();
        }
        const ResultadoValidacao r = VerificarGuia(d, kHoje);
        QCOMPARE(r.mensagem.isEmpty(), campo == 0);
        QCOMPARE(r.campo, campo);
    }

    void init() { Clock::setInstance(new FixedClock(QDateTime(kHoje, QTime(10, 0)))); }
    void cleanup() { Clock::setInstance(nullptr); }

    void validSlipPasses()
    {
        const ResultadoValidacao r = VerificarGuia(guiaValida(), kHoje);
        QCOMPARE(r.mensagem, QString());
        QVERIFY(!r.mensagemDaCompetencia);
        QVERIFY(r.competencia);
        QCOMPARE(r.competencia->vencimento, std::optional<QString>(QStringLiteral("20/05/2024")));
        QCOMPARE(ValidarDados(guiaValida()), QString());
    }

    void fieldsPresent_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString todos = QStringLiteral("Os campos de 1 a 10 devem ser preenchidos.");
        const QString nome = QStringLiteral("O campo NOME OU RAZÂO SOCIAL deve ser preenchido.");
        const QString codigo = QStringLiteral("O campo CÓDIGO DE PAGAMENTO deve ser preenchido.");
        const QString periodo = QStringLiteral("O campo COMPETÊNCIA deve ser preenchido.");
        const QString identificador = QStringLiteral("O campo IDENTIFICADOR deve ser preenchido.");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "" << todos;
        QTest::newRow("only an amount") << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "outras" << nome;
        QTest::newRow("only a code") << ""
                                     << "2100"
                                     << ""
                                     << ""
                                     << "" << nome;
        QTest::newRow("only field 1 empty") << ""
                                            << "2100"
                                            << "042024" << kCnpj << "inss" << nome;
        QTest::newRow("code empty") << "X"
                                    << ""
                                    << "042024" << kCnpj << "inss" << codigo;
        QTest::newRow("code and period empty") << "X"
                                               << ""
                                               << "" << kCnpj << "inss" << codigo;
        QTest::newRow("period empty") << "X"
                                      << "2100"
                                      << "" << kCnpj << "inss" << periodo;
        QTest::newRow("identifier empty") << "X"
                                          << "2100"
                                          << "042024"
                                          << ""
                                          << "inss" << identificador;
        QTest::newRow("a line break is text") << "\r\n"
                                              << "2100"
                                              << "042024"
                                              << ""
                                              << "inss" << identificador;
    }
    void fieldsPresent()
    {
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, identificador);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TDadosGPS d;
        d.texto = texto;
        d.codigo = codigo;
        d.competencia = competencia(periodo);
        d.identificador.texto = identificador;
        if (valor == QLatin1String("inss"))
            d.inss = reais("100");
        else if (valor == QLatin1String("outras"))
            d.outras = reais("100");
        const ResultadoValidacao r = VerificarGuia(d, kHoje);
        QCOMPARE(r.mensagem, mensagem);
        // Missing fields stop the checking before the period step.
        QVERIFY(!r.competencia);
    }

    void periodStep_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("quarterly code, month 05")
            << "1104"
            << "052006"
            << "O código de pagamento escolhido só é válido para pagamento "
               "trimestral e apenas para as competências 03, 06, 09 e 12.";
        QTest::newRow("month 00 before 1960") << "1007"
                                              << "001950"
                                              << "Mes inválido.";
        QTest::newRow("month 45 before 1960") << "1007"
                                              << "451950"
                                              << "Mes inválido.";
        QTest::newRow("period 13 before 1960") << "1600"
                                               << "131950"
                                               << "Para competência 13,\ro ano deve ser posterior a 1992.";
        QTest::newRow("period 13 in 1992") << "2100"
                                           << "131992"
                                           << "Para competência 13,\ro ano deve ser posterior a 1992.";
        QTest::newRow("month 14") << "2100"
                                  << "142005"
                                  << "Mes inválido.";
    }
    void periodStep()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, mensagem);
        TDadosGPS d = guiaValida(codigo, QStringLiteral("062006"));
        d.competencia = competencia(periodo);
        d.vencimento = QStringLiteral("01/01/2000");
        const ResultadoValidacao r = VerificarGuia(d, kHoje);
        QCOMPARE(r.mensagem, mensagem);
        // The period step shows its own notice; validation adds none.
        QVERIFY(r.mensagemDaCompetencia);
        QVERIFY(r.competencia);
        QCOMPARE(r.competencia->mensagemErro, mensagem);
        QCOMPARE(r.competencia->vencimento, std::optional<QString>());
    }

    void periodsAcceptedByThePeriodStep_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("vencimento");
        // The period field itself refuses these; the code's own bounds apply.
        QTest::newRow("05/1950, code bound 1940") << "1007"
                                                  << "051950"
                                                  << "15/06/1950";
        QTest::newRow("next month") << "1007"
                                    << "062024"
                                    << "15/07/2024";
        QTest::newRow("next year") << "2100"
                                   << "012025"
                                   << "20/02/2025";
        QTest::newRow("period 13 of this year") << "2100"
                                                << "132024"
                                                << "20/12/2024";
    }
    void periodsAcceptedByThePeriodStep()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, vencimento);
        TDadosGPS d = guiaValida(codigo, periodo);
        QVERIFY(!d.competencia.mensagemErro.isEmpty());
        const ResultadoValidacao r = VerificarGuia(d, kHoje);
        QCOMPARE(r.mensagem, QString());
        QVERIFY(r.competencia);
        QCOMPARE(r.competencia->mensagemErro, QString());
        QCOMPARE(r.competencia->vencimento, std::optional<QString>(vencimento));
    }

    void periodBefore1940RefusedByTheCode()
    {
        TDadosGPS d = guiaValida(QStringLiteral("1007"), QStringLiteral("051939"));
        QCOMPARE(ValidarDados(d, kHoje),
            formaCodigo(
                QStringLiteral("1007"), QStringLiteral("Não é permitido COMPETÊNCIA anterior a 1940.")));
    }

    void dueDateRecomputedBeforeTheAtmRule()
    {
        // Field 2 still shows a date from an earlier period.
        TDadosGPS d = guiaValida();
        d.vencimento = QStringLiteral("02/01/2007");
        QCOMPARE(ValidarDados(d, kHoje), QString());

        d = guiaValida(QStringLiteral("2100"), QStringLiteral("032024"));
        d.atm = Money();
        d.vencimento = QStringLiteral("20/12/2099");
        // 20/04/2024 is a Saturday.
        QCOMPARE(ValidarDados(d, kHoje),
            formaVencimento(QStringLiteral("19/04/2024"),
                QStringLiteral("O campo ATM / MULTA E JUROS deve ser preenchido.")));
    }

    void identifier_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<bool>("valido");
        QTest::newRow("cnpj") << kCnpj << TTipo::CNPJ << true;
        QTest::newRow("cnpj wrong digit") << "11222333000182" << TTipo::CNPJ << false;
        QTest::newRow("cnpj short") << "1122233300018" << TTipo::CNPJ << false;
        QTest::newRow("nit") << kNit << TTipo::NIT << true;
        QTest::newRow("nit wrong digit") << "12056412546" << TTipo::NIT << false;
        QTest::newRow("cei") << kCei << TTipo::CEI << true;
        QTest::newRow("cei wrong digit") << "112345678909" << TTipo::CEI << false;
        QTest::newRow("cnpj digits as nit") << kCnpj << TTipo::NIT << false;
        QTest::newRow("nit digits as cnpj") << kNit << TTipo::CNPJ << false;
        QTest::newRow("cpf kind") << "12345678909" << TTipo::CPF << false;
    }
    void identifier()
    {
        QFETCH(QString, numero);
        QFETCH(TTipo, tipo);
        QFETCH(bool, valido);
        TDadosGPS d = guiaValida();
        d.identificador = { numero, tipo };
        QCOMPARE(ValidarDados(d, kHoje), valido ? QString() : QStringLiteral("IDENTIFICADOR inválido"));
    }

    void valuesForTheCode_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("inss"); // "" for an empty field
        QTest::addColumn<QString>("outras");
        QTest::addColumn<QString>("mensagem"); // rule text, or "" to pass
        const QString d1 = QStringLiteral("Não informar o VALOR DO INSS.");
        const QString d2 = QStringLiteral("É obrigatório o VALOR DO INSS.");
        const QString d3 = QStringLiteral("Não informar o VALOR DE OUTRAS ENTIDADES.");
        const QString d4 = QStringLiteral("É obrigatório o VALOR DE OUTRAS ENTIDADES.");
        QTest::newRow("2119 with inss") << "2119"
                                        << "100,00"
                                        << "50,00" << d1;
        QTest::newRow("2119 inss showing zero") << "2119"
                                                << "0,00"
                                                << "50,00" << d1;
        QTest::newRow("2119 outras only") << "2119"
                                          << ""
                                          << "50,00"
                                          << "";
        QTest::newRow("2100 no inss") << "2100"
                                      << ""
                                      << "50,00" << d2;
        QTest::newRow("2100 both") << "2100"
                                   << "100,00"
                                   << "50,00"
                                   << "";
        QTest::newRow("2011 no inss") << "2011"
                                      << ""
                                      << "50,00"
                                      << "";
        QTest::newRow("2445 no inss") << "2445"
                                      << ""
                                      << "50,00"
                                      << "";
        QTest::newRow("2402 no inss") << "2402"
                                      << ""
                                      << "" << d2;
        QTest::newRow("2402 with outras") << "2402"
                                          << "100,00"
                                          << "50,00" << d3;
        QTest::newRow("2003 outras showing zero") << "2003"
                                                  << "100,00"
                                                  << "0,00" << d3;
        QTest::newRow("1007 with outras") << "1007"
                                          << "100,00"
                                          << "1,00" << d3;
        QTest::newRow("2917 no outras") << "2917"
                                        << ""
                                        << "" << d4;
        QTest::newRow("2143 no outras") << "2143"
                                        << ""
                                        << "" << d4;
        QTest::newRow("2216 outras only") << "2216"
                                          << ""
                                          << "50,00"
                                          << "";
    }
    void valuesForTheCode()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, inss);
        QFETCH(QString, outras);
        QFETCH(QString, mensagem);
        const QString periodo = PertenceAoGrupo(codigo, GrupoCodigos::CodigosFnde) ? QStringLiteral("122006")
                                                                                   : QStringLiteral("042024");
        TDadosGPS d = guiaValida(codigo, periodo);
        d.inssPreenchido = !inss.isEmpty();
        d.inss = inss.isEmpty() ? Money() : Money::parse(inss).value();
        d.outrasPreenchido = !outras.isEmpty();
        d.outras = outras.isEmpty() ? Money() : Money::parse(outras).value();
        QCOMPARE(ValidarDados(d, kHoje), mensagem.isEmpty() ? QString() : formaCodigo(codigo, mensagem));
    }

    void negativeAmountsRefused_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("inss") << "inss"
                              << "O VALOR DO INSS não pode ser negativo.";
        QTest::newRow("outras") << "outras"
                                << "O VALOR DE OUTRAS ENTIDADES não pode ser negativo.";
        QTest::newRow("atm") << "atm"
                             << "ATM / MULTA E JUROS não pode ser negativo.";
    }
    void negativeAmountsRefused()
    {
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        // Overdue, with the other amounts high enough for the minimum.
        TDadosGPS d = guiaValida(QStringLiteral("2100"), QStringLiteral("012024"));
        d.outras = reais("500,00");
        d.outrasPreenchido = true;
        QCOMPARE(ValidarDados(d, kHoje), QString());
        if (campo == QLatin1String("inss"))
            d.inss = reais("-1,00");
        else if (campo == QLatin1String("outras"))
            d.outras = reais("-0,01");
        else
            d.atm = reais("-12,34");
        QCOMPARE(ValidarDados(d, kHoje), mensagem);
    }

    void periodForTheCode_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("mensagem"); // rule text, or "" to pass
        const QString p13 = QStringLiteral("Não é permitido COMPETÊNCIA 13.");
        const auto antes = [](const char* limite) {
            return QStringLiteral("Não é permitido COMPETÊNCIA anterior a ") + QLatin1String(limite)
                + QLatin1Char('.');
        };
        const QString fnde = QStringLiteral("Não é permitido COMPETÊNCIA  a partir de 01/2007.");
        const QString trimestres = QStringLiteral("Só é permitido COMPETÊNCIAS 03, 06, 09 e 12.");
        // E1
        QTest::newRow("1007 13/2005") << "1007"
                                      << "132005" << p13;
        QTest::newRow("1406 13/2005") << "1406"
                                      << "132005" << p13;
        QTest::newRow("1007 12/1939") << "1007"
                                      << "121939" << antes("1940");
        QTest::newRow("1503 01/1940") << "1503"
                                      << "011940"
                                      << "";
        // E2
        QTest::newRow("2143 12/2006") << "2143"
                                      << "122006"
                                      << "";
        QTest::newRow("2143 01/2007") << "2143"
                                      << "012007" << fnde;
        QTest::newRow("2240 13/2006") << "2240"
                                      << "132006"
                                      << "";
        QTest::newRow("2240 05/2008") << "2240"
                                      << "052008" << fnde;
        QTest::newRow("2143 12/1965") << "2143"
                                      << "121965" << antes("1966");
        // E3
        QTest::newRow("1104 12/1997") << "1104"
                                      << "121997" << antes("1998");
        QTest::newRow("1457 03/1998") << "1457"
                                      << "031998"
                                      << "";
        QTest::newRow("1554 12/2005") << "1554"
                                      << "122005"
                                      << "";
        // E4 and E5
        QTest::newRow("1147 12/1999") << "1147"
                                      << "121999" << antes("2000");
        QTest::newRow("1147 03/2000") << "1147"
                                      << "032000"
                                      << "";
        QTest::newRow("1651 12/1997") << "1651"
                                      << "121997" << antes("1998");
        QTest::newRow("1651 03/1998") << "1651"
                                      << "031998"
                                      << "";
        // E6
        QTest::newRow("1120 13/2005") << "1120"
                                      << "132005" << p13;
        QTest::newRow("1120 12/1999") << "1120"
                                      << "121999" << antes("2000");
        QTest::newRow("1120 01/2000") << "1120"
                                      << "012000"
                                      << "";
        // E7 and E8
        QTest::newRow("1600 13/2005") << "1600"
                                      << "132005"
                                      << "";
        QTest::newRow("1600 12/1939") << "1600"
                                      << "121939" << antes("1940");
        QTest::newRow("1600 01/1940") << "1600"
                                      << "011940"
                                      << "";
        QTest::newRow("1708 12/1965") << "1708"
                                      << "121965" << antes("1966");
        QTest::newRow("1708 01/1966") << "1708"
                                      << "011966"
                                      << "";
        QTest::newRow("1708 13/2005") << "1708"
                                      << "132005"
                                      << "";
        // E9
        QTest::newRow("2003 12/1965 own bound") << "2003"
                                                << "121965" << antes("1997");
        QTest::newRow("2003 12/1996") << "2003"
                                      << "121996" << antes("1997");
        QTest::newRow("2003 01/1997") << "2003"
                                      << "011997"
                                      << "";
        // E10
        QTest::newRow("2437 13/2005") << "2437"
                                      << "132005" << p13;
        QTest::newRow("2445 12/1965") << "2445"
                                      << "121965" << antes("1966");
        QTest::newRow("2445 01/1966") << "2445"
                                      << "011966"
                                      << "";
        // E11
        QTest::newRow("2011 13/2005") << "2011"
                                      << "132005" << p13;
        QTest::newRow("2020 12/1996") << "2020"
                                      << "121996" << antes("1997");
        QTest::newRow("2020 01/1997") << "2020"
                                      << "011997"
                                      << "";
        // E12
        QTest::newRow("2127 13/2005") << "2127"
                                      << "132005" << p13;
        QTest::newRow("2127 03/2003") << "2127"
                                      << "032003" << antes("04/2003");
        QTest::newRow("2127 04/2003") << "2127"
                                      << "042003"
                                      << "";
        // E13
        QTest::newRow("1163 13/2007") << "1163"
                                      << "132007" << p13;
        QTest::newRow("1163 11/2006") << "1163"
                                      << "112006" << antes("12/2006");
        QTest::newRow("1473 12/2006") << "1473"
                                      << "122006"
                                      << "";
        QTest::newRow("1490 11/2006") << "1490"
                                      << "112006" << antes("12/2006");
        QTest::newRow("1180 01/2007") << "1180"
                                      << "012007" << trimestres;
        QTest::newRow("1180 03/2007") << "1180"
                                      << "032007"
                                      << "";
        QTest::newRow("1490 12/2006") << "1490"
                                      << "122006"
                                      << "";
        QTest::newRow("1163 01/2007 monthly") << "1163"
                                              << "012007"
                                              << "";
        // E14 and E15
        QTest::newRow("2500 13/2005") << "2500"
                                      << "132005" << p13;
        QTest::newRow("2500 12/1997") << "2500"
                                      << "121997" << antes("01/1998");
        QTest::newRow("2550 01/1998") << "2550"
                                      << "011998"
                                      << "";
        QTest::newRow("2852 13/2005") << "2852"
                                      << "132005" << p13;
        QTest::newRow("2852 12/1999") << "2852"
                                      << "121999" << antes("01/2000");
        QTest::newRow("2976 01/2000") << "2976"
                                      << "012000"
                                      << "";
        // E16
        QTest::newRow("2100 12/1965") << "2100"
                                      << "121965" << antes("1966");
        QTest::newRow("2100 01/1966") << "2100"
                                      << "011966"
                                      << "";
        QTest::newRow("2208 12/1961") << "2208"
                                      << "121961" << antes("1966");
        QTest::newRow("2100 13/2005") << "2100"
                                      << "132005"
                                      << "";
        QTest::newRow("2909 08/1960") << "2909"
                                      << "081960" << antes("1966");
    }
    void periodForTheCode()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, periodo);
        QFETCH(QString, mensagem);
        const TDadosGPS d = guiaValida(codigo, periodo);
        QCOMPARE(ValidarDados(d, kHoje), mensagem.isEmpty() ? QString() : formaCodigo(codigo, mensagem));
    }

    void minimumContribution_data()
    {
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("outras");
        QTest::addColumn<bool>("passa");
        QTest::newRow("28,99 in two fields") << "20,00"
                                             << "8,99" << false;
        QTest::newRow("29,00 in two fields") << "20,00"
                                             << "9,00" << true;
        QTest::newRow("28,99 inss") << "28,99"
                                    << "" << false;
        QTest::newRow("29,00 inss") << "29,00"
                                    << "" << true;
        QTest::newRow("four decimals short") << "28,9999"
                                             << "" << false;
    }
    void minimumContribution()
    {
        QFETCH(QString, inss);
        QFETCH(QString, outras);
        QFETCH(bool, passa);
        const QString minimo = QStringLiteral("O valor mínimo permitido para a contribuição é:\rR$ 29,00");
        TDadosGPS d = guiaValida();
        d.inss = Money::parse(inss).value();
        d.outrasPreenchido = !outras.isEmpty();
        d.outras = outras.isEmpty() ? Money() : Money::parse(outras).value();
        QCOMPARE(ValidarDados(d, kHoje), passa ? QString() : minimo);
    }

    void atmCountsTowardsTheMinimum()
    {
        TDadosGPS d = guiaValida(QStringLiteral("2100"), QStringLiteral("012024"));
        d.inss = reais("20,00");
        d.atm = reais("9,00");
        QCOMPARE(ValidarDados(d, kHoje), QString());
        d.atm = reais("8,99");
        QCOMPARE(ValidarDados(d, kHoje),
            QStringLiteral("O valor mínimo permitido para a contribuição é:\rR$ 29,00"));
    }

    void totalTheBarcodeCannotCarry_data()
    {
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("outras");
        QTest::addColumn<bool>("passa");
        QTest::newRow("largest inss") << "999.999.999,99"
                                      << "" << true;
        QTest::newRow("one billion") << "1.000.000.000,00"
                                     << "" << false;
        QTest::newRow("sum over the limit") << "999.999.999,99"
                                            << "0,01" << false;
        QTest::newRow("sum at the limit") << "999.999.999,00"
                                          << "0,99" << true;
        QTest::newRow("far over") << "12.345.678.901.234,00"
                                  << "" << false;
    }
    void totalTheBarcodeCannotCarry()
    {
        QFETCH(QString, inss);
        QFETCH(QString, outras);
        QFETCH(bool, passa);
        TDadosGPS d = guiaValida();
        d.inss = Money::parse(inss).value();
        d.outrasPreenchido = !outras.isEmpty();
        d.outras = outras.isEmpty() ? Money() : Money::parse(outras).value();
        const QString maximo = QStringLiteral("O valor máximo permitido para a guia é:\rR$ 999.999.999,99");
        QCOMPARE(ValidarDados(d, kHoje), passa ? QString() : maximo);
    }

    void atmAgainstTheDueDate_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<QString>("mensagem"); // rule text, or "" to pass
        const QString g1 = QStringLiteral("ATM / MULTA E JUROS não deve ser preenchido.");
        const QString g2 = QStringLiteral("O campo ATM / MULTA E JUROS deve ser preenchido.");
        // Code 2100, period 04/2024: due 20/05/2024.
        QTest::newRow("before, no atm") << QDate(2024, 5, 19) << ""
                                        << "";
        QTest::newRow("before, atm") << QDate(2024, 5, 19) << "1,00" << g1;
        QTest::newRow("due day, no atm") << QDate(2024, 5, 20) << ""
                                         << "";
        QTest::newRow("due day, atm") << QDate(2024, 5, 20) << "0,01" << g1;
        QTest::newRow("day after, no atm") << QDate(2024, 5, 21) << "" << g2;
        QTest::newRow("day after, atm") << QDate(2024, 5, 21) << "0,01"
                                        << "";
        QTest::newRow("long after, large atm") << QDate(2030, 1, 1) << "1.000,00"
                                               << "";
    }
    void atmAgainstTheDueDate()
    {
        QFETCH(QDate, hoje);
        QFETCH(QString, atm);
        QFETCH(QString, mensagem);
        TDadosGPS d = guiaValida();
        d.atm = atm.isEmpty() ? Money() : Money::parse(atm).value();
        const QString esperada
            = mensagem.isEmpty() ? QString() : formaVencimento(QStringLiteral("20/05/2024"), mensagem);
        QCOMPARE(ValidarDados(d, hoje), esperada);
    }

    // The fine is owed from the day after the date the bank calendar gives:
    // day 20 on a Saturday, or on the user's local holiday, is due the day
    // before, whatever field 2 showed.
    void atmAgainstTheMovedDueDate_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QDate>("feriadoLocal");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("mensagem");
        const QString g1 = QStringLiteral("ATM / MULTA E JUROS não deve ser preenchido.");
        const QString g2 = QStringLiteral("O campo ATM / MULTA E JUROS deve ser preenchido.");
        const QDate nenhum;
        // 20/06/2026 is a Saturday.
        QTest::newRow("due day, no atm") << "052026" << nenhum << QDate(2026, 6, 19) << ""
                                         << "19/06/2026"
                                         << "";
        QTest::newRow("due day, atm") << "052026" << nenhum << QDate(2026, 6, 19) << "1,00"
                                      << "19/06/2026" << g1;
        QTest::newRow("the Saturday, no atm") << "052026" << nenhum << QDate(2026, 6, 20) << ""
                                              << "19/06/2026" << g2;
        QTest::newRow("the Monday, atm") << "052026" << nenhum << QDate(2026, 6, 22) << "1,00"
                                         << "19/06/2026"
                                         << "";
        // 20/03/2026 is a Friday.
        QTest::newRow("a local holiday, no atm") << "022026" << QDate(2026, 3, 20) << QDate(2026, 3, 20) << ""
                                                 << "19/03/2026" << g2;
        QTest::newRow("no local holiday, no atm") << "022026" << nenhum << QDate(2026, 3, 20) << ""
                                                  << "20/03/2026"
                                                  << "";
    }
    void atmAgainstTheMovedDueDate()
    {
        QFETCH(QString, periodo);
        QFETCH(QDate, feriadoLocal);
        QFETCH(QDate, hoje);
        QFETCH(QString, atm);
        QFETCH(QString, vencimento);
        QFETCH(QString, mensagem);
        CalendarioBancario calendario;
        calendario.adicionarFeriadoLocal(feriadoLocal);
        TDadosGPS d = guiaValida(QStringLiteral("2100"), periodo);
        // What field 2 showed before the date followed the bank calendar.
        d.vencimento = QDate(periodo.mid(2).toInt(), periodo.left(2).toInt(), 20)
                           .addMonths(1)
                           .toString(QStringLiteral("dd/MM/yyyy"));
        d.atm = atm.isEmpty() ? Money() : Money::parse(atm).value();
        const ResultadoValidacao r = VerificarGuia(d, hoje, calendario);
        QCOMPARE(r.mensagem, mensagem.isEmpty() ? QString() : formaVencimento(vencimento, mensagem));
        QCOMPARE(r.competencia->vencimento, std::optional<QString>(vencimento));
    }

    void firstFailingRuleWins()
    {
        // Wrong identifier, inss for a code without it, and a bad period:
        // the identifier comes first, then the values, then the period.
        TDadosGPS d = guiaValida(QStringLiteral("2119"), QStringLiteral("121965"));
        d.inss = reais("10,00");
        d.inssPreenchido = true;
        d.identificador.texto = QStringLiteral("11222333000182");
        QCOMPARE(ValidarDados(d, kHoje), QStringLiteral("IDENTIFICADOR inválido"));
        d.identificador.texto = kCnpj;
        QCOMPARE(ValidarDados(d, kHoje),
            formaCodigo(QStringLiteral("2119"), QStringLiteral("Não informar o VALOR DO INSS.")));
        d.inss = Money();
        d.inssPreenchido = false;
        QCOMPARE(ValidarDados(d, kHoje),
            formaCodigo(
                QStringLiteral("2119"), QStringLiteral("Não é permitido COMPETÊNCIA anterior a 1966.")));
    }

    void everyListedCodeHasAPassingSlip()
    {
        for (const QString& item : ItensLista(ListaCodigos::Todos)) {
            const QString codigo = CodigoDoItem(item);
            QCOMPARE(ValidarDados(guiaValida(codigo, QStringLiteral("122006")), kHoje), QString());
        }
    }
};

QTEST_GUILESS_MAIN(TestValidacaoGuia)
#include "tst_validacaoguia.moc"
