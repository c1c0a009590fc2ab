// "emissor-gps guia": one slip from the command line. A refused slip gets the
// very message the entry page gives for the same fields typed there; a written
// one is the page the window saves; the register is only read. The real
// executable runs without a display or a printer.
#include "cadastro/RegisterFile.h"
#include "cli/ComandoGuia.h"
#include "core/Clock.h"
#include "gui/components/DataSource.h"
#include "gui/components/TCompetenciaEdit.h"
#include "gui/components/TDBMemo.h"
#include "gui/components/TMoneyEdit.h"
#include "gui/platform/Notices.h"
#include "gui/shell/TEntryPage.h"
#include "guia/GeracaoGuia.h"
#include "guia/MultaJuros.h"
#include "guia/RegrasCampos.h"
#include "support/FakeDataSet.h"
#include "support/FixedClock.h"

#include "support/FileContents.h"
#include "support/HeadlessProgram.h"
#include "support/PdfText.h"
#include "support/RegisterFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A Monday.
const QDate kHoje(2024, 6, 10);
const QString kCnpj = QStringLiteral("27182818000129");
// Valid, and not in the register.
const QString kOutroCnpj = QStringLiteral("11222333000181");
const QString kNit = QStringLiteral("17320508077");
const QString kTextoCadastro = QStringLiteral("Padaria Pão Quente\r\nRua das Flores, 100");
// Every message of the command starts with whose it is.
const QString kPrefixo = programName() + QStringLiteral(" guia: ");

using Saida = ProgramRun;

// One slip's fields as a user gives them, to the command or to the page.
struct Campos
{
    QString contribuinte;
    QString codigo;
    QString competencia;
    QString identificador;
    QString inss;
    QString outras;
    QString atm;

    QStringList argumentos(const QString& pdf) const
    {
        QStringList a { QStringLiteral("--pdf"), pdf };
        const auto opcao = [&](const char* nome, const QString& valor) {
            if (!valor.isEmpty())
                a << QStringLiteral("--") + QString::fromLatin1(nome) << valor;
        };
        opcao("contribuinte", contribuinte);
        opcao("codigo", codigo);
        opcao("competencia", competencia);
        opcao("identificador", identificador);
        opcao("inss", inss);
        opcao("outras", outras);
        opcao("atm", atm);
        return a;
    }
};

// The entry page with a new contributor, the fields typed as a user types
// them, then generated as the window's Gerar does: the notice it leaves last.
QString mensagemDaPagina(const Campos& c)
{
    FakeDataSet dataSet({ "ID_ESTAB", "CS_CODPAG", "TX_DADOSCONTRIB", "TP_MAT" });
    DataSource source;
    source.setDataSet(&dataSet);
    TEntryPage page;
    page.setDataSource(&source);
    page.CarregarCodigosPagamento();
    dataSet.setState(DataSet::State::Insert);
    // Choosing the code clears the slip and gives the identifier its kind.
    dataSet.store("CS_CODPAG", c.codigo);
    dataSet.store("ID_ESTAB", c.identificador);
    // A contributor of the register comes with its text.
    const QString texto = !c.contribuinte.isEmpty() ? c.contribuinte
        : c.identificador == kCnpj                  ? kTextoCadastro
                                                    : QString();
    dataSet.store("TX_DADOSCONTRIB", TextoContribuinte::paraArmazenar(TextoContribuinte::paraEditor(texto)));
    page.show();
    page.activateWindow();
    if (!QTest::qWaitForWindowActive(&page))
        return QStringLiteral("<the page did not show>");
    const auto digitar = [&](QWidget* campo, const QString& valor) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, valor);
        QTest::keyClick(campo, Qt::Key_Tab);
    };
    digitar(page.edt4(), QString(c.competencia).remove(QLatin1Char('/')));
    digitar(page.edt6(), c.inss);
    digitar(page.edt9(), c.outras);
    page.refresh(true, kHoje);
    if (!page.pnlJuros()->isHidden())
        digitar(page.edt10(), c.atm);

    Notices::clearShown();
    const GeracaoGuia geracao = GeracaoGuia::gerar(page.dados(), kHoje);
    if (page.mostrarValidacao(geracao.validacao) && !geracao.gerada())
        MostrarAviso(geracao.mensagem);
    return Notices::shown().isEmpty() ? QString() : Notices::shown().last();
}

QString comoNoTerminal(QString texto)
{
    return texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Campos)

