// The user's SELIC table beside the register: read over the program's,
// written whole or not at all, and told to the user month run by month run.
#include "cadastro/ArquivoSelic.h"

#include "support/DiscoCheio.h"
#include "support/FileContents.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Origem = TabelaSelic::Origem;

TabelaSelic meses(std::initializer_list<std::pair<int, int>> lista)
{
    TabelaSelic tabela;
    for (const auto& [mes, taxa] : lista)
        tabela.definir(mes, taxa, Origem::Usuario);
    return tabela;
}

const QDate kHoje(2026, 6, 15);

} // namespace

class TestArquivoSelic : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ArquivoSelic arquivo() const { return ArquivoSelic(m_dir.filePath(QStringLiteral("GPSData.xml"))); }
    QString caminho() const { return m_dir.filePath(QStringLiteral("selic.csv")); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(caminho());
    }

    void besideTheRegister() { QCOMPARE(arquivo().caminho(), caminho()); }

    void withoutAUserFileTheProgramsTable()
    {
        const ArquivoSelic::Carga carga = arquivo().carregar();
        QVERIFY(carga.aviso.isEmpty());
        QVERIFY(carga.usuario.isEmpty());
        QVERIFY(carga.tabela == TabelaSelic::doPrograma());
    }

    void userMonthsOverTheProgramsOnes()
    {
        QVERIFY(writeFileContents(caminho(), "# minhas taxas\nmes;taxa\n02/2025;0,98\n01/2026;1,16\n"));
        const ArquivoSelic::Carga carga = arquivo().carregar();
        QVERIFY(carga.aviso.isEmpty());
        QCOMPARE(carga.usuario.quantidade(), 2);
        QCOMPARE(carga.tabela.taxa(202502), 98);
        QCOMPARE(carga.tabela.taxa(202503), 96);
        QCOMPARE(carga.tabela.taxa(202601), 116);
        QCOMPARE(carga.tabela.meses().value(202601).origem, Origem::Usuario);
    }

    // A user's file with an error is set aside and named; the program's
    // table still serves.
    void damagedUserFileIsSetAside()
    {
        QVERIFY(writeFileContents(caminho(), "mes;taxa\n01/2026;1,16\n02/2026;doze\n"));
        const ArquivoSelic::Carga carga = arquivo().carregar();
        QVERIFY(carga.tabela == TabelaSelic::doPrograma());
        QVERIFY2(carga.aviso.contains(QStringLiteral("não foi usada: Linha 3: a taxa \"doze\"")),
            qPrintable(carga.aviso));
        QVERIFY(carga.aviso.contains(QDir::toNativeSeparators(caminho())));
    }

    void addedMonthsKeepTheOthersAndNameTheirSource()
    {
        QString erro;
        QVERIFY2(arquivo().acrescentar(meses({ { 202601, 116 }, { 202602, 100 } }),
                     QStringLiteral("Primeira fonte"), QDate(2026, 3, 2), &erro),
            qPrintable(erro));
        QVERIFY2(arquivo().acrescentar(meses({ { 202602, 101 }, { 202603, 121 } }),
                     QStringLiteral("Segunda fonte"), kHoje, &erro),
            qPrintable(erro));

        const QString texto = QString::fromUtf8(fileContents(caminho()));
        QVERIFY2(texto.contains(
                     QStringLiteral("# - Primeira fonte (02/03/2026)\n# - Segunda fonte (15/06/2026)\n")),
            qPrintable(texto));
        const LeituraSelic lida = TaxasSelic::lerArquivo(texto, Origem::Usuario);
        QVERIFY2(lida.lida(), qPrintable(lida.erro));
        QVERIFY(lida.tabela == meses({ { 202601, 116 }, { 202602, 101 }, { 202603, 121 } }));
        // Nothing but the table is left in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("selic.csv") });
    }

    // A disk that fills up halfway: the old table stays as it was.
    void aFailedWriteLeavesTheOldTable()
    {
        const QByteArray antes = "mes;taxa\n01/2026;1,16\n";
        QVERIFY(writeFileContents(caminho(), antes));
        TabelaSelic muitos;
        for (int mes = 200901; mes <= 202512; mes = TaxasSelic::mesSeguinte(mes))
            muitos.definir(mes, 100, Origem::Usuario);
        QString erro;
        {
            const DiscoCheio disco(512);
            QVERIFY(!arquivo().acrescentar(muitos, QStringLiteral("Fonte"), kHoje, &erro));
        }
        QVERIFY2(
            erro.startsWith(QStringLiteral("Não foi possível gravar a tabela de taxas")), qPrintable(erro));
        QCOMPARE(fileContents(caminho()), antes);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("selic.csv") });
    }

    // Written as the register is: a table linked from elsewhere stays a
    // link, and the file it leads to takes the months and keeps its
    // permissions.
    void writtenThroughALink()
    {
        QTemporaryDir outra;
        QVERIFY(outra.isValid());
        const QString alvo = outra.filePath(QStringLiteral("taxas.csv"));
        QVERIFY(writeFileContents(alvo, "mes;taxa\n01/2026;1,16\n"));
        const QFileDevice::Permissions modo
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(alvo, modo));
        QVERIFY(QFile::link(alvo, caminho()));
        QString erro;
        QVERIFY2(arquivo().acrescentar(meses({ { 202602, 100 } }), QStringLiteral("Fonte"), kHoje, &erro),
            qPrintable(erro));
        QVERIFY(QFileInfo(caminho()).isSymLink());
        QCOMPARE(QFile::permissions(alvo) & 0x7077, modo);
        const LeituraSelic lida
            = TaxasSelic::lerArquivo(QString::fromUtf8(fileContents(alvo)), Origem::Usuario);
        QVERIFY(lida.tabela == meses({ { 202601, 116 }, { 202602, 100 } }));
        QVERIFY(QFile::remove(caminho()));
    }

    // Before the register is first saved its folder may not be there yet:
    // made as the register would make it, for the user alone.
    void theFolderIsMadeWhenMissing()
    {
        const QString pasta = m_dir.filePath(QStringLiteral("dados/gps"));
        const ArquivoSelic novo(pasta + QStringLiteral("/GPSData.xml"));
        QString erro;
        QVERIFY2(novo.acrescentar(meses({ { 202601, 116 } }), QStringLiteral("Fonte"), kHoje, &erro),
            qPrintable(erro));
        QVERIFY(QFileInfo::exists(pasta + QStringLiteral("/selic.csv")));
        QCOMPARE(
            QFileInfo(pasta).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void aDamagedFileIsNotWrittenOver()
    {
        const QByteArray antes = "mes;taxa\n13/2025;1,16\n";
        QVERIFY(writeFileContents(caminho(), antes));
        QString erro;
        QVERIFY(!arquivo().acrescentar(meses({ { 202601, 116 } }), QStringLiteral("Fonte"), kHoje, &erro));
        QVERIFY2(erro.contains(QStringLiteral(
                     "tem um erro e não foi alterada: Linha 2: o mês \"13/2025\" não existe.")),
            qPrintable(erro));
        QCOMPARE(fileContents(caminho()), antes);
    }

    void told_data()
    {
        QTest::addColumn<QByteArray>("usuario");
        QTest::addColumn<QStringList>("linhas");
        QTest::newRow("the program's table alone")
            << QByteArray()
            << QStringList { "Taxas SELIC de 01/2009 a 12/2025; a última, de 12/2025, é 1,22 %.",
                   "  01/2009 a 12/2025: tabela do programa" };
        QTest::newRow("the user's months after it")
            << QByteArray("01/2026;1,16\n02/2026;1,00\n")
            << QStringList { "Taxas SELIC de 01/2009 a 02/2026; a última, de 02/2026, é 1,00 %.",
                   "  01/2009 a 12/2025: tabela do programa", "  01/2026 a 02/2026: tabela do usuário" };
        QTest::newRow("a correction inside, a gap after")
            << QByteArray("03/2025;0,95\n02/2026;1,00\n")
            << QStringList { "Taxas SELIC de 01/2009 a 02/2026; a última, de 02/2026, é 1,00 %.",
                   "  01/2009 a 02/2025: tabela do programa", "  03/2025: tabela do usuário",
                   "  04/2025 a 12/2025: tabela do programa", "  02/2026: tabela do usuário",
                   "Faltam: 01/2026." };
    }
    void told()
    {
        QFETCH(QByteArray, usuario);
        if (!usuario.isEmpty())
            QVERIFY(writeFileContents(caminho(), usuario));
        QStringList linhas
            = ArquivoSelic::descrever(arquivo().carregar(), caminho()).split(QLatin1Char('\n'));
        QCOMPARE(linhas.takeLast(), QString());
        const QString ultima = linhas.takeLast();
        QTEST(linhas, "linhas");
        QCOMPARE(ultima,
            QStringLiteral("Tabela do usuário: %1%2")
                .arg(QDir::toNativeSeparators(caminho()),
                    usuario.isEmpty() ? QStringLiteral(" (ainda não existe)") : QString()));
    }
};

QTEST_GUILESS_MAIN(TestArquivoSelic)
#include "tst_arquivoselic.moc"
