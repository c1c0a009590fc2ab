// The printed page read back from its PDF and its raster, as the bank's
// clerk and scanner see it: every text at its place, the bars readable.

#include "slip/Barcode.h"
#include "slip/SlipLayout.h"
#include "slip/SlipRenderer.h"

#include "support/BarcodeReader.h"
#include "support/PdfText.h"

#include "support/SlipFixture.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace SlipFixture;

namespace {

int pixelsEscuros(const QImage& pagina, const QRectF& mm, int dpi)
{
    const QImage area = pagina.copy(emPixels(mm, dpi)).convertToFormat(QImage::Format_Grayscale8);
    int escuros = 0;
    for (int y = 0; y < area.height(); ++y) {
        const uchar* linha = area.constScanLine(y);
        for (int x = 0; x < area.width(); ++x)
            escuros += linha[x] < 160 ? 1 : 0;
    }
    return escuros;
}

} // namespace

class TestSlipPage : public QObject
{
    Q_OBJECT

private:
    QString gerarPdf(const SlipReport& r, const QString& nome)
    {
        const QString caminho = m_dir.filePath(nome);
        QPdfWriter pdf(caminho);
        pdf.setPageLayout(SlipRenderer::layoutPagina());
        if (!SlipRenderer::imprimir(pdf, r))
            qFatal("PDF not written");
        return caminho;
    }

    QList<PdfWord> palavras(const QString& pdf)
    {
        QString erro;
        const QList<PdfWord> lidas = PdfText::words(pdf, 1, &erro);
        if (lidas.isEmpty())
            qWarning("%s", qPrintable(erro));
        return lidas;
    }

    QTemporaryDir m_dir;
    QString m_pdfCom;
    QString m_pdfSem;
    QList<PdfWord> m_com;
    QList<PdfWord> m_sem;

private slots:
    void initTestCase()
    {
        QVERIFY2(PdfText::available(), "poppler-utils (pdftotext, pdftoppm, pdfimages) are needed");
        QVERIFY(m_dir.isValid());
        m_pdfCom = gerarPdf(relatorio(valoresComCodigo()), QStringLiteral("com.pdf"));
        m_pdfSem = gerarPdf(relatorio(valoresSemCodigo()), QStringLiteral("sem.pdf"));
        m_com = palavras(m_pdfCom);
        m_sem = palavras(m_pdfSem);
        QVERIFY(!m_com.isEmpty());
        QVERIFY(!m_sem.isEmpty());
    }

    void umaPagina()
    {
        QCOMPARE(PdfText::pageCount(m_pdfCom), 1);
        QCOMPARE(PdfText::pageCount(m_pdfSem), 1);
    }

