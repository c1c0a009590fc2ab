#include "cli/CommandLine.h"
#include "support/HeadlessProgram.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(CommandLine::Modo)

// The command line: read as a table, then the real executable run without a
// display or a print server, as from a terminal or a script.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    using Run = ProgramRun;

    static Run gps(const QStringList& arguments) { return runHeadless(arguments); }

private slots:
    void reading_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Modo>("modo");
        QTest::addColumn<QString>("erro");
        using M = CommandLine::Modo;
        QTest::newRow("nothing") << QStringList() << M::Janela << QString();
        QTest::newRow("help") << QStringList { "--help" } << M::Ajuda << QString();
        QTest::newRow("-h") << QStringList { "-h" } << M::Ajuda << QString();
        QTest::newRow("version") << QStringList { "--version" } << M::Versao << QString();
        QTest::newRow("-v") << QStringList { "-v" } << M::Versao << QString();
        QTest::newRow("-V") << QStringList { "-V" } << M::Versao << QString();
        // "--" only ends the options: alone it asks for nothing, the window.
        QTest::newRow("-- alone") << QStringList { "--" } << M::Janela << QString();
        QTest::newRow("version, then --") << QStringList { "-V", "--" } << M::Versao << QString();
        QTest::newRow("an option after --") << QStringList { "--", "--version" } << M::Erro
                                            << QStringLiteral("Comando desconhecido: --version");
        QTest::newRow("a command after an option and --") << QStringList { "--help", "--", "guia" } << M::Erro
                                                          << QStringLiteral("Argumento inesperado: guia");
        QTest::newRow("unknown long")
            << QStringList { "--imprimir" } << M::Erro << QStringLiteral("Opção desconhecida: --imprimir");
        QTest::newRow("unknown short")
            << QStringList { "-x" } << M::Erro << QStringLiteral("Opção desconhecida: -x");
        QTest::newRow("a value too many") << QStringList { "--version", "agora" } << M::Erro
                                          << QStringLiteral("Argumento inesperado: agora");
        QTest::newRow("no such command")
            << QStringList { "imprimir" } << M::Erro << QStringLiteral("Comando desconhecido: imprimir");
        // What the user typed is echoed, never let loose on the terminal.
        QTest::newRow("command with control characters")
            << QStringList { "\x1B[2Jimprimir\x07" } << M::Erro
            << QStringLiteral("Comando desconhecido: \\x1B[2Jimprimir\\x07");
        QTest::newRow("option with control characters")
            << QStringList { "--\x1B]0;x\xC2\x9B" } << M::Erro
            << QStringLiteral("Opção desconhecida: --\\x1B]0;x\\x9B");
    }
    void reading()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Modo, modo);
        QFETCH(QString, erro);
        const CommandLine::Pedido pedido = CommandLine::ler(QStringList { programName() } + arguments);
        QCOMPARE(pedido.modo, modo);
        QCOMPARE(pedido.erro, erro);
    }

    // After "--" a command's name and its arguments are taken as they are,
    // the ones that look like options too.
    void commandAfterTheEndOfOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("commandArguments");
        QTest::newRow("guia") << QStringList { "--", "guia", "--pdf", "a.pdf" }
                              << QStringList { "--pdf", "a.pdf" };
        QTest::newRow("lote, a -- of its own")
            << QStringList { "--", "lote", "--", "-x.csv" } << QStringList { "--", "-x.csv" };
        QTest::newRow("without --") << QStringList { "lote", "--help" } << QStringList { "--help" };
    }
    void commandAfterTheEndOfOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, commandArguments);
        const CommandLine::Pedido pedido = CommandLine::ler(QStringList { programName() } + arguments);
        QCOMPARE(pedido.modo, CommandLine::Modo::Comando);
        QCOMPARE(pedido.comando, arguments.at(arguments.first() == QLatin1String("--") ? 1 : 0));
        QCOMPARE(pedido.argumentos, commandArguments);
    }

    void versionFromTheEmbeddedBlock_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << "--version";
        QTest::newRow("-v") << "-v";
        QTest::newRow("-V") << "-V";
    }
    void versionFromTheEmbeddedBlock()
    {
        QFETCH(QString, option);
        const Run run = gps({ option });
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, programName() + QStringLiteral(" " GPS_VERSION "\n"));
        QCOMPARE(run.err, QString());
    }

    void helpInPortuguese()
    {
        const Run run = gps({ QStringLiteral("--help") });
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("Uso: ") + programName() + QStringLiteral(" [opção]\n")),
            qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("Guia da Previdência Social")));
        QVERIFY(run.out.contains(QStringLiteral("-v, -V, --version")));
        QCOMPARE(run.err, QString());
    }

    void unknownOptionIsAUsageError()
    {
        const Run run = gps({ QStringLiteral("--imprimir") });
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.startsWith(programName() + QStringLiteral(": Opção desconhecida: --imprimir\n")),
            qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Uso: ") + programName()));
        QCOMPARE(run.out, QString());
    }

    // The command reached through "--" runs as it does without it.
    void commandAfterTheEndOfOptionsRuns()
    {
        const Run run = gps({ QStringLiteral("--"), QStringLiteral("guia"), QStringLiteral("--help") });
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("Uso: ") + programName() + QStringLiteral(" guia ")),
            qPrintable(run.out));
        QCOMPARE(run.err, QString());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
