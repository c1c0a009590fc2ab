#include "guia/FeriadosLocais.h"
#include "support/FileContents.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

QDate d(const char* texto)
{
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

class TestFeriadosLocais : public QObject
{
    Q_OBJECT

private slots:
    void oneLine_data()
    {
        QTest::addColumn<QString>("linha");
        // A day the line makes a local holiday, and one it must not.
        QTest::addColumn<QDate>("feriado");
        QTest::addColumn<QDate>("naoFeriado");
        QTest::addColumn<bool>("recusada");
        const QDate nenhum;
        QTest::newRow("one year") << "19/03/2026" << d("19/03/2026") << d("19/03/2027") << false;
        QTest::newRow("every year") << "16/03" << d("16/03/2026") << d("17/03/2026") << false;
        QTest::newRow("every year, another year") << "16/03" << d("16/03/2027") << nenhum << false;
        QTest::newRow("one digit day and month") << "1/6/2026" << d("01/06/2026") << d("01/06/2027") << false;
        QTest::newRow("29 February of every year") << "29/02" << d("29/02/2024") << d("28/02/2024") << false;
        QTest::newRow("blanks around, a comment after")
            << "  19/03/2026\t# São José  " << d("19/03/2026") << nenhum << false;
        QTest::newRow("a comment alone") << "# feriados da cidade" << nenhum << d("19/03/2026") << false;
        QTest::newRow("an empty line") << "" << nenhum << nenhum << false;
        QTest::newRow("blanks only") << " \t " << nenhum << nenhum << false;
        QTest::newRow("31 February") << "31/02" << nenhum << nenhum << true;
        QTest::newRow("29 February of a common year") << "29/02/2025" << nenhum << d("28/02/2025") << true;
        QTest::newRow("day 32") << "32/01/2026" << nenhum << nenhum << true;
        QTest::newRow("month 13") << "20/13" << nenhum << nenhum << true;
        QTest::newRow("day 0") << "00/05" << nenhum << nenhum << true;
        QTest::newRow("year 0") << "19/03/0000" << nenhum << nenhum << true;
        QTest::newRow("two-digit year") << "19/03/26" << nenhum << d("19/03/2026") << true;
        QTest::newRow("hyphens") << "19-03-2026" << nenhum << d("19/03/2026") << true;
        QTest::newRow("year first") << "2026/03/19" << nenhum << d("19/03/2026") << true;
        QTest::newRow("two dates") << "19/03/2026 20/03/2026" << nenhum << d("20/03/2026") << true;
        QTest::newRow("a date and a word") << "19/03/2026 São José" << nenhum << d("19/03/2026") << true;
        QTest::newRow("a word") << "amanhã" << nenhum << nenhum << true;
    }
    void oneLine()
    {
        QFETCH(QString, linha);
        QFETCH(QDate, feriado);
        QFETCH(QDate, naoFeriado);
        QFETCH(bool, recusada);
        const FeriadosLocais f = FeriadosLocais::ler(linha);
        QCOMPARE(f.recusadas.size(), recusada ? 1 : 0);
        if (recusada) {
            QCOMPARE(f.recusadas.first().numero, 1);
            QCOMPARE(f.recusadas.first().texto, linha.trimmed());
        }
        QCOMPARE(f.calendario.temFeriadosLocais(), feriado.isValid());
        if (feriado.isValid())
            QCOMPARE(f.calendario.semExpediente(feriado), QStringLiteral("feriado local"));
        if (naoFeriado.isValid())
            QVERIFY(f.calendario.semExpediente(naoFeriado) != QStringLiteral("feriado local"));
        QVERIFY(f.erro.isEmpty());
    }

    // Lines are counted as an editor counts them, whatever ends them.
    void badLinesByTheirNumbers()
    {
        const QString texto = QStringLiteral("\uFEFF# Feriados de Curitiba\r\n"
                                             "08/09\r\n"
                                             "\r\n"
                                             "31/02\r\n"
                                             "19/03/2026 # São José\n"
                                             "sexta-feira\n"
                                             "02/02/2026");
        FeriadosLocais f = FeriadosLocais::ler(texto);
        QCOMPARE(f.recusadas.size(), 2);
        QCOMPARE(f.recusadas.at(0).numero, 4);
        QCOMPARE(f.recusadas.at(0).texto, QStringLiteral("31/02"));
        QCOMPARE(f.recusadas.at(1).numero, 6);
        QCOMPARE(f.recusadas.at(1).texto, QStringLiteral("sexta-feira"));
        for (const QDate& data : { d("08/09/2025"), d("19/03/2026"), d("02/02/2026") })
            QCOMPARE(f.calendario.semExpediente(data), QStringLiteral("feriado local"));
        QVERIFY(f.calendario.diaUtil(d("02/02/2027")));

        f.arquivo = QStringLiteral("/dados/feriados.txt");
        QCOMPARE(f.aviso(),
            QStringLiteral(
                "O arquivo de feriados locais \"/dados/feriados.txt\" tem linhas que não são datas; "
                "elas foram ignoradas:\n"
                "linha 4: \"31/02\"\n"
                "linha 6: \"sexta-feira\"\n"
                "Escreva uma data por linha: DD/MM/AAAA para um só ano ou DD/MM para todos os anos."));
    }

    void aLongListIsCut()
    {
        QString texto;
        for (int i = 1; i <= 14; ++i)
            texto += QStringLiteral("feriado %1 %2\n").arg(i).arg(QString(60, QLatin1Char('x')));
        const FeriadosLocais f = FeriadosLocais::ler(texto);
        QCOMPARE(f.recusadas.size(), 14);
        const QStringList linhas = f.aviso().split(QLatin1Char('\n'));
        // The heading, ten lines, the rest counted, the form.
        QCOMPARE(linhas.size(), 13);
        QCOMPARE(
            linhas.at(1), QStringLiteral("linha 1: \"feriado 1 %1...\"").arg(QString(30, QLatin1Char('x'))));
        QVERIFY(linhas.at(10).startsWith(QStringLiteral("linha 10: ")));
        QCOMPARE(linhas.at(11), QStringLiteral("e mais 4 linhas"));
    }

    void theFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString arquivo = dir.filePath(FeriadosLocais::nomeArquivo);

        // No file: no local holiday, nothing to say.
        FeriadosLocais f = FeriadosLocais::lerArquivo(arquivo);
        QCOMPARE(f.arquivo, arquivo);
        QVERIFY(!f.calendario.temFeriadosLocais());
        QCOMPARE(f.aviso(), QString());

        QVERIFY(writeFileContents(arquivo, "19/03/2026\n29/02/2025\n"));
        f = FeriadosLocais::lerArquivo(arquivo);
        QCOMPARE(f.calendario.semExpediente(d("19/03/2026")), QStringLiteral("feriado local"));
        QCOMPARE(f.recusadas.size(), 1);
        QVERIFY(f.aviso().contains(QStringLiteral("\"%1\"").arg(arquivo)));
        QVERIFY(f.aviso().contains(QStringLiteral("linha 2: \"29/02/2025\"")));

        // Larger than any list of dates: refused whole.
        QVERIFY(writeFileContents(arquivo, "19/03/2026\n" + QByteArray(FeriadosLocais::kTamanhoMaximo, '#')));
        f = FeriadosLocais::lerArquivo(arquivo);
        QVERIFY(!f.calendario.temFeriadosLocais());
        QCOMPARE(f.aviso(),
            QStringLiteral(
                "Não foi possível ler o arquivo de feriados locais \"%1\": tem mais de 64 KiB. Nenhum "
                "feriado local foi considerado.")
                .arg(arquivo));
    }

    // Nothing but a plain file is opened: a named pipe would wait forever.
    void notAPlainFile_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("a folder") << false;
        QTest::newRow("a named pipe") << true;
    }
    void notAPlainFile()
    {
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(FeriadosLocais::nomeArquivo);
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(arquivo).constData(), 0600), 0);
        else
            QVERIFY(QDir(dir.path()).mkdir(FeriadosLocais::nomeArquivo));
        const FeriadosLocais f = FeriadosLocais::lerArquivo(arquivo);
        QCOMPARE(f.erro, QStringLiteral("não é um arquivo comum"));
        QVERIFY(f.aviso().startsWith(QStringLiteral("Não foi possível ler o arquivo de feriados locais")));
    }
};

QTEST_GUILESS_MAIN(TestFeriadosLocais)
#include "tst_feriadoslocais.moc"