    // Positions as the form was designed, in mm from the band's corner;
    // right-aligned values are placed by their right edge.
    void textoNaPosicao_data()
    {
        QTest::addColumn<bool>("semCodigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("direita");

        struct Linha
        {
            const char* nome1;
            const char* nome2;
            QString texto;
            double left1, left2, top1, top2, width;
            bool direita;
            bool semCodigo;
        };
        const QString ppm1Linha1 = kContribuinte.section(QLatin1Char('\n'), 0, 0);
        const QList<Linha> linhas {
            { "ppLabel2", "ppLabel20", "MINISTÉRIO DA PREVIDÊNCIA SOCIAL - MPS", 48.154, 48.154, 11.642,
                118.004, 0, false, false },
            { "ppLabel3", "ppLabel21", "KABREZAL - JEV", 48.154, 48.154, 15.346, 121.709, 0, false, false },
            { "ppLabel4", "ppLabel22", "INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS", 48.154, 48.154, 19.050,
                125.413, 0, false, false },
            { "ppLabel1", "ppLabel23", "GUIA DA PREVIDÊNCIA SOCIAL - GPS", 48.154, 48.154, 23.813, 130.440, 0,
                false, false },
            { "ppLabel6", "ppLabel24", "3 - CÓDIGO DE PAGAMENTO", 123.561, 123.561, 10.319, 116.681, 0, false,
                false },
            { "ppl3", "ppl3a", "2100", 161.396, 161.396, 9.790, 115.888, 29.369, false, false },
            { "ppLabel7", "ppLabel25", "4 - COMPETÊNCIA", 123.561, 123.561, 18.256, 124.354, 0, false,
                false },
            { "ppl4", "ppl4a", "05/2024", 161.396, 161.396, 17.727, 123.561, 29.369, false, false },
            { "ppLabel8", "ppLabel26", "5 - IDENTIFICADOR", 123.561, 123.561, 25.665, 131.763, 0, false,
                false },
            { "ppl5", "ppl5a", "27.182.818/0001-29", 161.396, 161.396, 25.400, 131.498, 31.221, false,
                false },
            { "ppLabel9", "ppLabel27", "6 - VALOR INSS", 123.561, 123.561, 33.602, 139.436, 0, false, false },
            { "ppl6", "ppl6a", "1.234,56", 162.454, 162.719, 32.808, 138.907, 29.369, true, false },
            { "ppLabel10", "ppLabel29", "7 -", 123.561, 123.561, 41.275, 147.109, 0, false, false },
            { "ppLabel11", "ppLabel30", "8 -", 123.561, 123.561, 49.213, 154.782, 0, false, false },
            { "ppLabel12", "ppLabel33", "9 - VALOR DE OUTRAS", 123.561, 123.561, 56.356, 162.719, 0, false,
                false },
            { "ppLabel13", "ppLabel34", "ENTIDADES", 130.704, 130.704, 59.531, 165.894, 0, false, false },
            { "ppl9", "ppl9a", "100,00", 162.454, 162.719, 57.150, 162.984, 29.369, true, true },
            { "ppLabel14", "ppLabel35", "10 - ATM / MULTA E", 123.561, 123.561, 65.617, 171.715, 0, false,
                false },
            { "ppLabel15", "ppLabel36", "JUROS", 131.763, 131.763, 68.792, 174.890, 0, false, false },
            { "ppl10", "ppl10a", "5,00", 162.454, 162.719, 66.411, 171.980, 29.369, true, true },
            { "ppLabel16", "ppLabel37", "11 - TOTAL", 123.561, 123.561, 77.788, 183.621, 0, false, false },
            { "ppl11", "ppl11a", "1.234,56", 162.454, 162.719, 77.523, 182.827, 29.369, true, false },
            { "ppLabel17", "ppLabel38", "12 - AUTENTICAÇÃO BANCÁRIA", 136.790, 138.642, 85.990, 192.088, 0,
                false, false },
            { "ppLabel5", "ppLabel28", "1 - NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE", 10.848, 10.848,
                32.279, 138.377, 0, false, false },
            { "ppm1", "ppm2", ppm1Linha1, 13.758, 13.494, 36.777, 142.875, 105.039, false, false },
            { "ppLabel18", "ppLabel31", "2 - VENCIMENTO", 10.848, 10.848, 57.150, 162.190, 0, false, false },
            { "ppLabel19", "ppLabel32", "(Uso exclusivo do INSS)", 11.113, 11.113, 59.796, 165.629, 0, false,
                false },
            { "ppl2", "ppl2a", "20/06/2024", 57.415, 57.415, 57.415, 163.513, 29.369, false, false },
            { "ppRichText1", "ppRichText2", "ATENÇÃO:", 11.377, 11.377, 66.146, 172.244, 108.215, false,
                false },
            { "ppBC1", "ppBC1a", "85800000012-7", 21.167, 21.167, 87.577, 193.411, 21.431, false, false },
            { "ppBC2", "ppBC2a", "34560270210-0", 46.038, 46.038, 87.577, 193.411, 21.431, false, false },
            { "ppBC3", "ppBC3a", "02718281800-6", 70.644, 70.644, 87.577, 193.411, 21.431, false, false },
            { "ppBC4", "ppBC4a", "01292024057-0", 95.250, 95.250, 87.577, 193.411, 21.431, false, false },
            { "ppLabel39", "ppLabel40", QString(QChar(0x2702)), 5.292, 5.556, 107.156, 212.461, 0, false,
                false },
        };
        for (const Linha& l : linhas) {
            QTest::newRow(l.nome1) << l.semCodigo << l.texto << l.left1 << l.top1 << l.width << l.direita;
            QTest::newRow(l.nome2) << l.semCodigo << l.texto << l.left2 << l.top2 << l.width << l.direita;
        }
    }

    void textoNaPosicao()
    {
        QFETCH(bool, semCodigo);
        QFETCH(QString, texto);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(bool, direita);

        const QRectF caixa = naPagina(QRectF(left, top, width, 1));
        const QPointF esperado = direita ? caixa.topRight() : caixa.topLeft();
        const QList<QRectF> achados = PdfText::find(semCodigo ? m_sem : m_com, texto);
        QVERIFY2(!achados.isEmpty(), qPrintable(texto));
        // Both copies print the same text: take the one meant here.
        QRectF achado = achados.first();
        for (const QRectF& a : achados) {
            if (qAbs(a.top() - esperado.y()) < qAbs(achado.top() - esperado.y()))
                achado = a;
        }
        const QPointF real = direita ? achado.topRight() : achado.topLeft();
        QVERIFY2(qAbs(real.x() - esperado.x()) <= 0.2,
            qPrintable(QStringLiteral("x %1 mm, expected %2 mm").arg(real.x()).arg(esperado.x())));
        QVERIFY2(qAbs(real.y() - esperado.y()) <= 0.2,
            qPrintable(QStringLiteral("y %1 mm, expected %2 mm").arg(real.y()).arg(esperado.y())));
        if (width > 0) {
            QVERIFY2(achado.left() >= caixa.left() - 0.05 && achado.right() <= caixa.right() + 0.05,
                qPrintable(QStringLiteral("%1 to %2 mm outside its box %3 to %4 mm")
                               .arg(achado.left())
                               .arg(achado.right())
                               .arg(caixa.left())
                               .arg(caixa.right())));
        }
    }

    void ambasViasComOsMesmosTextos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("digitable line 1") << QStringLiteral("85800000012-7");
        QTest::newRow("digitable line 4") << QStringLiteral("01292024057-0");
        QTest::newRow("identifier") << QStringLiteral("27.182.818/0001-29");
        QTest::newRow("field 1, last line") << QStringLiteral("SAO PAULO - SP");
        QTest::newRow("scissors") << QString(QChar(0x2702));
    }

