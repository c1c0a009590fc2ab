// "emissor-gps lote": the slips of a CSV file as spreadsheets save it. Good,
// bad and odd lines give the right files and the right report; a folder or disk
// that refuses the files leaves nothing half-written.
#include "cli/ComandoLote.h"
#include "cli/Lote.h"
#include "guia/MultaJuros.h"
#include "slip/SlipPdf.h"

#include "support/DiscoCheio.h"
#include "support/FileContents.h"
#include "support/HeadlessProgram.h"
#include "support/PdfText.h"
#include "support/RegisterFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A Monday.
const QDate kHoje(2024, 6, 10);

const QString kNome = QStringLiteral("GPS 2100 05-2024 27182818000129");
// Every message of the command starts with whose it is.
const QString kPrefixo = programName() + QStringLiteral(" lote: ");

using Saida = ProgramRun;

QStringList arquivos(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether each phrase (separated by "|") is on the page, in both copies
// (an amount may show twice in each: its field and the total).
bool mostra(const QString& pdf, const QString& frases, int pagina = 1)
{
    const QList<PdfWord> palavras = PdfText::words(pdf, pagina);
    for (const QString& frase : frases.split(QLatin1Char('|'))) {
        if (PdfText::find(palavras, frase).size() < 2) {
            qWarning("\"%s\" is not twice on page %d of %s", qPrintable(frase), pagina, qPrintable(pdf));
            return false;
        }
    }
    return true;
}

// Good, bad and odd lines in UTF-8 with a byte-order mark and CR LF: the
// columns in another order and with accents, the optional ones absent, a
// contributor over two lines, three slips that would take one name.
const QByteArray kLoteUtf8 = "\xEF\xBB\xBF"
                             "Compet\xC3\xAAncia;C\xC3\xB3"
                             "digo;Identificador;INSS;Contribuinte\r\n"
                             "05/2024;2100;27182818000129;1.234,56;\"Padaria P\xC3\xA3o Quente\r\nRua das "
                             "Flores, 100\"\r\n"
                             "05/2024;2100;27.182.818/0001-29;100,00;OUTRA RAZ\xC3\x83O SOCIAL\r\n"
                             "05/2024;2119;11222333000181;50,00;X\r\n"
                             ";;;;\r\n"
                             "06/2024;2100;11222333000181;;Y\r\n"
                             "05/2024;2100;11222333000181;1234.56;Z\r\n"
                             "05/2024;2100;11222333000181;29,00;\r\n"
                             "05/2024;2100;27182818000129;29,00;\r\n";

// The same in Windows-1252 with LF, every column named, slips with and
// without barcode, overdue with its fine, an individual's code.
const QByteArray kLote1252 = "identificador;codigo;competencia;inss;outras;atm;contribuinte\n"
                             "11222333000181;2100;05/2024;1000,00;234,56;;\"Jos\xE9 da Silva ME\nAv. S\xE3o "
                             "Jo\xE3o, 5\"\n"
                             "11222333000181;2100;04/2024;100,00;;5,00;Atrasada\n"
                             "17320508077;1007;05/2024;100,00;;;Jo\xE3o\n"
                             "17320508077;1104;05/2024;100,00;;;Jo\xE3o\n";

} // namespace

class TestLote : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cadastro;

    Comandos::Contexto contexto() const
    {
        return { kHoje, m_cadastro, QStringLiteral("Emissor de GPS 1.2.3.4") };
    }

    Saida lote(const QStringList& argumentos) const
    {
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        s.status = ComandoLote::executar(argumentos, contexto(), console);
        return s;
    }

    static Saida gps(const QStringList& arguments) { return runHeadless(arguments); }

