// Printing the page through a scheduler of the test's own: the dialog
// answered through its seam, the job read back from the queue's file.

#include "gui/print/PrintDialog.h"
#include "gui/print/PrintQueue.h"
#include "gui/print/SlipPrinter.h"

#include "support/BarcodeReader.h"
#include "support/PdfText.h"
#include "support/PrivateCups.h"
#include "support/TickWatch.h"

#include "support/SlipFixture.h"

#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString kFila = QStringLiteral("GPS_PDF");
SlipReport relatorio()
{
    return SlipFixture::relatorio(SlipFixture::valoresComCodigo());
}

bool cupsTool(const QString& nome, const QStringList& argumentos)
{
    const QString programa
        = QStandardPaths::findExecutable(nome, { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin") });
    QProcess processo;
    processo.start(programa, argumentos);
    return processo.waitForFinished(20000) && processo.exitStatus() == QProcess::NormalExit
        && processo.exitCode() == 0;
}

using Estado = SlipPrinter::Resultado::Estado;

} // namespace

class TestSlipPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Before the first libcups call of this thread.
        if (PrivateCups::available())
            m_cups = std::make_unique<PrivateCups>();
        PrintDialog::setTestMode(true);
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        if (!m_cups)
            QSKIP("cupsd or lpadmin is not installed: printing needs a scheduler to talk to");
        QVERIFY2(m_cups->start(), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->addPdfQueue(kFila), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->setDefault(kFila), qPrintable(m_cups->errorString()));
        PrintDialog::setTestMode(true);
    }

    void cleanup()
    {
        SlipPrinter::setAoMostrarProgressoForTest({});
        if (m_cups)
            m_cups->stop();
    }

    // The dialog comes preset; on confirmation the queue gets one job named
    // "Report" holding the page, bars and all.
    void confirmarImprimeAPagina()
    {
        PrintDialog::setNextAnswer(true);
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QCOMPARE(r.falha, QString());
        QCOMPARE(r.estado, Estado::Impresso);

        QCOMPARE(PrintDialog::shown().size(), 1);
        const PrintDialog::Shown aberto = PrintDialog::shown().first();
        QCOMPARE(aberto.printerName, kFila);
        QCOMPARE(aberto.pageSize, QPageSize::A4);
        QCOMPARE(aberto.docName, QStringLiteral("Report"));

        QVERIFY(PrintQueue::jobAfter(kFila, 0, QStringLiteral("Report")) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(kFila), 1, 30000);
        const QString saida = m_cups->outputPath(kFila);
        QCOMPARE(PdfText::pageCount(saida), 1);
        const QList<PdfWord> palavras = PdfText::words(saida);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("GUIA DA PREVIDÊNCIA SOCIAL - GPS")).size(), 2);
        QCOMPARE(PdfText::find(palavras, QStringLiteral("01292024057-0")).size(), 2);
        QCOMPARE(PdfText::imageEncodings(saida), QStringList());
        const QImage pagina = PdfText::render(saida, 300);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(pagina, 1, 300)), SlipFixture::kNumero);
        QCOMPARE(decodeItf(SlipFixture::areaCodigoBarras(pagina, 2, 300)), SlipFixture::kNumero);
    }

    // A class of printers as the default destination prints like a printer.
    void classeComoDestinoPadrao()
    {
        const QString classe = QStringLiteral("GPS_CLASSE");
        QVERIFY(cupsTool(
            QStringLiteral("lpadmin"), { QStringLiteral("-p"), kFila, QStringLiteral("-c"), classe }));
        QVERIFY(cupsTool(QStringLiteral("cupsaccept"), { classe }));
        QVERIFY(cupsTool(QStringLiteral("cupsenable"), { classe }));
        QVERIFY(m_cups->setDefault(classe));
        PrintDialog::setNextAnswer(true);
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QCOMPARE(r.falha, QString());
        QCOMPARE(r.estado, Estado::Impresso);
        QCOMPARE(PrintDialog::shown().last().printerName, classe);
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(classe), 1, 30000);
    }

    void cancelarODialogoNaoImprime()
    {
        PrintDialog::setNextAnswer(false);
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QCOMPARE(r.estado, Estado::Cancelado);
        QCOMPARE(r.falha, QString());
        QCOMPARE(PrintQueue::lastJobId(kFila), 0);
    }

    void cancelarNaJanelaDeProgressoNaoImprime()
    {
        bool mostrada = false;
        SlipPrinter::setAoMostrarProgressoForTest([&](QProgressDialog& progresso) {
            mostrada = progresso.isVisible();
            progresso.cancel();
        });
        PrintDialog::setNextAnswer(true);
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QVERIFY(mostrada);
        QCOMPARE(r.estado, Estado::Cancelado);
        QCOMPARE(PrintQueue::lastJobId(kFila), 0);
    }

    // A queue that refuses jobs, before or while the job is made, and one
    // removed meanwhile: the user is told, never left with silence.
    void impressoraQueNaoAceita_data()
    {
        QTest::addColumn<bool>("duranteImpressao");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("rejecting")
            << false << "reject"
            << "A impressora \"GPS_PDF\" não está aceitando trabalhos de impressão. A GPS "
               "não foi impressa.";
        QTest::newRow("removed") << false << "delete"
                                 << "A impressora \"GPS_PDF\" não foi encontrada. A GPS não foi impressa.";
        QTest::newRow("rejecting while printing") << true << "reject"
                                                  << "O sistema de impressão recusou a GPS enviada para a "
                                                     "impressora \"GPS_PDF\". A GPS não foi impressa.";
        QTest::newRow("removed while printing") << true << "delete"
                                                << "O sistema de impressão recusou a GPS enviada para a "
                                                   "impressora \"GPS_PDF\". A GPS não foi impressa.";
    }

    void impressoraQueNaoAceita()
    {
        QFETCH(bool, duranteImpressao);
        QFETCH(QString, acao);
        QFETCH(QString, mensagem);
        const auto agir = [&] {
            if (acao == QLatin1String("reject"))
                QVERIFY(cupsTool(QStringLiteral("cupsreject"), { kFila }));
            else
                QVERIFY(m_cups->deleteQueue(kFila));
        };
        if (duranteImpressao)
            SlipPrinter::setAoMostrarProgressoForTest([&](QProgressDialog&) { agir(); });
        // The user picked the printer while it still took jobs.
        PrintDialog::setNextAnswer(
            true, duranteImpressao ? std::function<void(QPrinter&)>() : [&](QPrinter&) { agir(); });
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QCOMPARE(r.estado, Estado::Falhou);
        QCOMPARE(r.falha, mensagem);
        QCOMPARE(PrintQueue::jobAfter(kFila, 0, QStringLiteral("Report")), 0);
    }

    // With no print system at all Qt offers only a PDF file, named nothing.
    void semImpressoraNenhuma()
    {
        m_cups->stop();
        PrintDialog::setNextAnswer(true);
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QCOMPARE(r.estado, Estado::Falhou);
        QCOMPARE(r.falha, QStringLiteral("Nenhuma impressora foi encontrada. A GPS não foi impressa."));
    }

    void semSistemaDeImpressao()
    {
        PrintDialog::setNextAnswer(true, [&](QPrinter&) { m_cups->stop(); });
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        QCOMPARE(r.estado, Estado::Falhou);
        QCOMPARE(r.falha,
            QStringLiteral("O sistema de impressão não respondeu. A GPS não foi impressa.\r"
                           "Ela pode ser salva em arquivo PDF com o botão Salvar PDF (Ctrl+S)."));
    }

    // The print system goes silent at each place the print path asks it:
    // before the printer is made (Qt asks for the printers there), as the
    // dialog is confirmed, before the job goes out. The user hears of it
    // within seconds, nothing is sent, and this thread's timers keep firing
    // all along: a thread blocked in a print call would show a gap as long as
    // the call (a minute and more).
    void sistemaCalado_data()
    {
        QTest::addColumn<QString>("quando");
        QTest::newRow("before the printer is made") << "antes";
        QTest::newRow("while the dialog is open") << "dialogo";
        QTest::newRow("before the job goes out") << "envio";
    }

    void sistemaCalado()
    {
        QFETCH(QString, quando);
        const auto congelar = [&] {
            QVERIFY(m_cups->freeze());
            m_cups->thawAfter(30000);
        };
        if (quando == QLatin1String("antes"))
            congelar();
        if (quando == QLatin1String("envio"))
            SlipPrinter::setAoMostrarProgressoForTest([&](QProgressDialog&) { congelar(); });
        PrintDialog::setNextAnswer(true,
            quando == QLatin1String("dialogo")
                ? std::function<void(QPrinter&)>([&](QPrinter&) { congelar(); })
                : std::function<void(QPrinter&)>());
        TickWatch relogio;
        relogio.start();
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        relogio.stop();
        QVERIFY(m_cups->thaw());
        QCOMPARE(r.estado, Estado::Falhou);
        QCOMPARE(r.falha,
            QStringLiteral("O sistema de impressão não respondeu. A GPS não foi impressa.\r"
                           "Ela pode ser salva em arquivo PDF com o botão Salvar PDF (Ctrl+S)."));
        QVERIFY2(relogio.longestGapMs() < 1000,
            qPrintable(QStringLiteral("no tick for %1 ms").arg(relogio.longestGapMs())));
        QVERIFY(relogio.ticks() > 0);
        QCOMPARE(PrintDialog::shown().isEmpty(), quando == QLatin1String("antes"));
        QCOMPARE(PrintQueue::lastJobId(kFila), 0);
    }

    // The dialog's "print to file".
    void imprimirEmArquivo_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<bool>("grava");
        QTest::newRow("writable") << m_dir.filePath(QStringLiteral("guia.pdf")) << true;
        QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("nada/guia.pdf")) << false;
    }

    void imprimirEmArquivo()
    {
        QFETCH(QString, arquivo);
        QFETCH(bool, grava);
        PrintDialog::setNextAnswer(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(arquivo);
        });
        if (!grava)
            QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(), nullptr);
        if (grava) {
            QCOMPARE(r.estado, Estado::Impresso);
            QCOMPARE(PdfText::find(PdfText::words(arquivo), QStringLiteral("85800000012-7")).size(), 2);
        } else {
            QCOMPARE(r.estado, Estado::Falhou);
            QCOMPARE(
                r.falha, QStringLiteral("Não foi possível gravar a GPS no arquivo \"%1\".").arg(arquivo));
        }
        QCOMPARE(PrintQueue::lastJobId(kFila), 0);
    }
};

QTEST_MAIN(TestSlipPrint)
#include "tst_slipprint.moc"
