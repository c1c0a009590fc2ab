// The SELIC table: the one the program ships, the file form the user's copy
// has, what a user pastes from the Receita's page or the Banco Central's
// export, and the Banco Central's JSON reply. A text that fails anywhere
// gives no months at all.
#include "guia/TabelaSelic.h"

#include <QtTest>

namespace {

using Origem = TabelaSelic::Origem;

// The months a text gave, as "MM/AAAA=rate" for readable failures.
QStringList meses(const TabelaSelic& tabela)
{
    QStringList lista;
    for (auto it = tabela.meses().constBegin(); it != tabela.meses().constEnd(); ++it)
        lista << TaxasSelic::formatarMes(it.key()) + QLatin1Char('=')
                + TaxasSelic::formatarPercentual(it->centesimos);
    return lista;
}

} // namespace

class TestTabelaSelic : public QObject
{
    Q_OBJECT

private slots:
    // Every month from 01/2009 on, none missing, each within the bounds.
    void shippedTable()
    {
        const TabelaSelic& tabela = TabelaSelic::doPrograma();
        QCOMPARE(tabela.primeiroMes(), 200901);
        QVERIFY(tabela.ultimoMes() >= 202512);
        QCOMPARE(tabela.faltando(200901, tabela.ultimoMes()), QList<int>());
        for (const TabelaSelic::Taxa& taxa : tabela.meses()) {
            QVERIFY(taxa.centesimos > 0 && taxa.centesimos <= TabelaSelic::kMaximo);
            QCOMPARE(taxa.origem, Origem::Programa);
        }
        // The Receita's table for the months of the worked example.
        QCOMPARE(tabela.taxa(202502), 99);
        QCOMPARE(tabela.taxa(202503), 96);
        QCOMPARE(tabela.taxa(202504), 106);
    }

    void fileForm_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("meses");
        QTest::addColumn<QString>("erro");