private slots:
    void initTestCase()
    {
        QVERIFY2(PdfText::available(), "poppler-utils are needed");
        QVERIFY(m_dir.isValid());
        m_cadastro = m_dir.filePath(QStringLiteral("GPSData.xml"));
        QVERIFY(writeFileContents(m_cadastro, kOneEntry));
    }

    void linhasBoasRuinsEEstranhas_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("esperados");
        QTest::addColumn<QStringList>("conteudos");
        QTest::addColumn<QString>("relato");
        QTest::addColumn<QString>("resumo");
        QTest::addColumn<int>("status");
        QTest::newRow("UTF-8 with BOM, CR LF")
            << kLoteUtf8 << QStringList { kNome + " (2).pdf", kNome + " (3).pdf", kNome + ".pdf" }
            << QStringList { "OUTRA RAZÃO SOCIAL|100,00", "Padaria Pão Quente|Rua das Flores, 100|29,00",
                   "Padaria Pão Quente|Rua das Flores, 100|1.234,56" }
            << kPrefixo + "linha 5: Para CÓDIGO DE PAGAMENTO = 2119\n    Não informar o VALOR DO INSS.\n"
                + kPrefixo + "linha 7: Para CÓDIGO DE PAGAMENTO = 2100\n    É obrigatório o VALOR DO INSS.\n"
                + kPrefixo + "linha 8: O VALOR DO INSS \"1234.56\" não está na forma 1.234,56 ou 1234,56.\n"
                + kPrefixo + "linha 9: O campo NOME OU RAZÂO SOCIAL deve ser preenchido.\n"
            << "3 guias geradas, 4 recusadas\n"
            << 1;
        QTest::newRow("Windows-1252, LF")
            << kLote1252
            << QStringList { "GPS 1007 05-2024 17320508077.pdf", "GPS 2100 04-2024 11222333000181.pdf",
                   "GPS 2100 05-2024 11222333000181.pdf" }
            << QStringList { "João|100,00", "Atrasada|100,00|5,00|105,00",
                   "José da Silva ME|Av. São João, 5|1.000,00|234,56" }
            << kPrefixo
                + "linha 6: O código de pagamento escolhido só é válido para pagamento trimestral e apenas "
                  "para as competências 03, 06, 09 e 12.\n"
            << "3 guias geradas, 1 recusada\n"
            << 1;
        // A file put together from a Windows-1252 one and a UTF-8 one: each
        // line keeps its own letters.
        QTest::newRow("Windows-1252 and UTF-8 lines mixed")
            << QByteArray("identificador;codigo;competencia;inss;contribuinte\n"
                          "11222333000181;2100;05/2024;100,00;JOS\xC9 DA SILVA\n"
                          "27182818000129;2100;05/2024;200,00;A\xC3\x87\xC3\x83O LTDA\n"
                          "17320508077;1007;05/2024;300,00;JOS\xC3\x89 DA SILVA\n"
                          "17320508077;1007;05/2024;400,00;S\xC3O PAULO\n")
            << QStringList { "GPS 1007 05-2024 17320508077 (2).pdf", "GPS 1007 05-2024 17320508077.pdf",
                   "GPS 2100 05-2024 11222333000181.pdf", kNome + ".pdf" }
            << QStringList { "SÃO PAULO|400,00", "JOSÉ DA SILVA|300,00", "JOSÉ DA SILVA|100,00",
                   "AÇÃO LTDA|200,00" }
            << QString() << "4 guias geradas, 0 recusadas\n"
            << 0;
        QTest::newRow("all good") << QByteArray(
            "identificador;codigo;competencia;inss\n27182818000129;2100;05/2024;29\n")
                                  << QStringList { kNome + ".pdf" } << QStringList { "Padaria Pão Quente" }
                                  << QString() << "1 guia gerada, 0 recusadas\n"
                                  << 0;
    }
    void linhasBoasRuinsEEstranhas()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, esperados);
        QFETCH(QStringList, conteudos);
        QFETCH(QString, relato);
        QFETCH(QString, resumo);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv, csv));
        const QString pasta = dir.filePath(QStringLiteral("guias"));
        QVERIFY(QDir().mkpath(pasta));

        const Saida s = lote({ arquivoCsv, QStringLiteral("--saida"), pasta });
        QCOMPARE(s.err, relato);
        QCOMPARE(s.out, resumo);
        QCOMPARE(s.status, status);
        QCOMPARE(arquivos(pasta), esperados);
        for (int i = 0; i < esperados.size(); ++i) {
            const QString pdf = QDir(pasta).filePath(esperados.at(i));
            QCOMPARE(PdfText::pageCount(pdf), 1);
            QVERIFY2(mostra(pdf, conteudos.at(i)), qPrintable(esperados.at(i)));
        }
    }

    // Every slip a page of one file, in the order of the lines.
    void umSoPdf()
    {
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv, kLoteUtf8));
        const QString pasta = dir.filePath(QStringLiteral("guias"));
        QVERIFY(QDir().mkpath(pasta));
        const Saida s = lote({ arquivoCsv, QStringLiteral("--saida"), pasta, QStringLiteral("--um-pdf"),
            QStringLiteral("junho.pdf") });
        QCOMPARE(s.out, QStringLiteral("3 guias geradas, 4 recusadas\n"));
        QCOMPARE(s.status, 1);
        QCOMPARE(arquivos(pasta), QStringList { QStringLiteral("junho.pdf") });
        const QString pdf = QDir(pasta).filePath(QStringLiteral("junho.pdf"));
        QCOMPARE(PdfText::pageCount(pdf), 3);
        QVERIFY(mostra(pdf, QStringLiteral("Rua das Flores, 100|1.234,56"), 1));
        QVERIFY(mostra(pdf, QStringLiteral("OUTRA RAZÃO SOCIAL|100,00"), 2));
        QVERIFY(mostra(pdf, QStringLiteral("Padaria Pão Quente|29,00"), 3));
        QCOMPARE(PdfText::info(pdf, QStringLiteral("Title")), QStringLiteral("GPS lote"));
    }

    // Field 10 worked out for the overdue lines whose atm column is empty
    // (21/05 to 12/06: 23 days, 7,59 %; 1 % for June); a filled column and
    // a slip not overdue stay as they are; a period of the old rules is refused.
    void campo10Calculado()
    {
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv,
            "identificador;codigo;competencia;inss;atm;contribuinte\n"
            "11222333000181;2100;04/2024;100,00;;Atrasada\n"
            "11222333000181;2100;03/2024;100,00;5,00;Com atm\n"
            "11222333000181;2100;05/2024;100,00;;Em dia\n"
            "11222333000181;2100;11/2008;100,00;;Antiga\n"));
        const QString pasta = dir.filePath(QStringLiteral("guias"));
        QVERIFY(QDir().mkpath(pasta));
        const Saida s = lote({ arquivoCsv, QStringLiteral("--saida"), pasta, QStringLiteral("--calcular-atm"),
            QStringLiteral("--pagamento"), QStringLiteral("12/06/2024") });
        QCOMPARE(s.err,
            kPrefixo + QStringLiteral("linha 5: ") + MultaJuros::mensagemRegimeAnterior + QLatin1Char('\n'));
        QCOMPARE(s.out, QStringLiteral("3 guias geradas, 1 recusada\n"));
        QCOMPARE(s.status, 1);
        const QDir guias(pasta);
        QVERIFY(mostra(guias.filePath(QStringLiteral("GPS 2100 04-2024 11222333000181.pdf")),
            QStringLiteral("Atrasada|8,59|108,59")));
        QVERIFY(mostra(guias.filePath(QStringLiteral("GPS 2100 03-2024 11222333000181.pdf")),
            QStringLiteral("Com atm|5,00|105,00")));
        const QString emDia = guias.filePath(QStringLiteral("GPS 2100 05-2024 11222333000181.pdf"));
        QVERIFY(mostra(emDia, QStringLiteral("Em dia|100,00")));
        QCOMPARE(PdfText::find(PdfText::words(emDia), QStringLiteral("8,59")).size(), 0);
    }

    // A folder that takes nothing: said once, before any line, and nothing
    // is left anywhere.
    void pastaQueNaoGrava_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("umPdf");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("soSemRoot");
        QTest::newRow("missing") << "falta" << QString() << "A pasta \"%1/falta\" não existe." << false;
        QTest::newRow("a file") << "bloqueio" << QString() << "\"%1/bloqueio\" não é uma pasta." << false;
        QTest::newRow("one PDF below a file")
            << "bloqueio"
            << "junho.pdf"
            << "Não foi possível gravar o arquivo \"%1/bloqueio/junho.pdf\": \"%1/bloqueio\" não é uma pasta."
            << false;
        QTest::newRow("read-only")
            << "so-leitura" << QString()
            << "Não é possível gravar na pasta \"%1/so-leitura\": não há permissão para gravar na pasta "
               "\"%1/so-leitura\"."
            << true;
    }
    void pastaQueNaoGrava()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, umPdf);
        QFETCH(QString, mensagem);
        QFETCH(bool, soSemRoot);
        if (soSemRoot && geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        QTemporaryDir dir;
        QVERIFY(writeFileContents(dir.filePath(QStringLiteral("lote.csv")), kLoteUtf8));
        QVERIFY(writeFileContents(dir.filePath(QStringLiteral("bloqueio")), "a file"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("so-leitura")));
        QFile::setPermissions(dir.filePath(QStringLiteral("so-leitura")), QFile::ReadOwner | QFile::ExeOwner);
        const QStringList antes = arquivos(dir.path());

        QStringList argumentos { dir.filePath(QStringLiteral("lote.csv")), QStringLiteral("--saida"),
            dir.filePath(pasta) };
        if (!umPdf.isEmpty())
            argumentos << QStringLiteral("--um-pdf") << umPdf;
        const Saida s = lote(argumentos);
        QFile::setPermissions(dir.filePath(QStringLiteral("so-leitura")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(s.err, kPrefixo + mensagem.arg(dir.path()) + QLatin1Char('\n'));
        QCOMPARE(s.out, QStringLiteral("0 guias geradas, 0 recusadas\n"));
        QCOMPARE(s.status, 1);
        QCOMPARE(arquivos(dir.path()), antes);
        QCOMPARE(arquivos(dir.filePath(QStringLiteral("so-leitura"))), QStringList());
    }

    // The disk fills up under the first file, while other files are still
    // being painted: the batch stops, says why, and leaves no part of a file.
    void discoCheio_data()
    {
        QTest::addColumn<QString>("umPdf");
        QTest::addColumn<int>("tarefas");
        QTest::newRow("a file a slip, one task") << QString() << 1;
        QTest::newRow("a file a slip, four tasks") << QString() << 4;
        QTest::newRow("one file") << QStringLiteral("junho.pdf") << 1;
    }
    void discoCheio()
    {
        QFETCH(QString, umPdf);
        QFETCH(int, tarefas);
        QTemporaryDir dir;
        QVERIFY(writeFileContents(dir.filePath(QStringLiteral("lote.csv")), kLote1252));
        const QString pasta = dir.filePath(QStringLiteral("guias"));
        QVERIFY(QDir().mkpath(pasta));
        QStringList argumentos { dir.filePath(QStringLiteral("lote.csv")), QStringLiteral("--saida"), pasta,
            QStringLiteral("--tarefas"), QString::number(tarefas) };
        if (!umPdf.isEmpty())
            argumentos << QStringLiteral("--um-pdf") << umPdf;
        Saida s;
        {
            const DiscoCheio disco(8 * 1024);
            s = lote(argumentos);
        }
        QCOMPARE(s.status, 1);
        QVERIFY2(
            s.err.contains(kPrefixo + QStringLiteral("Não foi possível gravar o arquivo \"%1/").arg(pasta)),
            qPrintable(s.err));
        // Lines read while the first file was failing may have been refused.
        QVERIFY2(s.out.startsWith(QStringLiteral("0 guias geradas, ")), qPrintable(s.out));
        QCOMPARE(arquivos(pasta), QStringList());
    }

    void cabecalhoQueNaoServe_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("empty file") << QByteArray() << "O arquivo \"%1\" está vazio.";
        QTest::newRow("unknown column")
            << QByteArray("identificador;codigo;competencia;inss;valor\n")
            << "O cabeçalho do arquivo tem a coluna desconhecida \"valor\"; as colunas são "
               "identificador;codigo;competencia;inss;outras;atm;contribuinte.";
        QTest::newRow("column twice") << QByteArray("identificador;codigo;competencia;inss;Código\n")
                                      << "O cabeçalho do arquivo repete a coluna \"codigo\".";
        QTest::newRow("no INSS column") << QByteArray("identificador;codigo;competencia\n")
                                        << "O cabeçalho do arquivo não tem a coluna \"inss\".";
        QTest::newRow("quote never closed")
            << QByteArray("identificador;codigo;competencia;inss\n\"27182818000129;2100;05/2024;100\n")
            << "linha 2: aspas sem fechamento";
        // Nothing from the file may act on the terminal.
        QTest::newRow("escape sequence in a column")
            << QByteArray("identificador;codigo;competencia;inss;\x1B[31mvalor\x07\xC2\x9B"
                          "2J\n")
            << "O cabeçalho do arquivo tem a coluna desconhecida \"\\x1B[31mvalor\\x07\\x9B2J\"; as colunas "
               "são identificador;codigo;competencia;inss;outras;atm;contribuinte.";
    }
    void cabecalhoQueNaoServe()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, mensagem);
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv, csv));
        const Saida s = lote({ arquivoCsv, QStringLiteral("--saida"), dir.path() });
        QCOMPARE(s.err,
            kPrefixo + (mensagem.contains(QLatin1String("%1")) ? mensagem.arg(arquivoCsv) : mensagem)
                + QLatin1Char('\n'));
        QCOMPARE(s.status, 1);
        QCOMPARE(arquivos(dir.path()), QStringList { QStringLiteral("lote.csv") });
    }

    void arquivoQueNaoSeLe()
    {
        QTemporaryDir dir;
        Saida s = lote({ dir.filePath(QStringLiteral("falta.csv")), QStringLiteral("--saida"), dir.path() });
        QCOMPARE(s.err,
            kPrefixo
                + QStringLiteral("O arquivo \"%1\" não existe.\n")
                      .arg(dir.filePath(QStringLiteral("falta.csv"))));
        QCOMPARE(s.status, 1);
        s = lote({ dir.path(), QStringLiteral("--saida"), dir.path() });
        QCOMPARE(
            s.err, kPrefixo + QStringLiteral("\"%1\" é uma pasta, não um arquivo CSV.\n").arg(dir.path()));
        QCOMPARE(s.status, 1);
        QCOMPARE(arquivos(dir.path()), QStringList());
    }

    void campoForaDasColunas()
    {
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv,
            "identificador;codigo;competencia;inss\n27182818000129;2100;05/2024;100;Rua A; 10\n"
            "27182818000129;2100;05/2024;100;;\n"));
        const Saida s = lote({ arquivoCsv, QStringLiteral("--saida"), dir.path() });
        QCOMPARE(s.err,
            kPrefixo
                + QStringLiteral(
                    "linha 2: o campo 5 (\"Rua A\") não está em nenhuma coluna do cabeçalho.\n"));
        QCOMPARE(s.out, QStringLiteral("1 guia gerada, 1 recusada\n"));
    }

    // What a line holds is quoted with its control characters shown, each
    // quoted value on its own line of the report.
    void controlesDaLinhaEscapados_data()
    {
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("relato");
        QTest::newRow("in a value the rules quote")
            << QByteArray("27182818000129;21\x1B[2J00;05/2024;100\n")
            << "linha 2: O CÓDIGO DE PAGAMENTO \"21\\x1B[2J00\" não existe.\n";
        QTest::newRow("in a field outside the columns")
            << QByteArray("27182818000129;2100;05/2024;100;\"Rua A\r\n\x1B]0;titulo\x07\"\n")
            << "linha 2: o campo 5 (\"Rua A\\x0D\\x0A\\x1B]0;titulo\\x07\") não está em nenhuma coluna do "
               "cabeçalho.\n";
    }
    void controlesDaLinhaEscapados()
    {
        QFETCH(QByteArray, linha);
        QFETCH(QString, relato);
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv, "identificador;codigo;competencia;inss\n" + linha));
        const Saida s = lote({ arquivoCsv, QStringLiteral("--saida"), dir.path() });
        QCOMPARE(s.err, kPrefixo + relato);
        QCOMPARE(s.out, QStringLiteral("0 guias geradas, 1 recusada\n"));
        QCOMPARE(s.status, 1);
    }

    // Neither the register nor the batch's own file becomes a PDF, by
    // whatever name the batch is given; a link named like a slip is left as
    // it is, and so is what it leads to.
    void nuncaSobreOCadastroOLoteOuUmLink_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("--um-pdf the register") << "register"
                                               << "esse é o cadastro de contribuintes.";
        QTest::newRow("--um-pdf the batch's file") << "input"
                                                   << "esse é o arquivo CSV do lote.";
        QTest::newRow("--um-pdf the batch's file, named otherwise") << "input in folder"
                                                                    << "esse é o arquivo CSV do lote.";
        QTest::newRow("a link named like a slip")
            << "link"
            << "já existe um link simbólico com esse nome; um link nunca é seguido nem substituído.";
    }
    void nuncaSobreOCadastroOLoteOuUmLink()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        const QByteArray csv = "identificador;codigo;competencia;inss\n27182818000129;2100;05/2024;29\n";
        QVERIFY(writeFileContents(arquivoCsv, csv));
        const QString precioso = dir.filePath(QStringLiteral("precioso.txt"));
        QVERIFY(writeFileContents(precioso, "não se perde"));
        const QByteArray cadastro = fileContents(m_cadastro);
        const QString pasta = dir.filePath(QStringLiteral("guias"));
        QVERIFY(QDir().mkpath(pasta));
        QStringList argumentos { arquivoCsv, QStringLiteral("--saida") };
        QString arquivo;
        if (alvo == "register") {
            argumentos << pasta << QStringLiteral("--um-pdf") << m_cadastro;
            arquivo = m_cadastro;
        } else if (alvo == "input") {
            argumentos << pasta << QStringLiteral("--um-pdf") << arquivoCsv;
            arquivo = arquivoCsv;
        } else if (alvo == "input in folder") {
            argumentos[0] = pasta + QStringLiteral("/../lote.csv");
            argumentos << dir.path() << QStringLiteral("--um-pdf") << QStringLiteral("lote.csv");
            arquivo = arquivoCsv;
        } else {
            arquivo = QDir(pasta).filePath(kNome + QStringLiteral(".pdf"));
            QVERIFY(QFile::link(precioso, arquivo));
            argumentos << pasta;
        }
        const Saida s = lote(argumentos);
        const QString mensagem
            = QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(arquivo) + motivo;
        QCOMPARE(s.err, kPrefixo + mensagem + QLatin1Char('\n'));
        QCOMPARE(s.out, QStringLiteral("0 guias geradas, 0 recusadas\n"));
        QCOMPARE(s.status, 1);
        QCOMPARE(fileContents(m_cadastro), cadastro);
        QCOMPARE(fileContents(arquivoCsv), csv);
        QCOMPARE(fileContents(precioso), QByteArray("não se perde"));
        QCOMPARE(QFileInfo(arquivo).isSymLink(), alvo == "link");
        QCOMPARE(
            arquivos(pasta), alvo == "link" ? QStringList { kNome + QStringLiteral(".pdf") } : QStringList());
    }

    // The files do not depend on how many are painted at once.
    // The user's local holidays move the due date of every line, and a bad
    // line of their file is said once, first.
    void feriadosLocais()
    {
        QTemporaryDir dir;
        const QString feriados = dir.filePath(QStringLiteral("feriados.txt"));
        QVERIFY(writeFileContents(feriados, "# Curitiba\n20/03\nsexta\n"));
        Comandos::Contexto c = contexto();
        // 20/03/2026, a Friday: day 20 of period 02/2026.
        c.hoje = QDate(2026, 3, 20);
        c.feriados = FeriadosLocais::lerArquivo(feriados);
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv,
            "identificador;codigo;competencia;inss;atm\n"
            "27182818000129;2100;02/2026;100,00;\n"
            "27182818000129;2100;02/2026;100,00;5,00\n"));
        const QString pasta = dir.filePath(QStringLiteral("guias"));
        QVERIFY(QDir().mkpath(pasta));
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        s.status = ComandoLote::executar({ arquivoCsv, QStringLiteral("--saida"), pasta }, c, console);
        QCOMPARE(s.err,
            kPrefixo
                + QStringLiteral(
                    "O arquivo de feriados locais \"%1\" tem linhas que não são datas; elas foram "
                    "ignoradas:\nlinha 3: \"sexta\"\nEscreva uma data por linha: DD/MM/AAAA para "
                    "um só ano ou DD/MM para todos os anos.\n")
                      .arg(feriados)
                + kPrefixo
                + QStringLiteral(
                    "linha 2: Para o VENCIMENTO = 19/03/2026\n    O campo ATM / MULTA E JUROS deve "
                    "ser preenchido.\n"));
        QCOMPARE(s.out, QStringLiteral("1 guia gerada, 1 recusada\n"));
        const QString pdf = QDir(pasta).filePath(QStringLiteral("GPS 2100 02-2026 27182818000129.pdf"));
        QCOMPARE(arquivos(pasta), QStringList { QFileInfo(pdf).fileName() });
        QVERIFY(mostra(pdf, QStringLiteral("19/03/2026|5,00|105,00")));
    }

    void mesmosArquivosComUmaOuQuatroTarefas()
    {
        QTemporaryDir dir;
        QByteArray csv = "identificador;codigo;competencia;inss;contribuinte\n";
        for (int i = 0; i < 24; ++i)
            csv += (i % 2 ? "11222333000181" : "27182818000129") + QByteArray(";2100;05/2024;")
                + QByteArray::number(100 + i) + ",00;EMPRESA\n";
        QVERIFY(writeFileContents(dir.filePath(QStringLiteral("lote.csv")), csv));
        for (const char* tarefas : { "1", "4" }) {
            const QString pasta = dir.filePath(QString::fromLatin1(tarefas));
            QVERIFY(QDir().mkpath(pasta));
            const Saida s = lote({ dir.filePath(QStringLiteral("lote.csv")), QStringLiteral("--saida"), pasta,
                QStringLiteral("--tarefas"), QString::fromLatin1(tarefas) });
            QCOMPARE(s.out, QStringLiteral("24 guias geradas, 0 recusadas\n"));
            QCOMPARE(s.err, QString());
            QCOMPARE(s.status, 0);
        }
        const QStringList um = arquivos(dir.filePath(QStringLiteral("1")));
        QCOMPARE(um.size(), 24);
        QCOMPARE(arquivos(dir.filePath(QStringLiteral("4"))), um);
        // Each name's number follows the order of the lines.
        QVERIFY(mostra(
            dir.filePath(QStringLiteral("4/GPS 2100 05-2024 27182818000129.pdf")), QStringLiteral("100,00")));
        QVERIFY(mostra(dir.filePath(QStringLiteral("4/GPS 2100 05-2024 27182818000129 (2).pdf")),
            QStringLiteral("102,00")));
        QVERIFY(mostra(dir.filePath(QStringLiteral("4/GPS 2100 05-2024 27182818000129 (12).pdf")),
            QStringLiteral("122,00")));
        for (const QString& nome : um) {
            const QString diferencas
                = PdfText::differences(PdfText::words(dir.filePath(QStringLiteral("1/") + nome)),
                    PdfText::words(dir.filePath(QStringLiteral("4/") + nome)), 0.001);
            QVERIFY2(diferencas.isEmpty(), qPrintable(nome + ": " + diferencas));
        }
    }

    void errosDeUso_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("erro");
        QTest::newRow("no file") << QStringList { "--saida", "x" } << "Falta o ARQUIVO.csv";
        QTest::newRow("no output") << QStringList { "a.csv" } << "Falta --saida PASTA";
        QTest::newRow("two files") << QStringList { "a.csv", "b.csv", "--saida", "x" }
                                   << "Argumento inesperado: b.csv";
        QTest::newRow("two files, one with an escape sequence") << QStringList { "a.csv", "\x1B[2Jb.csv",
            "--saida", "x" } << "Argumento inesperado: \\x1B[2Jb.csv";
        QTest::newRow("tasks not a number") << QStringList { "a.csv", "--saida", "x", "--tarefas", "muitas" }
                                            << "--tarefas pede um número a partir de 1: muitas";
        QTest::newRow("unknown option")
            << QStringList { "a.csv", "--pasta", "x" } << "Opção desconhecida: --pasta";
        QTest::newRow("payment day without working field 10 out") << QStringList { "a.csv", "--saida", "x",
            "--pagamento", "12/06/2024" } << "--pagamento só vale com --calcular-atm";
    }
    void errosDeUso()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, erro);
        const Saida s = lote(argumentos);
        QCOMPARE(s.status, 2);
        QVERIFY2(s.err.startsWith(kPrefixo + erro + QStringLiteral("\n\nUso: %1 lote").arg(programName())),
            qPrintable(s.err));
        QCOMPARE(s.out, QString());
    }

    void nomesNumerados()
    {
        QCOMPARE(Lote::nomeNumerado(QStringLiteral("GPS a.pdf"), 1), QStringLiteral("GPS a.pdf"));
        QCOMPARE(Lote::nomeNumerado(QStringLiteral("GPS a.pdf"), 2), QStringLiteral("GPS a (2).pdf"));
        QCOMPARE(Lote::nomeNumerado(QStringLiteral("GPS a.pdf"), 12), QStringLiteral("GPS a (12).pdf"));
    }

    // The program itself, from a script: the summary on standard output,
    // nothing else, no display, no printer.
    void oPrograma()
    {
        QTemporaryDir dir;
        const QString periodo = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
        const QString arquivoCsv = dir.filePath(QStringLiteral("lote.csv"));
        QVERIFY(writeFileContents(arquivoCsv,
            "identificador;codigo;competencia;inss;contribuinte\r\n27182818000129;2100;" + periodo.toUtf8()
                + ";1.234,56;EMPRESA\r\n11222333000181;2100;" + periodo.toUtf8() + ";50,00;OUTRA\r\n"));
        Saida s = gps({ QStringLiteral("lote"), arquivoCsv, QStringLiteral("--saida"), dir.path() });
        QCOMPARE(s.err, QString());
        QCOMPARE(s.out, QStringLiteral("2 guias geradas, 0 recusadas\n"));
        QCOMPARE(s.status, 0);
        QCOMPARE(arquivos(dir.path()).size(), 3);

        s = gps({ QStringLiteral("lote"), arquivoCsv });
        QCOMPARE(s.status, 2);
        s = gps({ QStringLiteral("lote"), QStringLiteral("--help") });
        QCOMPARE(s.status, 0);
        QVERIFY(
            s.out.contains(QStringLiteral("identificador;codigo;competencia;inss;outras;atm;contribuinte")));
    }
};

QTEST_MAIN(TestLote)
#include "tst_lote.moc"
