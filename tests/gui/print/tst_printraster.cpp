// The slip as printers put it on paper: the job's PDF from a scheduler of the
// test's own, and a saved PDF, rasterised by CUPS's sample drivers
// (Ghostscript alone where none runs at that resolution), both copies read
// back by two readers. And the question before printing a barcode on a
// printer below 180 dpi.

#include "gui/platform/MessageBox.h"
#include "gui/print/PrintDialog.h"
#include "gui/print/PrintQueue.h"
#include "gui/print/SlipPrinter.h"
#include "slip/Barcode.h"
#include "slip/SlipPdf.h"

#include "support/BarcodeReader.h"
#include "support/PrinterRaster.h"
#include "support/PrivateCups.h"

#include "support/SlipFixture.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace SlipFixture;
using Page = PrinterRaster::Page;

Q_DECLARE_METATYPE(MessageBox::Answer)
Q_DECLARE_METATYPE(SlipPrinter::Resultado::Estado)

namespace {

using Estado = SlipPrinter::Resultado::Estado;

// Widths of the dark and light runs along the middle row of a copy's bars,
// from the first dark dot to the last.
QList<int> corridas(const QImage& area)
{
    const QImage cinza = area.convertToFormat(QImage::Format_Grayscale8);
    const uchar* linha = cinza.constScanLine(cinza.height() / 2);
    QList<int> larguras;
    bool escuro = false;
    for (int x = 0; x < cinza.width(); ++x) {
        const bool agora = linha[x] < 128;
        if (larguras.isEmpty() && !agora)
            continue;
        if (larguras.isEmpty() || agora != escuro) {
            larguras << 0;
            escuro = agora;
        }
        ++larguras.last();
    }
    if (!larguras.isEmpty() && !escuro)
        larguras.removeLast();
    return larguras;
}

// The page's barcode box of a copy, with the quiet zone a scanner needs.
QRectF areaComZonaClara(int via)
{
    return naPagina(via == 1 ? QStringLiteral("ppBarCode1") : QStringLiteral("ppBarCode2"))
        .adjusted(-4, -2, 4, 2);
}

} // namespace

class TestPrintRaster : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateCups> m_cups;
    std::unique_ptr<PrinterRaster> m_raster;

    QString driver(const QString& arquivo)
    {
        QString erro;
        const QString ppd = m_raster->sampleDriver(arquivo, &erro);
        if (ppd.isEmpty())
            qWarning("%s", qPrintable(erro));
        return ppd;
    }

    // The printers, each with the driver that rasterises a job for it (or
    // Ghostscript alone) at its resolution.
    static void impressoras()
    {
        QTest::addColumn<QString>("resolucao");
        QTest::addColumn<QString>("ppd");
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<int>("dpi");

        const QString a4 = QStringLiteral("PageSize=A4");
        // The label printers take no A4 by name, but any page up to their
        // roll's length.
        const QString a4Rolo = QStringLiteral("PageSize=Custom.595x842");
        const auto linha = [](const char* nome, int dpi, const char* ppd, const QString& pagina) {
            const QString resolucao = QStringLiteral("%1dpi").arg(dpi);
            QStringList opcoes;
            if (ppd[0])
                opcoes << QStringLiteral("Resolution=") + resolucao << pagina;
            QTest::newRow(nome) << resolucao << QString::fromLatin1(ppd) << opcoes << dpi;
        };
        linha("Epson 24-pin, 180 dpi", 180, "epson24.ppd", a4);
        linha("Ghostscript, 200 dpi", 200, "", QString());
        linha("Zebra EPL2 label, 203 dpi", 203, "zebraep2.ppd", a4Rolo);
        linha("Ghostscript, 240 dpi", 240, "", QString());
        linha("HP LaserJet, 300 dpi", 300, "laserjet.ppd", a4);
        linha("Epson 24-pin, 360 dpi", 360, "epson24.ppd", a4);
        linha("HP LaserJet, 600 dpi", 600, "laserjet.ppd", a4);
        linha("Ghostscript, 720 dpi", 720, "", QString());
        linha("Ghostscript, 1200 dpi", 1200, "", QString());
    }

    // The first page as the printer's driver rasterises it; null, with a
    // warning, when it could not.
    Page rasterizar(const QString& pdf, const QString& ppd, const QStringList& opcoes, int dpi)
    {
        QString erro;
        const Page pagina = ppd.isEmpty() ? m_raster->ghostscript(pdf, dpi, &erro)
                                          : m_raster->cupsfilter(pdf, driver(ppd), opcoes, &erro);
        if (pagina.isNull())
            qWarning("%s", qPrintable(erro));
        return pagina;
    }

    // What a reader read in a copy where it did not read the slip's number;
    // empty when both readers read both copies.
    static QString falhasDeLeitura(const Page& pagina)
    {
        QStringList falhas;
        for (int via = 1; via <= 2; ++via) {
            const QImage area = pagina.area(areaComZonaClara(via));
            const QString lidos[] = { decodeItf(area), decodeItfZbar(area) };
            const char* const leitores[] = { "zxing", "ZBar" };
            for (int i = 0; i < 2; ++i) {
                if (lidos[i] != kNumero)
                    falhas << QStringLiteral("copy %1, %2 read \"%3\"").arg(via).arg(leitores[i], lidos[i]);
            }
        }
        return falhas.join(QStringLiteral("; "));
    }