    void ambasViasComOsMesmosTextos()
    {
        QFETCH(QString, texto);
        const QList<QRectF> achados = PdfText::find(m_com, texto);
        QCOMPARE(achados.size(), 2);
        // One in each copy, about a copy's height apart.
        const double distancia = qAbs(achados.at(1).top() - achados.at(0).top());
        QVERIFY2(
            qAbs(distancia - SlipLayout::kDeslocamentoVia2) < 1.0, qPrintable(QString::number(distancia)));
    }

    void contribuinteLinhaPorLinha()
    {
        for (const char* memo : { "ppm1", "ppm2" }) {
            const QList<PdfWord> palavras = PdfText::wordsIn(m_com, naPagina(QLatin1String(memo)));
            QStringList texto;
            for (const PdfWord& p : palavras)
                texto << p.text;
            QCOMPARE(texto.join(QLatin1Char(' ')),
                QString(kContribuinte).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            // Three lines, one under the other.
            QList<double> topos;
            for (const PdfWord& p : palavras) {
                if (topos.isEmpty() || p.mm.top() - topos.last() > 1)
                    topos << p.mm.top();
            }
            QCOMPARE(topos.size(), 3);
        }
    }

    void avisoCompletoNaSuaCaixa()
    {
        const QString esperado = SlipLayout::avisoDestaque() + QLatin1Char(' ') + SlipLayout::avisoTexto();
        for (const char* aviso : { "ppRichText1", "ppRichText2" }) {
            // Ligatures read back as their letters.
            const QString lido = PdfText::textIn(m_com, naPagina(QLatin1String(aviso)))
                                     .normalized(QString::NormalizationForm_KC);
            QCOMPARE(lido, esperado);
        }
    }

    // The lead-in is set larger (8 pt) than the paragraph (7 pt).
    void avisoEmDuasFontes()
    {
        const QList<QRectF> destaque = PdfText::find(m_com, QStringLiteral("ATENÇÃO:"));
        const QList<QRectF> texto = PdfText::find(m_com, QStringLiteral("vedada"));
        QCOMPARE(destaque.size(), 2);
        QCOMPARE(texto.size(), 2);
        const double razao = destaque.first().height() / texto.first().height();
        QVERIFY2(qAbs(razao - 8.0 / 7.0) < 0.02, qPrintable(QString::number(razao)));
    }

    // Set vertically left of each copy's grid, reading bottom to top.
    void marcasDasVias_data()
    {
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QStringList>("palavras");
        QTest::newRow("copy 1") << "ppImage3" << QStringList { "1ª", "via", "JEV" };
        QTest::newRow("copy 2") << "ppImage4" << QStringList { "2ª", "via", "CONTRIBUINTE" };
    }

    void marcasDasVias()
    {
        QFETCH(QString, marca);
        QFETCH(QStringList, palavras);
        const QList<PdfWord> dentro = PdfText::wordsIn(m_com, naPagina(marca));
        QCOMPARE(dentro.size(), palavras.size());
        // Lines come out top first: the last word of the mark is at the top.
        for (int i = 0; i < dentro.size(); ++i)
            QCOMPARE(dentro.at(i).text, palavras.at(palavras.size() - 1 - i));
        // Set sideways: the word runs up the page.
        QVERIFY(dentro.first().mm.height() > dentro.first().mm.width());
    }

    void camposVaziosEmBranco_data()
    {
        QTest::addColumn<bool>("semCodigo");
        QTest::addColumn<QRectF>("area");
        // The value cells of rows 7 and 8, right of the captions' column.
        const QRectF linhas7e8(160.5, 40.0, 32.5, 14.5);
        QTest::newRow("7 and 8, copy 1") << false << linhas7e8;
        QTest::newRow("7 and 8, copy 2") << false << linhas7e8.translated(0, SlipLayout::kDeslocamentoVia2);
        QTest::newRow("7 and 8, copy 1, no barcode") << true << linhas7e8;
        QTest::newRow("7 and 8, copy 2, no barcode")
            << true << linhas7e8.translated(0, SlipLayout::kDeslocamentoVia2);
        for (const char* campo : { "ppl9", "ppl9a", "ppl10", "ppl10a" })
            QTest::newRow(campo) << false << SlipLayout::elemento(QLatin1String(campo)).mm;
        for (const char* bloco : { "ppShape1", "ppShape4", "ppShape5", "ppShape8" })
            QTest::newRow(bloco) << true << SlipLayout::elemento(QLatin1String(bloco)).mm;
    }

    void camposVaziosEmBranco()
    {
        QFETCH(bool, semCodigo);
        QFETCH(QRectF, area);
        QCOMPARE(PdfText::textIn(semCodigo ? m_sem : m_com, naPagina(area)), QString());
    }

    void semImagensNoPdf()
    {
        // The bars are vector shapes: nothing a PDF writer could JPEG.
        QCOMPARE(PdfText::imageEncodings(m_pdfCom), QStringList());
        QCOMPARE(PdfText::imageEncodings(m_pdfSem), QStringList());
    }

    void codigoBarrasLido_data()
    {
        QTest::addColumn<bool>("doPdf");
        QTest::addColumn<int>("dpi");
        QTest::newRow("pdf at 300 dpi") << true << 300;
        QTest::newRow("pdf at 200 dpi") << true << 200;
        QTest::newRow("painted at 300 dpi") << false << 300;
    }

    void codigoBarrasLido()
    {
        QFETCH(bool, doPdf);
        QFETCH(int, dpi);
        const QImage pagina = doPdf ? PdfText::render(m_pdfCom, dpi)
                                    : SlipRenderer::imagem(relatorio(valoresComCodigo()), dpi);
        QVERIFY(!pagina.isNull());
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 1, dpi)), kNumero);
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 2, dpi)), kNumero);
        QCOMPARE(decodeItfZbar(areaCodigoBarras(pagina, 1, dpi)), kNumero);
        QCOMPARE(decodeItfZbar(areaCodigoBarras(pagina, 2, dpi)), kNumero);
        // Block frames show round the digitable line.
        for (const char* moldura : { "ppShape1", "ppShape8" }) {
            const QRectF borda = naPagina(QLatin1String(moldura));
            QVERIFY(pixelsEscuros(pagina, QRectF(borda.left(), borda.top() + 1.5, 0.4, 2.5), dpi) > 0);
        }
    }

    void semCodigoBarrasNadaNaArea_data()
    {
        QTest::addColumn<bool>("doPdf");
        QTest::newRow("pdf") << true;
        QTest::newRow("painted") << false;
    }

    void semCodigoBarrasNadaNaArea()
    {
        QFETCH(bool, doPdf);
        const int dpi = 300;
        const QImage pagina = doPdf ? PdfText::render(m_pdfSem, dpi)
                                    : SlipRenderer::imagem(relatorio(valoresSemCodigo()), dpi);
        QVERIFY(!pagina.isNull());
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 1, dpi)), QString());
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 2, dpi)), QString());
        for (const char* nome : { "ppBarCode1", "ppBarCode2", "ppShape1", "ppShape2", "ppShape3", "ppShape4",
                 "ppShape5", "ppShape6", "ppShape7", "ppShape8" })
            QVERIFY2(pixelsEscuros(pagina, naPagina(QLatin1String(nome)), dpi) == 0, nome);
        // The rest of the slip prints as usual.
        QVERIFY(pixelsEscuros(pagina, naPagina(QStringLiteral("ppl9")), dpi) > 0);
    }

    // Bars measured on a fine raster of the barcode's box alone.
    void barrasNaMedida()
    {
        const int dpi = 2400;
        const double pxPorMm = dpi / 25.4;
        const QRectF caixa = naPagina(QStringLiteral("ppBarCode1"));
        const QRectF area = caixa.adjusted(-1, -1, 1, 1);
        QImage imagem(emPixels(QRectF(QPointF(), area.size()), dpi).size(), QImage::Format_Grayscale8);
        imagem.fill(Qt::white);
        {
            QPainter painter(&imagem);
            painter.translate(-area.topLeft() * pxPorMm);
            SlipRenderer::desenhar(painter, relatorio(valoresComCodigo()), dpi, dpi);
        }
        // Runs of dark and light along a line through the middle of the bars.
        const int y = qRound((caixa.center().y() - area.top()) * pxPorMm);
        const uchar* linha = imagem.constScanLine(y);
        QList<int> corridas;
        int inicio = -1;
        bool escuro = false;
        for (int x = 0; x < imagem.width(); ++x) {
            const bool agora = linha[x] < 128;
            if (inicio < 0 && agora) {
                inicio = x;
                escuro = true;
                corridas << 0;
            } else if (inicio >= 0 && agora != escuro) {
                escuro = agora;
                corridas << 0;
            }
            if (inicio >= 0)
                ++corridas.last();
        }
        while (!corridas.isEmpty() && corridas.size() % 2 == 0)
            corridas.removeLast(); // the light margin after the last bar
        const QVector<int> elementos = ElementosCodigoBarras(kNumero);
        QCOMPARE(corridas.size(), elementos.size());
        QVERIFY(qAbs(inicio / pxPorMm - (caixa.left() - area.left())) < 0.02);
        for (int i = 0; i < elementos.size(); ++i) {
            const double esperado = elementos.at(i) == kModuloLargo ? 0.677 : 0.339;
            QVERIFY2(qAbs(corridas.at(i) / pxPorMm - esperado) < 0.02,
                qPrintable(QStringLiteral("element %1: %2 mm").arg(i).arg(corridas.at(i) / pxPorMm)));
        }
        // Full height, from the box's top.
        const int x = inicio + corridas.first() / 2;
        int topo = -1;
        int base = -1;
        for (int yy = 0; yy < imagem.height(); ++yy) {
            if (imagem.constScanLine(yy)[x] < 128) {
                if (topo < 0)
                    topo = yy;
                base = yy;
            }
        }
        QVERIFY(qAbs(topo / pxPorMm - (caixa.top() - area.top())) < 0.02);
        QVERIFY(qAbs((base + 1 - topo) / pxPorMm - 11.852) < 0.05);
    }

    // For a printer of known resolution the bars lie on its dots: painted at
    // that resolution, every element is a whole number of dots, the symbol
    // starts within half a dot of its box and ends inside it.
    void barrasNaGradeDaImpressora_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("estreita");
        QTest::addColumn<int>("larga");
        QTest::newRow("180 dpi") << 180 << 2 << 5;
        QTest::newRow("203 dpi") << 203 << 2 << 5;
        QTest::newRow("300 dpi") << 300 << 4 << 8;
        QTest::newRow("360 dpi") << 360 << 4 << 10;
        QTest::newRow("720 dpi") << 720 << 9 << 19;
    }

    void barrasNaGradeDaImpressora()
    {
        QFETCH(int, dpi);
        QFETCH(int, estreita);
        QFETCH(int, larga);
        const double pontosPorMm = dpi / 25.4;
        QImage pagina(SlipRenderer::layoutPagina().fullRectPixels(dpi).size(), QImage::Format_Grayscale8);
        pagina.fill(Qt::white);
        {
            QPainter painter(&pagina);
            SlipRenderer::desenhar(painter, relatorio(valoresComCodigo()), dpi, dpi, dpi);
        }
        const QRectF caixa = naPagina(QStringLiteral("ppBarCode1"));
        const uchar* linha = pagina.constScanLine(qRound(caixa.center().y() * pontosPorMm));
        QList<int> corridas;
        int inicio = -1;
        bool escuro = false;
        for (int x = qRound((caixa.left() - 2) * pontosPorMm); x < qRound((caixa.right() + 2) * pontosPorMm);
             ++x) {
            const bool agora = linha[x] < 128;
            if (inicio < 0 && !agora)
                continue;
            if (inicio < 0 || agora != escuro) {
                if (inicio < 0)
                    inicio = x;
                escuro = agora;
                corridas << 0;
            }
            ++corridas.last();
        }
        if (!escuro)
            corridas.removeLast();
        const QVector<int> elementos = ElementosCodigoBarras(kNumero);
        QCOMPARE(corridas.size(), elementos.size());
        int fim = inicio;
        for (int i = 0; i < elementos.size(); ++i) {
            QCOMPARE(corridas.at(i), elementos.at(i) == kModuloLargo ? larga : estreita);
            fim += corridas.at(i);
        }
        QVERIFY2(qAbs(inicio - caixa.left() * pontosPorMm) <= 0.5,
            qPrintable(
                QStringLiteral("starts at dot %1, box at %2").arg(inicio).arg(caixa.left() * pontosPorMm)));
        QVERIFY2(fim <= caixa.right() * pontosPorMm + 0.5,
            qPrintable(
                QStringLiteral("ends at dot %1, box at %2").arg(fim).arg(caixa.right() * pontosPorMm)));
        QCOMPARE(decodeItf(areaCodigoBarras(pagina, 1, dpi)), kNumero);
        QCOMPARE(decodeItfZbar(areaCodigoBarras(pagina, 2, dpi)), kNumero);
    }

    // The widest values the entry page can produce stay inside their boxes,
    // and a field 1 text longer than the box wraps inside it, nothing lost.
    void textosLongosNasCaixas()
    {
        SlipValues v = valoresSemCodigo();
        v.valorInss = QStringLiteral("999.999.999,99");
        v.valorOutrasEntidades = QStringLiteral("888.888.888,88");
        v.valorAtmMultaJuros = QStringLiteral("777.777.777,77");
        v.total = QStringLiteral("999.999.999,99");
        v.vencimento = QStringLiteral("28/02/2024");
        v.competencia = QStringLiteral("13/2023");
        v.contribuinte = QStringLiteral("COMPANHIA BRASILEIRA DE DISTRIBUICAO DE MATERIAIS DE CONSTRUCAO E "
                                        "ACABAMENTOS\nAVENIDA DOS TRABALHADORES DO BRASIL, 12345, BLOCO B, "
                                        "SALA 1001\nTELEFONE (011) 99999-9999 / 3333-3333");
        const QString pdf = gerarPdf(relatorio(v), QStringLiteral("longos.pdf"));
        const QList<PdfWord> palavras = this->palavras(pdf);
        const QList<QPair<const char*, QString>> valores {
            { "ppl2", v.vencimento },
            { "ppl2a", v.vencimento },
            { "ppl4", v.competencia },
            { "ppl5", v.identificador },
            { "ppl5a", v.identificador },
            { "ppl6", v.valorInss },
            { "ppl6a", v.valorInss },
            { "ppl9", v.valorOutrasEntidades },
            { "ppl10a", v.valorAtmMultaJuros },
            { "ppl11", v.total },
            { "ppl11a", v.total },
        };
        for (const auto& [nome, texto] : valores)
            QCOMPARE(PdfText::textIn(palavras, naPagina(QLatin1String(nome))), texto);

        const QString semBrancos = QString(v.contribuinte).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const char* memo : { "ppm1", "ppm2" }) {
            const QRectF caixa = naPagina(QLatin1String(memo));
            const QList<PdfWord> dentro = PdfText::wordsIn(palavras, caixa);
            QString lido;
            for (const PdfWord& p : dentro)
                lido += p.text;
            QCOMPARE(lido, semBrancos);
            // The first line is filled to the box's edge, cut inside a word.
            double direita = 0;
            for (const PdfWord& p : dentro) {
                if (qAbs(p.mm.top() - dentro.first().mm.top()) < 0.5)
                    direita = qMax(direita, p.mm.right());
            }
            QVERIFY2(caixa.right() - direita < 2.0, qPrintable(QString::number(caixa.right() - direita)));
        }
    }

    // More lines than the box holds are set smaller, not dropped.
    void contribuinteComMuitasLinhas()
    {
        SlipValues v = valoresComCodigo();
        QStringList linhas;
        for (int i = 1; i <= 7; ++i)
            linhas << QStringLiteral("LINHA%1").arg(i);
        v.contribuinte = linhas.join(QLatin1Char('\n'));
        const QList<PdfWord> palavras = this->palavras(gerarPdf(relatorio(v), QStringLiteral("linhas.pdf")));
        QCOMPARE(PdfText::textIn(palavras, naPagina(QStringLiteral("ppm1"))), linhas.join(QLatin1Char(' ')));
        QCOMPARE(PdfText::textIn(palavras, naPagina(QStringLiteral("ppm2"))), linhas.join(QLatin1Char(' ')));
    }
};

QTEST_MAIN(TestSlipPage)
#include "tst_slippage.moc"