        QTest::newRow("comments, column names, rates")
            << "# Fonte: Banco Central\n\nmes;taxa\n01/2025;1,01\n02/2025;0,99\r\n# fim\n"
            << QStringList { "01/2025=1,01", "02/2025=0,99" } << QString();
        QTest::newRow("without column names, a whole percent") << "03/2025;1\n"
                                                               << QStringList { "03/2025=1,00" } << QString();
        QTest::newRow("the same month twice, the same rate") << "01/2025;1,01\n01/2025;1,01\n"
                                                             << QStringList { "01/2025=1,01" } << QString();
        QTest::newRow("only comments") << "# nada ainda\n" << QStringList() << QString();
        QTest::newRow("month 13") << "01/2025;1,01\n13/2025;1,00\n"
                                  << QStringList() << "Linha 2: o mês \"13/2025\" não existe.";
        QTest::newRow("rate above 5")
            << "mes;taxa\n02/2025;5,01\n"
            << QStringList()
            << "Linha 2: a taxa \"5,01\" não é um percentual acima de 0 e até 5, com até "
               "duas casas decimais.";
        QTest::newRow("rate of zero")
            << "02/2025;0,00\n"
            << QStringList()
            << "Linha 1: a taxa \"0,00\" não é um percentual acima de 0 e até 5, com até "
               "duas casas decimais.";
        QTest::newRow("three decimals")
            << "02/2025;0,995\n"
            << QStringList()
            << "Linha 1: a taxa \"0,995\" não é um percentual acima de 0 e até 5, com "
               "até duas casas decimais.";
        QTest::newRow("no rate") << "02/2025\n"
                                 << QStringList() << "Linha 1: \"02/2025\" não está na forma MM/AAAA;0,99.";
        QTest::newRow("column names after a rate")
            << "02/2025;0,99\nmes;taxa\n"
            << QStringList() << "Linha 2: \"mes;taxa\" não está na forma MM/AAAA;0,99.";
        QTest::newRow("two rates for one month")
            << "02/2025;0,99\n02/2025;0,96\n"
            << QStringList()
            << "Linha 2: o mês 02/2025 aparece duas vezes, com taxas diferentes (0,99 e 0,96).";
    }
    void fileForm()
    {
        QFETCH(QString, texto);
        const LeituraSelic leitura = TaxasSelic::lerArquivo(texto, Origem::Usuario);
        QTEST(leitura.erro, "erro");
        QTEST(meses(leitura.tabela), "meses");
    }

    // What the program writes, it reads back the same.
    void writtenAndReadBack()
    {
        TabelaSelic tabela;
        tabela.definir(202501, 101, Origem::Usuario);
        tabela.definir(200912, 73, Origem::Usuario);
        tabela.definir(202602, 500, Origem::Usuario);
        const QString texto = tabela.escrever({ QStringLiteral("Taxas do usuário") });
        QVERIFY(texto.startsWith(QStringLiteral("# Taxas do usuário\nmes;taxa\n12/2009;0,73\n")));
        const LeituraSelic lida = TaxasSelic::lerArquivo(texto, Origem::Usuario);
        QVERIFY2(lida.lida(), qPrintable(lida.erro));
        QVERIFY(lida.tabela == tabela);
    }

    void imported_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("meses");
        QTest::addColumn<QList<int>>("naoEncerrados");
        QTest::addColumn<QString>("erro");

        // Today is in 06/2026: that month and later ones are not over.
        QTest::newRow("Banco Central CSV export, quoted")
            << "\"data\";\"valor\"\n\"01/04/2026\";\"1,09\"\n\"01/05/2026\";\"1,07\"\n\"01/06/"
               "2026\";\"0,41\"\n"
            << QStringList { "04/2026=1,09", "05/2026=1,07" } << QList<int> { 202606 } << QString();
        QTest::newRow("the file form") << "mes;taxa\n03/2026;1,21\n"
                                       << QStringList { "03/2026=1,21" } << QList<int>() << QString();
        QTest::newRow("Receita page copied from the browser: two blocks, a cell not yet published")
            << "Taxa de Juros Selic\n"
               "Mês/Ano\t2019\t2020\n"
               "Janeiro\t0,54%\t0,38%\n"
               "Fevereiro\t0,49%\t0,29%\n"
               "Dezembro\t0,37%\t\n"
               "Mês/Ano\t2009\n"
               "Janeiro\t1,05%\n"
               "Fonte: Banco Central do Brasil\n"
            << QStringList { "01/2009=1,05", "01/2019=0,54", "02/2019=0,49", "12/2019=0,37", "01/2020=0,38",
                   "02/2020=0,29" }
            << QList<int>() << QString();
        QTest::newRow("Receita page pasted as plain text")
            << "Mês/Ano 2024 2025\nJan 0,97% 1,01%\nMarço 0,83% 0,96%\n"
            << QStringList { "01/2024=0,97", "03/2024=0,83", "01/2025=1,01", "03/2025=0,96" } << QList<int>()
            << QString();
        QTest::newRow("month names with the year")
            << "jan/2025 1,01\nfev./2025 0,99\n"
            << QStringList { "01/2025=1,01", "02/2025=0,99" } << QList<int>() << QString();
        QTest::newRow("text between rates")
            << "01/2025;1,01\nveja também\n02/2025;0,99\n"
            << QStringList() << QList<int>() << "Linha 2: \"veja também\" não é uma taxa.";
        QTest::newRow("a rate out of bounds in a block")
            << "Mês/Ano\t2025\nJaneiro\t10,1%\n"
            << QStringList() << QList<int>()
            << "Linha 2: a taxa \"10,1%\" não é um percentual acima de 0 e até 5, com até duas casas "
               "decimais.";
        QTest::newRow("a month row before the years")
            << "Janeiro\t1,01%\n"
            << QStringList() << QList<int>()
            << "Linha 1: o mês \"Janeiro\" vem antes da linha com os anos "
               "da tabela.";
        QTest::newRow("more rates than years")
            << "Mês/Ano\t2025\nJaneiro\t1,01%\t0,99%\n"
            << QStringList() << QList<int>()
            << "Linha 2: \"Janeiro\t1,01%\t0,99%\" tem mais taxas que os anos da tabela (1).";
        QTest::newRow("a month that does not exist")
            << "data;valor\n01/13/2025;1,00\n"
            << QStringList() << QList<int>() << "Linha 2: o mês \"01/13/2025\" não existe.";
        QTest::newRow("two rates after a month") << "01/2025;1,01;0,99\n"
                                                 << QStringList() << QList<int>()
                                                 << "Linha 1: depois do mês deve vir uma taxa, e só uma: "
                                                    "\"01/2025;1,01;0,99\".";
        QTest::newRow("nothing but text")
            << "Taxa Selic\nsem dados\n"
            << QStringList() << QList<int>() << "Nenhuma taxa SELIC foi encontrada.";
        QTest::newRow("only the month not over yet")
            << "06/2026;0,41\n"
            << QStringList() << QList<int>() << "Só há taxas de meses que ainda não terminaram (06/2026).";
    }
    void imported()
    {
        QFETCH(QString, texto);
        const LeituraSelic leitura = TaxasSelic::importar(texto, 202606);
        QTEST(leitura.erro, "erro");
        QTEST(meses(leitura.tabela), "meses");
        if (leitura.lida())
            QTEST(leitura.naoEncerrados, "naoEncerrados");
        for (const TabelaSelic::Taxa& taxa : leitura.tabela.meses())
            QCOMPARE(taxa.origem, Origem::Usuario);
    }

    void bankReply_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("meses");
        QTest::addColumn<QString>("erro");

        QTest::newRow("good, the current month left out")
            << QByteArray(R"([{"data":"01/04/2026","valor":"1.09"},{"data":"01/05/2026","valor":"1.07"},)"
                          R"({"data":"01/06/2026","valor":"0.41"}])")
            << QStringList { "04/2026=1,09", "05/2026=1,07" } << QString();
        QTest::newRow("numbers instead of texts") << QByteArray(R"([{"data":"01/04/2026","valor":1.09}])")
                                                  << QStringList { "04/2026=1,09" } << QString();
        QTest::newRow("not JSON") << QByteArray("<html>Manutenção</html>") << QStringList()
                                  << "não é JSON (illegal value).";
        QTest::newRow("an object") << QByteArray(R"({"erro":"intervalo maior que 10 anos"})") << QStringList()
                                   << "não é uma lista de taxas.";
        QTest::newRow("a row without a date")
            << QByteArray(R"([{"data":"01/04/2026","valor":"1.09"},{"valor":"1.07"}])") << QStringList()
            << "o item 2 não tem uma data dd/mm/aaaa (\"\").";
        QTest::newRow("a rate out of bounds")
            << QByteArray(R"([{"data":"01/04/2026","valor":"1.09"},{"data":"01/05/2026","valor":"107"}])")
            << QStringList()
            << "o item 2: a taxa \"107\" não é um percentual acima de 0 e até 5, com até duas casas "
               "decimais.";
        QTest::newRow("negative")
            << QByteArray(R"([{"data":"01/04/2026","valor":"-1.09"}])") << QStringList()
            << "o item 1: a taxa \"-1.09\" não é um percentual acima de 0 e até 5, com até duas "
               "casas decimais.";
        QTest::newRow("an empty list") << QByteArray("[]") << QStringList() << "não traz nenhuma taxa.";
    }
    void bankReply()
    {
        QFETCH(QByteArray, json);
        const LeituraSelic leitura = TaxasSelic::lerRespostaBanco(json, 202606);
        QTEST(leitura.erro, "erro");
        QTEST(meses(leitura.tabela), "meses");
    }

    void userOverridesShipped()
    {
        TabelaSelic tabela = TabelaSelic::doPrograma();
        TabelaSelic usuario;
        usuario.definir(202502, 98, Origem::Usuario);
        usuario.definir(202601, 116, Origem::Usuario);
        tabela.sobrepor(usuario);
        QCOMPARE(tabela.taxa(202502), 98);
        QCOMPARE(tabela.meses().value(202502).origem, Origem::Usuario);
        QCOMPARE(tabela.taxa(202503), 96);
        QCOMPARE(tabela.meses().value(202503).origem, Origem::Programa);
        QCOMPARE(tabela.ultimoMes(), 202601);
    }

    void monthsNamed_data()
    {
        QTest::addColumn<QList<int>>("meses");
        QTest::addColumn<QString>("texto");
        QTest::newRow("one") << QList<int> { 202602 } << "02/2026";
        QTest::newRow("two apart") << QList<int> { 202602, 202604 } << "02/2026 e 04/2026";
        QTest::newRow("two in a row") << QList<int> { 202512, 202601 } << "12/2025 e 01/2026";
        QTest::newRow("a run across the year")
            << QList<int> { 202511, 202512, 202601 } << "11/2025 a 01/2026";
        QTest::newRow("runs and one") << QList<int> { 202501, 202502, 202503, 202506, 202509, 202510, 202511 }
                                      << "01/2025 a 03/2025, 06/2025 e 09/2025 a 11/2025";
    }
    void monthsNamed()
    {
        QFETCH(QList<int>, meses);
        QTEST(TaxasSelic::descreverMeses(meses), "texto");
    }
};

QTEST_GUILESS_MAIN(TestTabelaSelic)
#include "tst_tabelaselic.moc"
