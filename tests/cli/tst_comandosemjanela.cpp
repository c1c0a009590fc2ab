#include "support/HeadlessProgram.h"
#include "support/PdfText.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The commands built without the window (emissor-gps-cli) against the program:
// the same slips, byte for byte but for the time they were made, and
// amounts in the Brazilian form whatever the machine's locale.
class TestComandoSemJanela : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QByteArray semData(const QString& pdf)
    {
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // In UTC or with the offset of the machine's time zone: "-03'00'".
        static const QRegularExpression data(
            QStringLiteral("/CreationDate \\(D:[0-9]+(Z|[+-][0-9]{2}'[0-9]{2}')\\)"));
        return QString::fromLatin1(f.readAll()).remove(data).toLatin1();
    }

    // The current month is never overdue.
    static QString periodo() { return QDate::currentDate().toString(QStringLiteral("MM/yyyy")); }

    QStringList guia(const QString& pdf, const QString& inss = QStringLiteral("1234,56")) const
    {
        return { QStringLiteral("guia"), QStringLiteral("--pdf"), pdf, QStringLiteral("--codigo"),
            QStringLiteral("2100"), QStringLiteral("--competencia"), periodo(),
            QStringLiteral("--identificador"), QStringLiteral("27182818000129"), QStringLiteral("--inss"),
            inss, QStringLiteral("--contribuinte"), QStringLiteral("EMPRESA EXEMPLO LTDA") };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY2(PdfText::available(), "poppler-utils are needed");
    }

    void withoutACommandItSaysSo()
    {
        const QString cli = commandOnlyProgramName();
        ProgramRun run = runHeadless({}, cli);
        QCOMPARE(run.status, 2);
        QVERIFY2(
            run.err.startsWith(cli + QStringLiteral(": Falta o comando: este programa não tem janela.\n")),
            qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Uso: %1 <comando> [argumentos]").arg(cli)));
        QCOMPARE(run.out, QString());

        run = runHeadless({ QStringLiteral("--version") }, cli);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, cli + QStringLiteral(" " GPS_VERSION "\n"));

        run = runHeadless({ QStringLiteral("lote"), QStringLiteral("--help") }, cli);
        QCOMPARE(run.status, 0);
        QVERIFY2(
            run.out.startsWith(QStringLiteral("Uso: %1 lote ARQUIVO.csv").arg(cli)), qPrintable(run.out));
    }

    void theSameSlipsAsTheProgram_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("guia") << "guia";
        QTest::newRow("lote, one PDF") << "lote";
    }
    void theSameSlipsAsTheProgram()
    {
        QFETCH(QString, comando);
        // Qt lays out a PDF's fonts in the order of a hash it seeds afresh
        // each run; a fixed seed makes two runs comparable.
        const QStringList ambiente { QStringLiteral("QT_HASH_SEED=0") };
        QHash<QString, QByteArray> pdfs;
        for (const QString& programa : { programName(), commandOnlyProgramName() }) {
            const QString pdf
                = m_dir.filePath(comando + QLatin1Char('-') + programa + QStringLiteral(".pdf"));
            QStringList argumentos;
            if (comando == QLatin1String("guia")) {
                argumentos = guia(pdf);
            } else {
                const QString csv = m_dir.filePath(QStringLiteral("lote.csv"));
                QFile f(csv);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QStringLiteral("identificador;codigo;competencia;inss;contribuinte\n"
                                       "27182818000129;2100;%1;1234,56;EMPRESA EXEMPLO LTDA\n"
                                       "12345678919;1007;%1;987,65;\"JOSÉ DA SILVA\nRUA A, 1\"\n")
                            .arg(periodo())
                            .toUtf8());
                f.close();
                argumentos = { QStringLiteral("lote"), csv, QStringLiteral("--saida"), m_dir.path(),
                    QStringLiteral("--um-pdf"), pdf };
            }
            const ProgramRun run = runHeadless(argumentos, programa, ambiente);
            QVERIFY2(run.status == 0, qPrintable(programa + QStringLiteral(": ") + run.err));
            pdfs.insert(programa, semData(pdf));
            QVERIFY(!pdfs.value(programa).isEmpty());
        }
        QVERIFY(pdfs.value(programName()) == pdfs.value(commandOnlyProgramName()));
    }

    // Also under locales whose grouping is a blank or a comma.
    void amountsInTheBrazilianFormUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("pt_BR") << "pt_BR.UTF-8";
        QTest::newRow("fr_FR") << "fr_FR.UTF-8";
        QTest::newRow("en_US") << "en_US.UTF-8";
    }
    void amountsInTheBrazilianFormUnderAnyLocale()
    {
        QFETCH(QString, lang);
        for (const QString& programa : { programName(), commandOnlyProgramName() }) {
            const QString pdf = m_dir.filePath(lang + programa + QStringLiteral(".pdf"));
            const ProgramRun run = runHeadless(
                guia(pdf, QStringLiteral("1.234.567,89")), programa, { QStringLiteral("LANG=") + lang });
            QVERIFY2(run.status == 0, qPrintable(run.err));
            const QList<PdfWord> palavras = PdfText::words(pdf);
            // Fields 6 and 11 of both copies.
            QCOMPARE(PdfText::find(palavras, QStringLiteral("1.234.567,89")).size(), 4);
        }
    }
};

QTEST_GUILESS_MAIN(TestComandoSemJanela)
#include "tst_comandosemjanela.moc"