class TestComandoGuia : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cadastro;

    // No holidays file beside the register: the national calendar.
    Comandos::Contexto contexto() const
    {
        return { kHoje, m_cadastro, QStringLiteral("Emissor de GPS 1.2.3.4"),
            FeriadosLocais::lerArquivo(m_dir.filePath(FeriadosLocais::nomeArquivo)) };
    }

    Saida executar(const QStringList& argumentos) const
    {
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        s.status = ComandoGuia::executar(argumentos, contexto(), console);
        return s;
    }

    static Saida gps(const QStringList& arguments) { return runHeadless(arguments); }

    QString novoArquivo(const QString& nome) const { return m_dir.filePath(nome); }

    // The command on another register (and the user's table beside it) and another day.
    static Saida executarEm(const QString& cadastro, const QDate& hoje, const QStringList& argumentos)
    {
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        s.status
            = ComandoGuia::executar(argumentos, { hoje, cadastro, QStringLiteral("gps 1.2.3.4") }, console);
        return s;
    }
    // A register of its own in a folder of its own, for the user's table beside it.
    struct OutroCadastro
    {
        QTemporaryDir dir;
        QString arquivo = dir.filePath(QStringLiteral("GPSData.xml"));
        bool criado = writeFileContents(arquivo, kOneEntry);
    };

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cadastro = m_dir.filePath(QStringLiteral("GPSData.xml"));
        QFile f(m_cadastro);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOneEntry);
    }

    void init()
    {
        Notices::setTestMode(true);
        Clock::setInstance(new FixedClock(QDateTime(kHoje, QTime(9, 0))));
    }
    void cleanup()
    {
        Notices::setTestMode(false);
        Clock::setInstance(nullptr);
    }

    // Each slip the entry page refuses is refused here with the page's
    // message, line breaks as new lines, and nothing is written.
    void recusadaComAMensagemDaPagina_data()
    {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("mensagem");
        const Campos boa { QString(), QStringLiteral("2100"), QStringLiteral("05/2024"), kCnpj,
            QStringLiteral("1.234,56"), QString(), QString() };
        const auto com = [&](const std::function<void(Campos&)>& mudar) {
            Campos c = boa;
            mudar(c);
            return c;
        };
        QTest::newRow("nothing") << Campos {} << "Os campos de 1 a 10 devem ser preenchidos.";
        QTest::newRow("not in the register, no text") << com([](Campos& c) { c.identificador = kOutroCnpj; })
                                                      << "O campo NOME OU RAZÂO SOCIAL deve ser preenchido.";
        QTest::newRow("no code") << com([](Campos& c) { c.codigo.clear(); })
                                 << "O campo CÓDIGO DE PAGAMENTO deve ser preenchido.";
        QTest::newRow("no period") << com([](Campos& c) { c.competencia.clear(); })
                                   << "O campo COMPETÊNCIA deve ser preenchido.";
        QTest::newRow("no identifier") << com([](Campos& c) {
            c.identificador.clear();
            c.contribuinte = QStringLiteral("EMPRESA");
        }) << "O campo IDENTIFICADOR deve ser preenchido.";
        QTest::newRow("wrong check digit") << com([](Campos& c) {
            c.identificador = QStringLiteral("27182818000128");
            c.contribuinte = QStringLiteral("EMPRESA");
        }) << "IDENTIFICADOR inválido";
        QTest::newRow("a NIT for a company code") << com([](Campos& c) {
            c.identificador = kNit;
            c.contribuinte = QStringLiteral("JOSE");
        }) << "IDENTIFICADOR inválido";
        QTest::newRow("month 14") << com([](Campos& c) { c.competencia = QStringLiteral("14/2024"); })
                                  << "Mes inválido.";
        QTest::newRow("13 before 1993") << com([](Campos& c) { c.competencia = QStringLiteral("13/1990"); })
                                        << "Para competência 13,\no ano deve ser posterior a 1992.";
        QTest::newRow("quarterly code, May")
            << com([](Campos& c) {
                   c.codigo = QStringLiteral("1104");
                   c.identificador = kNit;
                   c.contribuinte = QStringLiteral("JOSE");
               })
            << "O código de pagamento escolhido só é válido para pagamento trimestral e apenas para as "
               "competências 03, 06, 09 e 12.";
        QTest::newRow("INSS on an other-entities code")
            << com([](Campos& c) { c.codigo = QStringLiteral("2119"); })
            << "Para CÓDIGO DE PAGAMENTO = 2119\nNão informar o VALOR "
               "DO INSS.";
        QTest::newRow("no INSS") << com([](Campos& c) {
            c.inss.clear();
            c.outras = QStringLiteral("100,00");
        }) << "Para CÓDIGO DE PAGAMENTO = 2100\nÉ obrigatório o VALOR DO INSS.";
        QTest::newRow("zero INSS is none")
            << com([](Campos& c) { c.inss = QStringLiteral("0,00"); })
            << "Para CÓDIGO DE PAGAMENTO = 2100\nÉ obrigatório o VALOR DO INSS.";
        QTest::newRow("other entities on 2003") << com([](Campos& c) {
            c.codigo = QStringLiteral("2003");
            c.outras = QStringLiteral("10,00");
        }) << "Para CÓDIGO DE PAGAMENTO = 2003\nNão informar o VALOR DE OUTRAS ENTIDADES.";
        QTest::newRow("before 1966")
            << com([](Campos& c) { c.competencia = QStringLiteral("12/1965"); })
            << "Para CÓDIGO DE PAGAMENTO = 2100\nNão é permitido COMPETÊNCIA anterior a "
               "1966.";
        QTest::newRow("below the minimum") << com([](Campos& c) { c.inss = QStringLiteral("28,99"); })
                                           << "O valor mínimo permitido para a contribuição é:\nR$ 29,00";
        QTest::newRow("overdue without ATM")
            << com([](Campos& c) { c.competencia = QStringLiteral("04/2024"); })
            << "Para o VENCIMENTO = 20/05/2024\nO campo ATM / MULTA E JUROS deve ser preenchido.";
    }
    void recusadaComAMensagemDaPagina()
    {
        QFETCH(Campos, campos);
        QFETCH(QString, mensagem);
        const QString pdf = novoArquivo(QStringLiteral("recusada.pdf"));
        const Saida s = executar(campos.argumentos(pdf));
        QCOMPARE(s.err, kPrefixo + mensagem + QLatin1Char('\n'));
        QCOMPARE(s.status, 1);
        QCOMPARE(s.out, QString());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(comoNoTerminal(mensagemDaPagina(campos)), mensagem);
    }

    // What the page never lets through its fields: refused with a message
    // of its own, or (an ATM amount on a slip not yet due, which the page
    // clears) by the rule the page would apply.
    void recusadaAntesDasRegras_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("mensagem");
        const QStringList base { "--codigo", "2100", "--competencia", "05/2024", "--identificador", kCnpj };
        QTest::newRow("point as decimal separator")
            << base + QStringList { "--inss", "1234.56" }
            << "O VALOR DO INSS \"1234.56\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("negative") << base + QStringList { "--inss", "-50,00" }
                                  << "O VALOR DO INSS \"-50,00\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("three decimals")
            << base + QStringList { "--inss", "50,001" }
            << "O VALOR DO INSS \"50,001\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("broken groups")
            << base + QStringList { "--inss", "1.23,00" }
            << "O VALOR DO INSS \"1.23,00\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("too many digits")
            << base + QStringList { "--inss", "1234567890" }
            << "O VALOR DO INSS \"1234567890\" tem mais de 9 algarismos antes da "
               "vírgula.";
        QTest::newRow("other entities")
            << base + QStringList { "--inss", "100", "--outras", "abc" }
            << "O VALOR DE OUTRAS ENTIDADES \"abc\" não está na forma 1.234,56 ou "
               "1234,56.";
        QTest::newRow("unknown code") << QStringList { "--codigo", "9999", "--competencia", "05/2024",
            "--identificador", kCnpj, "--inss", "100,00" }
                                      << "O CÓDIGO DE PAGAMENTO \"9999\" não existe.";
        QTest::newRow("ATM before the due date")
            << base + QStringList { "--inss", "100,00", "--atm", "5,00" }
            << "Para o VENCIMENTO = 20/06/2024\nATM / MULTA E JUROS não deve ser preenchido.";
        QTest::newRow("text too long")
            << base + QStringList { "--inss", "100", "--contribuinte", QString(201, QLatin1Char('A')) }
            << "O campo NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE passa de 200 "
               "caracteres.";
        QTest::newRow("a line break counts two")
            << base
                + QStringList { "--inss", "100", "--contribuinte",
                      QString(100, QLatin1Char('A')) + QLatin1Char('\n') + QString(99, QLatin1Char('B')) }
            << "O campo NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE passa de 200 caracteres.";
        QTest::newRow("a character the register cannot hold")
            << base + QStringList { "--inss", "100", "--contribuinte", QStringLiteral("EMPRESA → FILIAL") }
            << "O campo NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE tem um caractere que a GPS não aceita: "
               "\"→\".";
    }
    void recusadaAntesDasRegras()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, mensagem);
        const QString pdf = novoArquivo(QStringLiteral("antes.pdf"));
        const Saida s = executar(QStringList { QStringLiteral("--pdf"), pdf } + argumentos);
        QCOMPARE(s.err, kPrefixo + mensagem + QLatin1Char('\n'));
        QCOMPARE(s.status, 1);
        QVERIFY(!QFile::exists(pdf));
    }

    // Written silently; field 1 from the register, which stays untouched.
    void gravadaComOTextoDoCadastro()
    {
        const QString pdf = novoArquivo(QStringLiteral("guia.pdf"));
        const QByteArray cadastroAntes = conteudo(m_cadastro);
        const QDateTime alteradoAntes = QFileInfo(m_cadastro).lastModified();
        const Saida s = executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024",
            "--identificador", "27.182.818/0001-29", "--inss", "1.234,56" });
        QCOMPARE(s.err, QString());
        QCOMPARE(s.out, QString());
        QCOMPARE(s.status, 0);
        const QList<PdfWord> palavras = PdfText::words(pdf);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("Padaria Pão Quente")).size(), 2);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("Rua das Flores, 100")).size(), 2);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("20/06/2024")).size(), 2);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("01292024057-0")).size(), 2);
        QCOMPARE(PdfText::info(pdf, QStringLiteral("Title")),
            QStringLiteral("GPS 2100 05/2024 27.182.818/0001-29"));
        QCOMPARE(PdfText::info(pdf, QStringLiteral("Creator")), QStringLiteral("Emissor de GPS 1.2.3.4"));
        QCOMPARE(conteudo(m_cadastro), cadastroAntes);
        QCOMPARE(QFileInfo(m_cadastro).lastModified(), alteradoAntes);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({ QStringLiteral("GPSData.xml"), QStringLiteral("guia.pdf") }));
        QFile::remove(pdf);
    }

    void contribuinteDadoValeMaisQueOCadastro()
    {
        const QString pdf = novoArquivo(QStringLiteral("dado.pdf"));
        const Saida s
            = executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024", "--identificador",
                kCnpj, "--inss", "100", "--contribuinte", "OUTRA RAZÃO SOCIAL\nOUTRO ENDEREÇO" });
        QCOMPARE(s.status, 0);
        const QList<PdfWord> palavras = PdfText::words(pdf);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("OUTRO ENDEREÇO")).size(), 2);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("Padaria")).size(), 0);
        QFile::remove(pdf);
    }

    void verboseMostraVencimentoTotalELinha()
    {
        const QString pdf = novoArquivo(QStringLiteral("verbose.pdf"));
        Saida s = executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024", "--identificador",
            kCnpj, "--inss", "1234,56", "--verbose" });
        QCOMPARE(s.status, 0);
        QCOMPARE(s.out,
            QStringLiteral(
                "Vencimento: 20/06/2024\nTotal: 1.234,56\nLinha digitável: 85800000012-7 34560270210-0 "
                "02718281800-6 01292024057-0\n"));
        s = executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024", "--identificador", kCnpj,
            "--inss", "1000", "--outras", "234,56", "--verbose" });
        QCOMPARE(s.status, 0);
        QCOMPARE(s.out,
            QStringLiteral(
                "Vencimento: 20/06/2024\nTotal: 1.234,56\nLinha digitável: nenhuma (a guia não leva "
                "código de barras)\n"));
        QFile::remove(pdf);
    }

    // Field 10 worked out, with the user's table beside the register: the
    // worked examples to the centavo, on the slip and in the breakdown.
    void multaEJurosCalculados_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<QString>("inss");
        QTest::addColumn<QString>("pagamento");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<QString>("total");
        QTest::newRow("capped fine, three SELIC months, paid today") << QDate(2025, 5, 6) << "12/2024"
                                                                     << "1.000,00" << QString() << "240,10"
                                                                     << "1.240,10";
        QTest::newRow("next month, the fine cut") << QDate(2025, 1, 21) << "12/2024"
                                                  << "333,33"
                                                  << "03/02/2025"
                                                  << "18,72"
                                                  << "352,05";
        // Due on Friday 19/06/2026 (Saturday the 20th moved back): the count
        // starts on Monday 22/06.
        QTest::newRow("counted from the monday, same month") << QDate(2026, 6, 22) << "05/2026"
                                                             << "100,00"
                                                             << "29/06/2026"
                                                             << "2,64"
                                                             << "102,64";
        QTest::newRow("months from the user's table") << QDate(2026, 6, 15) << "12/2025"
                                                      << "1.000,00" << QString() << "253,70"
                                                      << "1.253,70";
    }
    void multaEJurosCalculados()
    {
        QFETCH(QDate, hoje);
        QFETCH(QString, competencia);
        QFETCH(QString, inss);
        QFETCH(QString, pagamento);
        const OutroCadastro outro;
        QVERIFY(outro.criado);
        const QTemporaryDir& dir = outro.dir;
        const QString& cadastro = outro.arquivo;
        QVERIFY(writeFileContents(dir.filePath(QStringLiteral("selic.csv")),
            "mes;taxa\n01/2026;1,16\n02/2026;1,00\n03/2026;1,21\n04/2026;1,09\n05/2026;1,07\n"));
        const QString pdf = dir.filePath(QStringLiteral("guia.pdf"));
        QStringList argumentos { "--pdf", pdf, "--codigo", "2100", "--competencia", competencia,
            "--identificador", kCnpj, "--inss", inss, "--calcular-atm", "--verbose" };
        if (!pagamento.isEmpty())
            argumentos << "--pagamento" << pagamento;

        const Saida s = executarEm(cadastro, hoje, argumentos);
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        QFETCH(QString, atm);
        QFETCH(QString, total);
        QVERIFY2(s.out.contains(QStringLiteral("\nMulta e juros: R$ %1\n").arg(atm)), qPrintable(s.out));
        QVERIFY2(s.out.contains(QStringLiteral("\nTotal: %1\n").arg(total)), qPrintable(s.out));
        const QList<PdfWord> palavras = PdfText::words(pdf);
        QCOMPARE(PdfText::find(palavras, atm).size(), 2);
        QCOMPARE(PdfText::find(palavras, total).size(), 2);
    }

    void breakdownOfTheWorkedExample()
    {
        const OutroCadastro outro;
        QVERIFY(outro.criado);
        const QTemporaryDir& dir = outro.dir;
        const QString& cadastro = outro.arquivo;
        const Saida s = executarEm(cadastro, QDate(2025, 5, 6),
            { "--pdf", dir.filePath(QStringLiteral("g.pdf")), "--codigo", "2100", "--competencia", "12/2024",
                "--identificador", kCnpj, "--inss", "1.000,00", "--calcular-atm", "--verbose" });
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.startsWith(
                     QStringLiteral("Base (INSS + outras entidades): R$ 1.000,00\n"
                                    "Pagamento: 06/05/2025\n"
                                    "Multa: 106 dias × 0,33 % = 34,98 %, limitada a 20,00 % → R$ 200,00\n"
                                    "Juros: SELIC de 02/2025 a 04/2025 + 1 % = 4,01 % → R$ 40,10\n"
                                    "Multa e juros: R$ 240,10\n"
                                    "Vencimento: 20/01/2025\n"
                                    "Total: 1.240,10\n")),
            qPrintable(s.out));
    }

    // Refused with the reason, nothing written.
    void multaEJurosRecusados_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("erro");
        QTest::newRow("months missing from the table")
            << QDate(2026, 6, 15) << QStringList { "--competencia", "12/2025" }
            << kPrefixo
                + QStringLiteral("Faltam na tabela as taxas SELIC de 02/2026 a 05/2026.\n"
                                 "Atualize a tabela com \"%1 taxas --atualizar\" ou importe as taxas com "
                                 "\"%1 taxas --importar ARQUIVO\".\n")
                      .arg(programName());
        QTest::newRow("period 11/2008") << QDate(2025, 5, 6) << QStringList { "--competencia", "11/2008" }
                                        << kPrefixo + MultaJuros::mensagemRegimeAnterior + "\n";
        QTest::newRow("a payment day past")
            << QDate(2025, 5, 6) << QStringList { "--competencia", "12/2024", "--pagamento", "05/05/2025" }
            << kPrefixo + "A data de pagamento 05/05/2025 já passou: informe hoje ou uma data futura.\n";
    }
    void multaEJurosRecusados()
    {
        QFETCH(QDate, hoje);
        QFETCH(QStringList, argumentos);
        const OutroCadastro outro;
        QVERIFY(outro.criado);
        const QTemporaryDir& dir = outro.dir;
        const QString& cadastro = outro.arquivo;
        const QString pdf = dir.filePath(QStringLiteral("guia.pdf"));
        const Saida s = executarEm(cadastro, hoje,
            QStringList { "--pdf", pdf, "--codigo", "2100", "--identificador", kCnpj, "--inss", "1.000,00",
                "--calcular-atm" }
                + argumentos);
        QTEST(s.err, "erro");
        QCOMPARE(s.status, 1);
        QVERIFY(!QFile::exists(pdf));
    }

    // An amount given still wins; a slip not overdue gets none.
    void nadaACalcular_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<QString>("total");
        QTest::newRow("--atm given") << QStringList { "--competencia", "12/2024", "--atm", "5,00" } << "5,00"
                                     << "1.005,00";
        QTest::newRow("not overdue") << QStringList { "--competencia", "04/2025" } << QString() << "1.000,00";
    }
    void nadaACalcular()
    {
        QFETCH(QStringList, argumentos);
        const OutroCadastro outro;
        QVERIFY(outro.criado);
        const QTemporaryDir& dir = outro.dir;
        const QString& cadastro = outro.arquivo;
        const QString pdf = dir.filePath(QStringLiteral("guia.pdf"));
        const Saida s = executarEm(cadastro, QDate(2025, 5, 6),
            QStringList { "--pdf", pdf, "--codigo", "2100", "--identificador", kCnpj, "--inss", "1.000,00",
                "--calcular-atm", "--verbose" }
                + argumentos);
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        QVERIFY(s.out.startsWith(
            QStringLiteral("Multa e juros: nenhum, a guia não está vencida ou o campo 10 foi informado.\n")));
        QFETCH(QString, atm);
        QFETCH(QString, total);
        const QList<PdfWord> palavras = PdfText::words(pdf);
        if (!atm.isEmpty())
            QCOMPARE(PdfText::find(palavras, atm).size(), 2);
        // Without field 10 the INSS amount is the total too.
        QCOMPARE(PdfText::find(palavras, total).size(), atm.isEmpty() ? 4 : 2);
    }

    // A file that cannot be written is told as a refusal is, after whose
    // message it is, and nothing is left.
    void naoGravadaDizPorque()
    {
        const QString bloqueio = novoArquivo(QStringLiteral("bloqueio"));
        QFile f(bloqueio);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString pdf = bloqueio + QStringLiteral("/guia.pdf");
        const Saida s = executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024",
            "--identificador", kCnpj, "--inss", "100", "--contribuinte", "X" });
        QCOMPARE(s.status, 1);
        QCOMPARE(s.err,
            kPrefixo
                + QStringLiteral("Não foi possível gravar o arquivo \"%1\": \"%2\" não é uma pasta.\n")
                      .arg(pdf, bloqueio));
        QCOMPARE(s.out, QString());
        QFile::remove(bloqueio);
    }

    // On a fixed today: the date the banks give, the line that says why,
    // and the fine owed from the day after it.
    void vencimentoEmDiaUtil_data()
    {
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QString>("feriados");
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<QString>("atm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("saida");
        QTest::addColumn<QString>("erro");
        const QString sabado = QStringLiteral("Vencimento: 19/06/2026\n"
                                              "20/06/2026 é sábado: vencimento antecipado para 19/06/2026\n");
        const QString aviso = kPrefixo
            + QStringLiteral("O arquivo de feriados locais \"/dados/feriados.txt\" tem "
                             "linhas que não são datas; elas foram ignoradas:\n"
                             "linha 2: \"31/02\"\n"
                             "Escreva uma data por linha: DD/MM/AAAA para um só ano ou DD/MM "
                             "para todos os anos.\n");
        QTest::newRow("due on the Friday, on the Friday")
            << QDate(2026, 6, 19) << QString() << "05/2026" << QString() << 0 << sabado << QString();
        QTest::newRow("due on the Friday, on the Saturday")
            << QDate(2026, 6, 20) << QString() << "05/2026" << QString() << 1 << QString()
            << kPrefixo
                + QStringLiteral(
                    "Para o VENCIMENTO = 19/06/2026\nO campo ATM / MULTA E JUROS deve ser preenchido.\n");
        QTest::newRow("due on the Friday, on the Saturday, with the fine")
            << QDate(2026, 6, 20) << QString() << "05/2026"
            << "10,00" << 0 << sabado << QString();
        QTest::newRow("a local holiday, a bad line")
            << QDate(2026, 3, 20) << "20/03/2026\n31/02\n"
            << "02/2026"
            << "10,00" << 0
            << "Vencimento: 19/03/2026\n20/03/2026 é feriado local: vencimento antecipado para 19/03/2026\n"
            << aviso;
        QTest::newRow("a business day")
            << QDate(2026, 5, 20) << QString() << "04/2026" << QString() << 0 << "Vencimento: 20/05/2026\n"
            << QString();
    }
    void vencimentoEmDiaUtil()
    {
        QFETCH(QDate, hoje);
        QFETCH(QString, feriados);
        QFETCH(QString, competencia);
        QFETCH(QString, atm);
        QFETCH(int, status);
        QFETCH(QString, saida);
        QFETCH(QString, erro);
        Comandos::Contexto c = contexto();
        c.hoje = hoje;
        c.feriados = FeriadosLocais::ler(feriados);
        c.feriados.arquivo = QStringLiteral("/dados/feriados.txt");
        const QString pdf = novoArquivo(QStringLiteral("vencimento.pdf"));
        QStringList argumentos { "--pdf", pdf, "--codigo", "2100", "--competencia", competencia,
            "--identificador", kCnpj, "--inss", "1234,56", "--verbose" };
        if (!atm.isEmpty())
            argumentos << "--atm" << atm;
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        s.status = ComandoGuia::executar(argumentos, c, console);
        QCOMPARE(s.err, erro);
        QCOMPARE(s.status, status);
        QVERIFY2(s.out.startsWith(saida), qPrintable(s.out));
        QCOMPARE(s.out.contains(QStringLiteral("Total: ")), status == 0);
        if (status == 0) {
            const QString vencimento = saida.mid(12, 10);
            QCOMPARE(PdfText::find(PdfText::words(pdf), vencimento).size(), 2);
        }
        QCOMPARE(QFile::exists(pdf), status == 0);
        QFile::remove(pdf);
    }

    void cadastroDanificado()
    {
        QTemporaryDir dir;
        const QString danificado = dir.filePath(QStringLiteral("GPSData.xml"));
        QFile f(danificado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<DATAPACKET Version=\"2.0\"><ROWDATA><ROW ID_ESTAB=");
        f.close();
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        const QString pdf = dir.filePath(QStringLiteral("guia.pdf"));
        s.status = ComandoGuia::executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024",
                                             "--identificador", kCnpj, "--inss", "100" },
            { kHoje, danificado, QStringLiteral("Emissor de GPS") }, console);
        QCOMPARE(s.status, 1);
        QCOMPARE(s.err, kPrefixo + RegisterFile::mensagemDanificado + QLatin1Char('\n'));
        QVERIFY(!QFile::exists(pdf));
        // With the text given, the register is not needed.
        s = Saida();
        s.status
            = ComandoGuia::executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024",
                                        "--identificador", kCnpj, "--inss", "100", "--contribuinte", "X" },
                { kHoje, danificado, QStringLiteral("Emissor de GPS") }, console);
        QCOMPARE(s.status, 0);
    }

    // The register is only read: a slip never takes its place, by whatever
    // name the register is reached, and the next start still finds every
    // contributor.
    void nuncaSobreOCadastro_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("its name") << "name";
        QTest::newRow("another spelling") << "spelling";
        QTest::newRow("a hard link to it") << "hard link";
    }
    void nuncaSobreOCadastro()
    {
        QFETCH(QString, como);
        QString pdf = m_cadastro;
        if (como == "spelling") {
            pdf = m_dir.path() + QStringLiteral("/./GPSData.xml");
        } else if (como == "hard link") {
            pdf = novoArquivo(QStringLiteral("GPSData.pdf"));
            QVERIFY(
                ::link(QFile::encodeName(m_cadastro).constData(), QFile::encodeName(pdf).constData()) == 0);
        }
        const QByteArray antes = conteudo(m_cadastro);
        const Saida s = executar({ "--pdf", pdf, "--codigo", "2100", "--competencia", "05/2024",
            "--identificador", kCnpj, "--inss", "100" });
        QCOMPARE(s.err,
            kPrefixo
                + QStringLiteral(
                    "Não foi possível gravar o arquivo \"%1\": esse é o cadastro de contribuintes.\n")
                      .arg(pdf));
        QCOMPARE(s.status, 1);
        QCOMPARE(conteudo(m_cadastro), antes);
        QList<RegisterEntry> entradas;
        QString erro;
        QCOMPARE(RegisterFile::readEntries(m_cadastro, &entradas, &erro), RegisterFile::LoadResult::Loaded);
        QCOMPARE(entradas.size(), 1);
        if (como == "hard link")
            QVERIFY(QFile::remove(pdf));
    }

    // The program run as root with "--pdf" naming a device: refused, the
    // device still there. Device nodes of the test's own stand for the
    // system's.
    void nuncaSobreUmDispositivo_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("the device") << false;
        QTest::newRow("a link to it") << true;
    }
    void nuncaSobreUmDispositivo()
    {
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString no = dir.filePath(QStringLiteral("full"));
        if (::mknod(QFile::encodeName(no).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("cannot make a device node here (not root, or a nodev file system)");
        const QString pdf = link ? dir.filePath(QStringLiteral("guia.pdf")) : no;
        if (link)
            QVERIFY(QFile::link(no, pdf));
        const Saida s = gps({ "guia", "--pdf", pdf, "--codigo", "2100", "--competencia",
            QDate::currentDate().toString(QStringLiteral("MM/yyyy")), "--identificador", kCnpj, "--inss",
            "100", "--contribuinte", "EMPRESA LTDA" });
        QCOMPARE(s.status, 1);
        QCOMPARE(s.err,
            kPrefixo
                + QStringLiteral("Não foi possível gravar o arquivo \"%1\": já existe %2 com esse nome; %3\n")
                      .arg(pdf, link ? QStringLiteral("um link simbólico") : QStringLiteral("um dispositivo"),
                          link ? QStringLiteral("um link nunca é seguido nem substituído.")
                               : QStringLiteral("só um arquivo comum é substituído.")));
        QVERIFY(QFileInfo(no).exists() && !QFileInfo(no).isFile());
        QCOMPARE(QFileInfo(pdf).isSymLink(), link);
    }

    void errosDeUso_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("erro");
        QTest::newRow("no file") << QStringList { "--codigo", "2100" } << "Falta --pdf ARQUIVO";
        QTest::newRow("empty file") << QStringList { "--pdf", "" } << "Falta --pdf ARQUIVO";
        QTest::newRow("unknown option")
            << QStringList { "--pdf", "x.pdf", "--valor", "1" } << "Opção desconhecida: --valor";
        QTest::newRow("a value too many")
            << QStringList { "--pdf", "x.pdf", "2100" } << "Argumento inesperado: 2100";
        QTest::newRow("value missing")
            << QStringList { "--pdf", "x.pdf", "--inss" } << "Falta o valor de --inss";
        QTest::newRow("payment day without working field 10 out") << QStringList { "--pdf", "x.pdf",
            "--pagamento", "10/06/2024" } << "--pagamento só vale com --calcular-atm";
        QTest::newRow("payment day that is no date") << QStringList { "--pdf", "x.pdf", "--calcular-atm",
            "--pagamento", "31/06/2024" } << "--pagamento pede uma data DD/MM/AAAA: 31/06/2024";
    }
    void errosDeUso()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, erro);
        const Saida s = executar(argumentos);
        QCOMPARE(s.status, 2);
        QVERIFY2(
            s.err.startsWith(kPrefixo + erro + QStringLiteral("\n\nUso: %1 guia --pdf").arg(programName())),
            qPrintable(s.err));
        QCOMPARE(s.out, QString());
        QVERIFY(!QFile::exists(QStringLiteral("x.pdf")));
    }

    void ajuda()
    {
        const Saida s = executar({ "--help" });
        QCOMPARE(s.status, 0);
        QVERIFY(s.out.startsWith(ComandoGuia::uso()));
        QVERIFY(s.out.contains(QDir::toNativeSeparators(m_cadastro)));
        QVERIFY(s.out.contains(QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("feriados.txt")))));
        for (const char* opcao : { "--pdf", "--codigo", "--competencia", "--identificador", "--inss",
                 "--outras", "--atm", "--contribuinte", "--verbose", "--calcular-atm", "--pagamento" })
            QVERIFY2(s.out.contains(QLatin1String(opcao)), opcao);
        QCOMPARE(s.err, QString());
    }

    // The installed program, from a terminal with no display, no printer
    // and today's date: written silently, refused on standard error.
    void oProgramaSemTela()
    {
        const QDate hoje = QDate::currentDate();
        // The current month is never overdue.
        const QString periodo = hoje.toString(QStringLiteral("MM/yyyy"));
        const QString pdf = novoArquivo(QStringLiteral("programa.pdf"));
        Saida s = gps({ "guia", "--pdf", pdf, "--codigo", "2100", "--competencia", periodo, "--identificador",
            kCnpj, "--inss", "1234,56", "--contribuinte", "EMPRESA LTDA" });
        QCOMPARE(s.err, QString());
        QCOMPARE(s.out, QString());
        QCOMPARE(s.status, 0);
        QCOMPARE(PdfText::pageCount(pdf), 1);
        QCOMPARE(
            PdfText::info(pdf, QStringLiteral("Creator")), QStringLiteral("Emissor de GPS " GPS_VERSION));

        const QString recusada = novoArquivo(QStringLiteral("programa-recusada.pdf"));
        s = gps({ "guia", "--pdf", recusada, "--codigo", "2119", "--competencia", periodo, "--identificador",
            kCnpj, "--inss", "100", "--contribuinte", "EMPRESA LTDA" });
        QCOMPARE(s.status, 1);
        QCOMPARE(s.err,
            kPrefixo + QStringLiteral("Para CÓDIGO DE PAGAMENTO = 2119\nNão informar o VALOR DO INSS.\n"));
        QVERIFY(!QFile::exists(recusada));

        // Values that Qt would take for its own options stay the slip's.
        const QString qt = novoArquivo(QStringLiteral("programa-qt.pdf"));
        s = gps({ "guia", "--pdf", qt, "--codigo", "2100", "--competencia", periodo, "--identificador", kCnpj,
            "--contribuinte", "-platform", "--inss", "1234,56" });
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        QCOMPARE(PdfText::find(PdfText::words(qt), QStringLiteral("-platform")).size(), 2);
        QFile::remove(qt);

        s = gps({ "guia", "--codigo", "2100" });
        QCOMPARE(s.status, 2);
        QVERIFY(s.err.startsWith(kPrefixo + QStringLiteral("Falta --pdf ARQUIVO\n")));

        s = gps({ "guia", "--help" });
        QCOMPARE(s.status, 0);
        QVERIFY(s.out.startsWith(QStringLiteral("Uso: %1 guia ").arg(programName())));
        QFile::remove(pdf);
    }
};

QTEST_MAIN(TestComandoGuia)
#include "tst_comandoguia.moc"