private slots:
    void initTestCase()
    {
        // Before the first libcups call of this thread.
        if (PrivateCups::available())
            m_cups = std::make_unique<PrivateCups>();
        if (PrinterRaster::available())
            m_raster = std::make_unique<PrinterRaster>();
        PrintDialog::setTestMode(true);
        MessageBox::setTestMode(true);
    }

    void init()
    {
        if (!m_cups)
            QSKIP("cupsd or lpadmin is not installed: printing needs a scheduler to talk to");
        if (!m_raster)
            QSKIP("cupsfilter, Ghostscript, ppdc or CUPS's sample drivers are not installed");
        QVERIFY2(m_cups->start(), qPrintable(m_cups->errorString()));
        PrintDialog::setTestMode(true);
        MessageBox::setTestMode(true);
    }

    void cleanup()
    {
        if (m_cups)
            m_cups->stop();
    }

    // Each printer prints the job's PDF through its own driver at its own
    // resolution; both copies must read, and every bar and space must come
    // out as a whole, even number of the printer's dots: one narrow width,
    // one wide width two to three times it.
    void codigoLidoComoAImpressoraImprime_data() { impressoras(); }

    void codigoLidoComoAImpressoraImprime()
    {
        QFETCH(QString, resolucao);
        QFETCH(QString, ppd);
        QFETCH(QStringList, opcoes);
        QFETCH(int, dpi);

        // The queue the program prints to says what its driver prints at.
        const QString fila = QStringLiteral("GPS_RASTER");
        QVERIFY2(m_cups->addPdfQueue(fila, resolucao), qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->setDefault(fila), qPrintable(m_cups->errorString()));
        PrintDialog::setNextAnswer(true);
        const SlipPrinter::Resultado r = SlipPrinter::imprimir(relatorio(valoresComCodigo()), nullptr);
        QCOMPARE(r.falha, QString());
        QCOMPARE(r.estado, Estado::Impresso);
        QCOMPARE(MessageBox::shown().size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(PrivateCups::completedJobs(fila), 1, 30000);

        const Page pagina = rasterizar(m_cups->outputPath(fila), ppd, opcoes, dpi);
        QVERIFY(!pagina.isNull());
        QCOMPARE(pagina.dpiX, dpi);
        const QString falhas = falhasDeLeitura(pagina);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas));

        const QList<int> larguras = corridas(pagina.area(areaComZonaClara(1)));
        QCOMPARE(larguras.size(), ElementosCodigoBarras(kNumero).size());
        const int estreita = *std::min_element(larguras.begin(), larguras.end());
        const int larga = *std::max_element(larguras.begin(), larguras.end());
        for (int i = 0; i < larguras.size(); ++i) {
            QVERIFY2(larguras.at(i) == estreita || larguras.at(i) == larga,
                qPrintable(QStringLiteral("%1 %2 of %3 dots, narrow %4, wide %5")
                               .arg(i % 2 == 0 ? "bar" : "space")
                               .arg(i)
                               .arg(larguras.at(i))
                               .arg(estreita)
                               .arg(larga)));
        }
        QVERIFY2(larga >= 2 * estreita && larga <= 3 * estreita,
            qPrintable(QStringLiteral("narrow %1, wide %2 dots").arg(estreita).arg(larga)));
    }

    // A saved PDF (Salvar PDF, emissor-gps guia, emissor-gps lote) is printed later, on a
    // printer nobody asked: it must read on every one of them.
    void pdfSalvoLidoEmQualquerImpressora_data() { impressoras(); }

    void pdfSalvoLidoEmQualquerImpressora()
    {
        QFETCH(QString, ppd);
        QFETCH(QStringList, opcoes);
        QFETCH(int, dpi);

        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        const QString pdf = pasta.filePath(QStringLiteral("guia.pdf"));
        QString erro;
        QVERIFY2(SlipPdf::gravar(pdf, relatorio(valoresComCodigo()), QStringLiteral("gps"), &erro),
            qPrintable(erro));

        const Page pagina = rasterizar(pdf, ppd, opcoes, dpi);
        QVERIFY(!pagina.isNull());
        QCOMPARE(pagina.dpiX, dpi);
        const QString falhas = falhasDeLeitura(pagina);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas));
    }

    // A printer set to a draft mode: the user hears of it before anything is
    // sent, with the finer modes it offers, and decides.
    void resolucaoBaixaPerguntaAntes_data()
    {
        QTest::addColumn<QString>("opcaoFila");
        QTest::addColumn<QString>("opcaoDialogo");
        QTest::addColumn<bool>("comCodigo");
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<MessageBox::Answer>("resposta");
        QTest::addColumn<Estado>("estado");

        using A = MessageBox::Answer;
        QTest::newRow("draft, printing refused")
            << QString() << QString() << true << true << A::No << Estado::Cancelado;
        QTest::newRow("draft, printed all the same")
            << QString() << QString() << true << true << A::Yes << Estado::Impresso;
        QTest::newRow("finer mode chosen in the dialog")
            << QString() << QStringLiteral("180dpi") << true << false << A::No << Estado::Impresso;
        QTest::newRow("draft chosen in the dialog")
            << QStringLiteral("Resolution=360dpi") << QStringLiteral("120x60dpi") << true << true << A::No
            << Estado::Cancelado;
        QTest::newRow("queue set to a finer mode")
            << QStringLiteral("Resolution=180dpi") << QString() << true << false << A::No << Estado::Impresso;
        QTest::newRow("draft, slip without barcode")
            << QString() << QString() << false << false << A::No << Estado::Impresso;
    }

    void resolucaoBaixaPerguntaAntes()
    {
        QFETCH(QString, opcaoFila);
        QFETCH(QString, opcaoDialogo);
        QFETCH(bool, comCodigo);
        QFETCH(bool, pergunta);
        QFETCH(MessageBox::Answer, resposta);
        QFETCH(Estado, estado);

        // CUPS's Epson 24-pin driver starts at 120 x 60 dpi.
        const QString fila = QStringLiteral("GPS_EPSON");
        const QString ppd = driver(QStringLiteral("epson24.ppd"));
        QVERIFY(!ppd.isEmpty());
        QVERIFY2(m_cups->addDriverQueue(
                     fila, ppd, opcaoFila.isEmpty() ? QStringList() : QStringList { opcaoFila }),
            qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->setDefault(fila), qPrintable(m_cups->errorString()));

        MessageBox::setNextAnswer(resposta);
        PrintDialog::setNextAnswer(true, [&](QPrinter& printer) {
            // What the dialog's printer properties leave behind.
            if (!opcaoDialogo.isEmpty())
                printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                    QStringList { QStringLiteral("Resolution"), opcaoDialogo });
        });
        const SlipReport r = relatorio(comCodigo ? valoresComCodigo() : valoresSemCodigo());
        const SlipPrinter::Resultado resultado = SlipPrinter::imprimir(r, nullptr);
        QCOMPARE(resultado.falha, QString());
        QCOMPARE(resultado.estado, estado);

        if (pergunta) {
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(MessageBox::shown().first().icon, MessageBox::Icon::Question);
            QCOMPARE(MessageBox::shown().first().text,
                QStringLiteral("A impressora \"GPS_EPSON\" imprime em 120 x 60 dpi, resolução baixa demais "
                               "para o código de barras: o banco pode não conseguir lê-lo.\n"
                               "Escolha nas propriedades da impressora um modo mais fino (180 dpi, "
                               "360 x 180 dpi ou 360 dpi).\n\n"
                               "Imprimir assim mesmo?"));
        } else {
            QCOMPARE(MessageBox::shown().size(), 0);
        }
        const bool impresso = estado == Estado::Impresso;
        QCOMPARE(PrintQueue::jobAfter(fila, 0, QStringLiteral("Report")) > 0, impresso);
    }

    // The question goes to whoever the caller names, not to a box of its own.
    void perguntaPeloChamador()
    {
        const QString fila = QStringLiteral("GPS_EPSON");
        QVERIFY2(m_cups->addDriverQueue(fila, driver(QStringLiteral("epson24.ppd"))),
            qPrintable(m_cups->errorString()));
        QVERIFY2(m_cups->setDefault(fila), qPrintable(m_cups->errorString()));
        QStringList perguntas;
        PrintDialog::setNextAnswer(true);
        const SlipPrinter::Resultado r
            = SlipPrinter::imprimir(relatorio(valoresComCodigo()), nullptr, [&](const QString& texto) {
                  perguntas << texto;
                  return false;
              });
        QCOMPARE(r.estado, Estado::Cancelado);
        QCOMPARE(perguntas.size(), 1);
        QVERIFY(perguntas.first().startsWith(
            QStringLiteral("A impressora \"GPS_EPSON\" imprime em 120 x 60 dpi")));
        QCOMPARE(MessageBox::shown().size(), 0);
        QCOMPARE(PrintQueue::lastJobId(fila), 0);
    }
};

QTEST_MAIN(TestPrintRaster)
#include "tst_printraster.moc"
