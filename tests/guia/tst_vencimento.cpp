#include "core/Clipper.h"
#include "core/Clock.h"
#include "core/Competencia.h"
#include "guia/Vencimento.h"
#include "support/FixedClock.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QDate kHoje(2024, 5, 10);

const QString kTrimestral
    = QStringLiteral("O código de pagamento escolhido só é válido para pagamento trimestral "
                     "e apenas para as competências 03, 06, 09 e 12.");
const QString kMesInvalido = QStringLiteral("Mes inválido.");
const QString kCompetencia13 = QStringLiteral("Para competência 13,\ro ano deve ser posterior a 1992.");
const QString kAnterior1960 = QStringLiteral("Competência deve ser posterior a 08/1960.");
const QString kPosterior = QStringLiteral("Competência posterior a data atual.");

// The period field's own exit check, as the entry page's field runs it.
QString mensagemDoCampo(const QString& competencia)
{
    if (competencia.isEmpty())
        return {};
    return Competencia::VerificarCompetencia(competencia, Competencia::YearDigits::Four, true, Clock::today())
        .errorMessage;
}

std::optional<QString> texto(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

class TestVencimento : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::setInstance(new FixedClock(QDateTime(kHoje, QTime(9, 30)))); }
    void cleanup()
    {
        Clock::setInstance(nullptr);
        CalendarioBancario::definirAtual(CalendarioBancario());
    }

    void dueDate_data()
    {
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<std::optional<QString>>("vencimento");
        // Individual codes: the 15th of the next month, off the weekend.
        QTest::newRow("1007 01/2006") << "012006"
                                      << "1007" << texto("15/02/2006");
        QTest::newRow("1007 06/2007 sunday") << "062007"
                                             << "1007" << texto("16/07/2007");
        QTest::newRow("1007 08/2007 saturday") << "082007"
                                               << "1007" << texto("17/09/2007");
        QTest::newRow("1007 12/2006 next year") << "122006"
                                                << "1007" << texto("15/01/2007");
        QTest::newRow("1600 11/2008 after 2008") << "112008"
                                                 << "1600" << texto("15/12/2008");
        QTest::newRow("1104 06/2006 saturday") << "062006"
                                               << "1104" << texto("17/07/2006");
        // Company codes, day 2 before 2007.
        QTest::newRow("2100 09/2005 sunday") << "092005"
                                             << "2100" << texto("03/10/2005");
        QTest::newRow("2100 08/2006 saturday") << "082006"
                                               << "2100" << texto("04/09/2006");
        QTest::newRow("2100 12/2006 by period year") << "122006"
                                                     << "2100" << texto("02/01/2007");
        QTest::newRow("2208 03/2005 weekday") << "032005"
                                              << "2208" << texto("04/04/2005");
        // Day 10 from 01/2007 to 10/2008.
        QTest::newRow("2100 01/2007 saturday") << "012007"
                                               << "2100" << texto("12/02/2007");
        QTest::newRow("2100 01/2008 sunday") << "012008"
                                             << "2100" << texto("11/02/2008");
        QTest::newRow("2100 12/2007 into 2008") << "122007"
                                                << "2100" << texto("10/01/2008");
        QTest::newRow("2100 10/2008") << "102008"
                                      << "2100" << texto("10/11/2008");
        // Day 20 from 11/2008, back to the business day before.
        QTest::newRow("2100 11/2008 saturday, back to friday") << "112008"
                                                               << "2100" << texto("19/12/2008");
        QTest::newRow("2100 08/2009 sunday, back to friday") << "082009"
                                                             << "2100" << texto("18/09/2009");
        QTest::newRow("2100 12/2008 into 2009") << "122008"
                                                << "2100" << texto("20/01/2009");
        QTest::newRow("2100 01/2009") << "012009"
                                      << "2100" << texto("20/02/2009");
        // Period 13: 20 December of its year, back to the business day before.
        QTest::newRow("13/2007 company") << "132007"
                                         << "2100" << texto("20/12/2007");
        QTest::newRow("13/2007 individual") << "132007"
                                            << "1600" << texto("20/12/2007");
        QTest::newRow("13/2008 saturday, back to friday") << "132008"
                                                          << "2100" << texto("19/12/2008");
        // Nothing to compute: field 2 keeps its text.
        QTest::newRow("no period") << ""
                                   << "2100" << std::optional<QString>();
        QTest::newRow("no code") << "052006"
                                 << "" << std::optional<QString>();
        QTest::newRow("no code, period 13") << "132006"
                                            << "" << std::optional<QString>();
        // A year without a calendar date empties field 2 instead of leaving an old date.
        QTest::newRow("year 0") << "050000"
                                << "1007" << texto("");
    }
    void dueDate()
    {
        QFETCH(QString, competencia);
        QFETCH(QString, codigo);
        QFETCH(std::optional<QString>, vencimento);
        QCOMPARE(CalcularVencimento(competencia, codigo), vencimento);
    }

    // Each rule and each way a date moves, with the line that says why.
    void movedByTheBankCalendar_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("competencia");
        // A local holiday of one year, and one of every year (day and month).
        QTest::addColumn<QDate>("feriadoLocal");
        QTest::addColumn<QDate>("feriadoLocalAnual");
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<QString>("explicacao");
        const QDate nenhum;
        QTest::newRow("day 20 on a Saturday") << "2100"
                                              << "052026" << nenhum << nenhum << "19/06/2026"
                                              << "20/06/2026 é sábado: vencimento antecipado para 19/06/2026";
        QTest::newRow("the first day-20 period")
            << "2100"
            << "112008" << nenhum << nenhum << "19/12/2008"
            << "20/12/2008 é sábado: vencimento antecipado para 19/12/2008";
        QTest::newRow("20 November, a holiday from 2024")
            << "2100"
            << "102024" << nenhum << nenhum << "19/11/2024"
            << "20/11/2024 é feriado nacional (Dia Nacional de Zumbi e da Consciência Negra): vencimento "
               "antecipado para 19/11/2024";
        QTest::newRow("20 November 2020, not yet a holiday") << "2100"
                                                             << "102020" << nenhum << nenhum << "20/11/2020"
                                                             << "";
        QTest::newRow("15 November on a Friday, then the weekend")
            << "1007"
            << "102024" << nenhum << nenhum << "18/11/2024"
            << "15/11/2024 é feriado nacional (Proclamação da República): vencimento prorrogado para "
               "18/11/2024";
        QTest::newRow("month 13 on a Sunday, over the Saturday")
            << "2100"
            << "132009" << nenhum << nenhum << "18/12/2009"
            << "20/12/2009 é domingo: vencimento antecipado para 18/12/2009";
        QTest::newRow("month 13, individual code")
            << "1600"
            << "132009" << nenhum << nenhum << "18/12/2009"
            << "20/12/2009 é domingo: vencimento antecipado para 18/12/2009";
        QTest::newRow("a Sunday, then Carnival")
            << "1007"
            << "012015" << nenhum << nenhum << "18/02/2015"
            << "15/02/2015 é domingo, 16/02/2015 é Carnaval, 17/02/2015 é "
               "Carnaval: vencimento prorrogado para 18/02/2015";
        QTest::newRow("Corpus Christi")
            << "2100"
            << "052019" << nenhum << nenhum << "19/06/2019"
            << "20/06/2019 é Corpus Christi: vencimento antecipado para 19/06/2019";
        QTest::newRow("a Saturday in 2020") << "2100"
                                            << "052020" << nenhum << nenhum << "19/06/2020"
                                            << "20/06/2020 é sábado: vencimento antecipado para 19/06/2020";
        QTest::newRow("Easter Sunday, back over Good Friday")
            << "2100"
            << "032025" << nenhum << nenhum << "17/04/2025"
            << "20/04/2025 é domingo, 18/04/2025 é Sexta-feira da Paixão: vencimento antecipado para "
               "17/04/2025";
        QTest::newRow("day 2 on a holiday, before 2007")
            << "2100"
            << "102006" << nenhum << nenhum << "03/11/2006"
            << "02/11/2006 é feriado nacional (Finados): vencimento prorrogado para 03/11/2006";
        QTest::newRow("day 10 on a Saturday") << "2100"
                                              << "012007" << nenhum << nenhum << "12/02/2007"
                                              << "10/02/2007 é sábado: vencimento prorrogado para 12/02/2007";
        QTest::newRow("a local holiday on day 20")
            << "2100"
            << "022026" << QDate(2026, 3, 20) << nenhum << "19/03/2026"
            << "20/03/2026 é feriado local: vencimento antecipado para 19/03/2026";
        QTest::newRow("a local holiday of another year")
            << "2100"
            << "022025" << QDate(2026, 3, 20) << nenhum << "20/03/2025"
            << "";
        QTest::newRow("a yearly local holiday after a Sunday")
            << "1007"
            << "022026" << nenhum << QDate(2000, 3, 16) << "17/03/2026"
            << "15/03/2026 é domingo, 16/03/2026 é feriado local: vencimento prorrogado para 17/03/2026";
        QTest::newRow("a business day, unmoved") << "2100"
                                                 << "042026" << QDate(2026, 5, 19) << nenhum << "20/05/2026"
                                                 << "";
        QTest::newRow("the 15th, unmoved") << "1007"
                                           << "052026" << nenhum << nenhum << "15/06/2026"
                                           << "";
    }
    void movedByTheBankCalendar()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, competencia);
        QFETCH(QDate, feriadoLocal);
        QFETCH(QDate, feriadoLocalAnual);
        QFETCH(QString, vencimento);
        QFETCH(QString, explicacao);
        CalendarioBancario calendario;
        calendario.adicionarFeriadoLocal(feriadoLocal);
        if (feriadoLocalAnual.isValid())
            calendario.adicionarFeriadoLocalAnual(feriadoLocalAnual.day(), feriadoLocalAnual.month());

        const VencimentoCalculado calculado
            = VencimentoDaCompetencia(Val(competencia.left(2)), Val(competencia.mid(2)), codigo, calendario);
        QCOMPARE(calculado.data, QDate::fromString(vencimento, QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(calculado.explicacao, explicacao);
        QVERIFY(calendario.diaUtil(calculado.data));
        QCOMPARE(CalcularVencimento(competencia, codigo, calendario), std::optional<QString>(vencimento));
        // Leaving the period field gives field 2 and its line.
        const ResultadoSaidaCompetencia saida = SaidaCompetencia(competencia, QString(), codigo, calendario);
        QCOMPARE(saida.vencimento, std::optional<QString>(vencimento));
        QCOMPARE(saida.explicacaoVencimento, explicacao);
    }

    // The rules take the calendar the program set at start unless given one.
    void theCalendarInForceByDefault()
    {
        CalendarioBancario comFeriado;
        comFeriado.adicionarFeriadoLocalAnual(20, 3);
        QCOMPARE(CalcularVencimento(QStringLiteral("022026"), QStringLiteral("2100")), texto("20/03/2026"));
        CalendarioBancario::definirAtual(comFeriado);
        QCOMPARE(CalcularVencimento(QStringLiteral("022026"), QStringLiteral("2100")), texto("19/03/2026"));
        QCOMPARE(VencimentoEmpresa(2, 2026), QDate(2026, 3, 19));
        QCOMPARE(SaidaCompetencia(QStringLiteral("022026"), QString(), QStringLiteral("2100")).vencimento,
            texto("19/03/2026"));
        CalendarioBancario::definirAtual(CalendarioBancario());
        QCOMPARE(CalcularVencimento(QStringLiteral("022026"), QStringLiteral("2100")), texto("20/03/2026"));
    }

    void companyDueDateByPeriod()
    {
        QCOMPARE(VencimentoEmpresa(12, 2006), QDate(2007, 1, 2));
        QCOMPARE(VencimentoEmpresa(10, 2008), QDate(2008, 11, 10));
        QCOMPARE(VencimentoEmpresa(11, 2008), QDate(2008, 12, 19));
        QCOMPARE(VencimentoEmpresa(12, 2030), QDate(2031, 1, 20));
    }

    void quarterMonths()
    {
        QStringList trimestre;
        for (int m = 0; m <= 14; ++m) {
            const QString mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
            if (MesDeTrimestre(mes))
                trimestre << mes;
        }
        QCOMPARE(trimestre, QStringList({ "03", "06", "09", "12" }));
        QVERIFY(!MesDeTrimestre(QStringLiteral("3")));
    }

    void leavingThePeriod_data()
    {
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<std::optional<QString>>("vencimento");
        const std::optional<QString> mantem;
        QTest::newRow("due date") << "012006"
                                  << "1007"
                                  << "" << texto("15/02/2006");
        QTest::newRow("quarterly code, month 05") << "052006"
                                                  << "1104" << kTrimestral << mantem;
        QTest::newRow("quarterly code, month 06") << "062006"
                                                  << "1104"
                                                  << "" << texto("17/07/2006");
        QTest::newRow("quarterly 1651, month 13") << "132006"
                                                  << "1651" << kTrimestral << mantem;
        // 15/06/2006 is Corpus Christi.
        QTest::newRow("monthly code, month 05") << "052006"
                                                << "1007"
                                                << "" << texto("16/06/2006");
        QTest::newRow("future period accepted") << "062024"
                                                << "1007"
                                                << "" << texto("15/07/2024");
        QTest::newRow("future period 13 accepted") << "132024"
                                                   << "2100"
                                                   << "" << texto("20/12/2024");
        QTest::newRow("far future accepted") << "012031"
                                             << "2100"
                                             << "" << texto("20/02/2031");
        QTest::newRow("future, quarterly code") << "052025"
                                                << "1104" << kTrimestral << mantem;
        QTest::newRow("08/1960 accepted here") << "081960"
                                               << "1007"
                                               << "" << texto("15/09/1960");
        QTest::newRow("05/1950 accepted here") << "051950"
                                               << "1007"
                                               << "" << texto("15/06/1950");
        // The month rules the field skipped after its 1960 message.
        QTest::newRow("00/1950") << "001950"
                                 << "1007" << kMesInvalido << mantem;
        QTest::newRow("45/1950") << "451950"
                                 << "1007" << kMesInvalido << mantem;
        QTest::newRow("00/1960") << "001960"
                                 << "2100" << kMesInvalido << mantem;
        QTest::newRow("14/1900") << "141900"
                                 << "2100" << kMesInvalido << mantem;
        QTest::newRow("13/1950") << "131950"
                                 << "1600" << kCompetencia13 << mantem;
        QTest::newRow("13/0000") << "130000"
                                 << "1600" << kCompetencia13 << mantem;
        // The field's other messages pass through.
        QTest::newRow("13/1992") << "131992"
                                 << "2100" << kCompetencia13 << mantem;
        QTest::newRow("14/2005") << "142005"
                                 << "2100" << kMesInvalido << mantem;
        QTest::newRow("00/2005") << "002005"
                                 << "1104" << kMesInvalido << mantem;
        QTest::newRow("no code") << "052006"
                                 << ""
                                 << "" << mantem;
        QTest::newRow("empty period") << ""
                                      << "2100"
                                      << "" << mantem;
    }
    void leavingThePeriod()
    {
        QFETCH(QString, competencia);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        QFETCH(std::optional<QString>, vencimento);
        const ResultadoSaidaCompetencia r
            = SaidaCompetencia(competencia, mensagemDoCampo(competencia), codigo);
        QCOMPARE(r.mensagemErro, mensagem);
        QCOMPARE(r.vencimento, vencimento);
    }

    void fieldMessagesThatStopTheStep()
    {
        // A text the field could not read keeps its message.
        const QString invalida = QStringLiteral("Competência inválida.");
        const ResultadoSaidaCompetencia r
            = SaidaCompetencia(QStringLiteral("3"), invalida, QStringLiteral("2100"));
        QCOMPARE(r.mensagemErro, invalida);
        QCOMPARE(r.vencimento, std::optional<QString>());
        // Running the step again on its own result changes nothing.
        const ResultadoSaidaCompetencia again
            = SaidaCompetencia(QStringLiteral("451950"), kMesInvalido, QStringLiteral("1007"));
        QCOMPARE(again.mensagemErro, kMesInvalido);
    }

    // Before the month rules were applied after a cleared message, these
    // periods went through; nothing that passed then may be refused now
    // other than by a month rule.
    void everyPeriodThatPassedStillPasses()
    {
        const int anos[]
            = { 0, 1900, 1939, 1950, 1959, 1960, 1961, 1992, 1993, 2005, 2023, 2024, 2025, 9998 };
        const char* codigos[] = { "1007", "1104", "1600", "2100", "2127" };
        for (const char* codigo : codigos) {
            for (int ano : anos) {
                for (int mes = 0; mes <= 99; ++mes) {
                    const QString competencia = QStringLiteral("%1%2")
                                                    .arg(mes, 2, 10, QLatin1Char('0'))
                                                    .arg(ano, 4, 10, QLatin1Char('0'));
                    const QString doCampo = mensagemDoCampo(competencia);
                    const ResultadoSaidaCompetencia r
                        = SaidaCompetencia(competencia, doCampo, QString::fromLatin1(codigo));
                    const bool mesValido = mes >= 1 && mes <= 13 && !(mes == 13 && ano <= 1992);
                    const bool limpava
                        = doCampo.isEmpty() || doCampo == kPosterior || doCampo == kAnterior1960;
                    const QString onde = competencia + QLatin1Char(' ') + QLatin1String(codigo);
                    if (limpava && mesValido) {
                        QVERIFY2(r.mensagemErro.isEmpty() || r.mensagemErro == kTrimestral, qPrintable(onde));
                    } else {
                        QVERIFY2(!r.mensagemErro.isEmpty(), qPrintable(onde));
                        QVERIFY2(!r.vencimento, qPrintable(onde));
                    }
                }
            }
        }
    }

    void overdue_data()
    {
        QTest::addColumn<QString>("vencimento");
        QTest::addColumn<bool>("vencida");
        QTest::newRow("yesterday") << "09/05/2024" << true;
        QTest::newRow("today") << "10/05/2024" << false;
        QTest::newRow("tomorrow") << "11/05/2024" << false;
        QTest::newRow("last year") << "20/12/2023" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a date") << "31/02/2024" << false;
    }
    void overdue()
    {
        QFETCH(QString, vencimento);
        QFETCH(bool, vencida);
        QCOMPARE(GuiaVencida(vencimento), vencida);
        QCOMPARE(GuiaVencida(vencimento, kHoje), vencida);
    }

    void overdueFollowsTheClock()
    {
        const QString vencimento = QStringLiteral("15/06/2024");
        Clock::setInstance(new FixedClock(QDateTime(QDate(2024, 6, 15), QTime(23, 59))));
        QVERIFY(!GuiaVencida(vencimento));
        Clock::setInstance(new FixedClock(QDateTime(QDate(2024, 6, 16), QTime(0, 0))));
        QVERIFY(GuiaVencida(vencimento));
    }
};

QTEST_GUILESS_MAIN(TestVencimento)
#include "tst_vencimento.moc"
