// "emissor-gps taxas": the SELIC table told, updated from a server the test starts
// on 127.0.0.1, and imported from a file; nothing changes when the rates do
// not all pass. The real program reads the user's table beside itself.
#include "cadastro/AtualizacaoSelic.h"
#include "cli/ComandoTaxas.h"

#include "support/FileContents.h"
#include "support/HeadlessProgram.h"
#include "support/LocalHttpServer.h"
#include "support/SelicFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Saida = ProgramRun;

} // namespace

class TestComandoTaxas : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;

    QString selic() const { return m_dir->filePath(QStringLiteral("selic.csv")); }

    Saida taxas(const QStringList& argumentos) const
    {
        Saida s;
        const Console console([&](const QString& t) { s.out += t; }, [&](const QString& t) { s.err += t; });
        const Comandos::Contexto contexto { SelicFixture::kHoje,
            m_dir->filePath(QStringLiteral("GPSData.xml")), QStringLiteral("gps 1.2.3.4") };
        s.status = ComandoTaxas::executar(argumentos, contexto, console);
        return s;
    }

private slots:
    void initTestCase()
    {
        for (const char* nome :
            { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            qunsetenv(nome);
    }
    void init() { m_dir = new QTemporaryDir; }
    void cleanup()
    {
        qunsetenv(AtualizacaoSelic::kVariavelEndereco);
        delete m_dir;
    }

    void told()
    {
        QVERIFY(writeFileContents(selic(), "mes;taxa\n01/2026;1,16\n"));
        const Saida s = taxas({});
        QCOMPARE(s.status, 0);
        QCOMPARE(s.err, QString());
        QCOMPARE(s.out,
            QStringLiteral("Taxas SELIC de 01/2009 a 01/2026; a última, de 01/2026, é 1,16 %.\n"
                           "  01/2009 a 12/2025: tabela do programa\n"
                           "  01/2026: tabela do usuário\n"
                           "Tabela do usuário: %1\n")
                .arg(QDir::toNativeSeparators(selic())));
    }

    void updated()
    {
        LocalHttpServer servidor(SelicFixture::boa);
        QVERIFY(servidor.start());
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());
        const Saida s = taxas({ QStringLiteral("--atualizar") });
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.startsWith(
                     QStringLiteral("Tabela de taxas atualizada pelo Banco Central: 209 meses, de 01/2009 a "
                                    "05/2026. 06/2026 ainda não terminou e ficou de fora.\n"
                                    "Taxas SELIC de 01/2009 a 05/2026; a última, de 05/2026, é 1,07 %.\n"
                                    "  01/2009 a 05/2026: tabela do usuário\n")),
            qPrintable(s.out));
        const QString gravada = QString::fromUtf8(fileContents(selic()));
        QVERIFY2(gravada.contains(QStringLiteral("# - ") + AtualizacaoSelic::fonte()), qPrintable(gravada));
        QCOMPARE(servidor.requests().size(), 2);
    }

    // A refused reply or file leaves the user's table exactly as it was.
    void nothingChanges_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("a refusal") << QStringList { "--atualizar" } << QByteArray()
                                   << "O Banco Central recusou o pedido (HTTP 400). Nada foi alterado.\n";
        QTest::newRow("a file with a bad line")
            << QStringList { "--importar" } << QByteArray("data;valor\n01/02/2026;1,00\n01/03/2026;8,21\n")
            << "O arquivo \"%1\" não foi importado: Linha 3: a taxa \"8,21\" não é um percentual acima de 0 "
               "e até 5, "
               "com até duas casas decimais. Nada foi alterado.\n";
        QTest::newRow("no such file")
            << QStringList { "--importar" } << QByteArray() << "O arquivo \"%1\" não existe.\n";
    }
    void nothingChanges()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, erro);
        const QByteArray antes = "# minhas\nmes;taxa\n01/2026;1,16\n";
        QVERIFY(writeFileContents(selic(), antes));
        LocalHttpServer servidor([](const QByteArray&) {
            return LocalHttpServer::Reply { 400, "{}", false };
        });
        QVERIFY(servidor.start());
        qputenv(AtualizacaoSelic::kVariavelEndereco, servidor.url(QStringLiteral("/dados")).toUtf8());
        const QString importado = m_dir->filePath(QStringLiteral("importar.csv"));
        if (!arquivo.isEmpty())
            QVERIFY(writeFileContents(importado, arquivo));
        if (argumentos.last() == QLatin1String("--importar"))
            argumentos << importado;

        const Saida s = taxas(argumentos);
        QCOMPARE(s.status, 1);
        QCOMPARE(
            s.err, erro.contains(QLatin1String("%1")) ? erro.arg(QDir::toNativeSeparators(importado)) : erro);
        QCOMPARE(s.out, QString());
        QCOMPARE(fileContents(selic()), antes);
    }

    // The Receita's page as a user copies it from the browser.
    void importedFromTheReceitasPage()
    {
        const QString importado = m_dir->filePath(QStringLiteral("receita.txt"));
        QVERIFY(writeFileContents(importado,
            "Taxa de Juros Selic\n"
            "M\xC3\xAAs/Ano\t2025\t2026\n"
            "Janeiro\t1,01%\t1,16%\n"
            "Fevereiro\t0,99%\t1,00%\n"
            "Mar\xC3\xA7o\t0,96%\t\n"));
        const Saida s = taxas({ QStringLiteral("--importar"), importado });
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.startsWith(
                     QStringLiteral("Taxas importadas de \"%1\": 5 meses, de 01/2025 a 02/2026.\n"
                                    "Taxas SELIC de 01/2009 a 02/2026; a última, de 02/2026, é 1,00 %.\n")
                         .arg(QDir::toNativeSeparators(importado))),
            qPrintable(s.out));
        QVERIFY(s.out.contains(QStringLiteral("  01/2026 a 02/2026: tabela do usuário\n")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("erro");
        QTest::newRow("both") << QStringList { "--atualizar", "--importar", "a.csv" }
                              << "Use --atualizar ou --importar, não os dois";
        QTest::newRow("no file") << QStringList { "--importar" } << "Falta o valor de --importar";
        QTest::newRow("an argument") << QStringList { "mostrar" } << "Argumento inesperado: mostrar";
        QTest::newRow("unknown option") << QStringList { "--baixar" } << "Opção desconhecida: --baixar";
    }
    void usageErrors()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, erro);
        const Saida s = taxas(argumentos);
        QCOMPARE(s.status, 2);
        QVERIFY2(s.err.startsWith(programName() + QStringLiteral(" taxas: ") + erro
                     + QStringLiteral("\n\nUso: ") + programName() + QStringLiteral(" taxas")),
            qPrintable(s.err));
        QCOMPARE(s.out, QString());
    }

    // The command-only program copied into a folder of its own: its user
    // table is the one beside it, and a service that is not there is told.
    void theProgramBesideItsTable()
    {
        const QString programa = m_dir->filePath(commandOnlyProgramName());
        QVERIFY(QFile::copy(programPath(commandOnlyProgramName()), programa));
        QVERIFY(writeFileContents(selic(), "mes;taxa\n01/2026;1,16\n02/2026;1,00\n"));
        const auto rodar = [&](const QStringList& argumentos, const QStringList& ambiente = {}) {
            QProcess processo;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.remove(QStringLiteral("DISPLAY"));
            for (const QString& a : ambiente)
                env.insert(a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1));
            processo.setProcessEnvironment(env);
            processo.start(programa, argumentos);
            Saida s;
            if (processo.waitForFinished(60000)) {
                s.status = processo.exitCode();
                s.out = QString::fromUtf8(processo.readAllStandardOutput());
                s.err = QString::fromUtf8(processo.readAllStandardError());
            }
            return s;
        };

        Saida s = rodar({ QStringLiteral("taxas") });
        QCOMPARE(s.status, 0);
        QVERIFY2(s.out.startsWith(
                     QStringLiteral("Taxas SELIC de 01/2009 a 02/2026; a última, de 02/2026, é 1,00 %.\n")),
            qPrintable(s.out));
        QVERIFY(
            s.out.contains(QStringLiteral("Tabela do usuário: %1\n").arg(QDir::toNativeSeparators(selic()))));

        // A port nobody listens on.
        QString fechado;
        {
            LocalHttpServer servidor([](const QByteArray&) { return LocalHttpServer::Reply(); });
            QVERIFY(servidor.start());
            fechado = servidor.url(QStringLiteral("/dados"));
        }
        const QByteArray antes = fileContents(selic());
        s = rodar({ QStringLiteral("taxas"), QStringLiteral("--atualizar") },
            { QStringLiteral("%1=%2").arg(
                QString::fromLatin1(AtualizacaoSelic::kVariavelEndereco), fechado) });
        QCOMPARE(s.status, 1);
        QVERIFY2(s.err.startsWith(QStringLiteral("Não foi possível falar com o Banco Central: ")),
            qPrintable(s.err));
        QVERIFY(s.err.endsWith(QStringLiteral("Nada foi alterado.\n")));
        QCOMPARE(fileContents(selic()), antes);
    }
};

QTEST_GUILESS_MAIN(TestComandoTaxas)
#include "tst_comandotaxas.moc"
