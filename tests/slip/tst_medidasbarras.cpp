// The bar widths chosen for a printer of known resolution: whole dots, the
// ratio readers accept, inside the barcode's box.

#include "slip/Barcode.h"
#include "slip/MedidasBarras.h"
#include "slip/SlipLayout.h"

#include <QtTest>

#include <cmath>

namespace {

const QString kNumero = QStringLiteral("85800000012345602702100271828180001292024057");

// The layout's box and the nominal widths the renderer gives the bars in it.
struct Simbolo
{
    qreal larguraCaixa = 0;
    MedidasBarras nominais;
    int estreitos = 0;
    int largos = 0;
};

Simbolo simbolo()
{
    const QRectF caixa = SlipLayout::elemento(QStringLiteral("ppBarCode1")).mm;
    const qreal escala = std::min(caixa.width() / kLarguraCodigoBarras, caixa.height() / kAlturaCodigoBarras);
    const QVector<int> elementos = ElementosCodigoBarras(kNumero);
    const int largos = int(elementos.count(kModuloLargo));
    return { caixa.width(), { kModuloEstreito * escala, kModuloLargo * escala, 0, 0 },
        int(elementos.size()) - largos, largos };
}

MedidasBarras medidas(int dpi)
{
    const Simbolo s = simbolo();
    return MedidasParaImpressora(s.nominais, s.estreitos, s.largos, s.larguraCaixa, dpi);
}

int emPontos(qreal mm, int dpi)
{
    return int(std::lround(mm * dpi / 25.4));
}

} // namespace

class TestMedidasBarras : public QObject
{
    Q_OBJECT

private slots:
    // The resolutions printers offer for A4, and what the bars become there.
    void larguraEmPontos_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("estreita");
        QTest::addColumn<int>("larga");
        QTest::newRow("draft 120 dpi") << 120 << 1 << 3;
        QTest::newRow("24-pin 180 dpi") << 180 << 2 << 5;
        QTest::newRow("fax 200 dpi") << 200 << 2 << 5;
        QTest::newRow("label 203 dpi") << 203 << 2 << 5;
        QTest::newRow("9-pin 240 dpi") << 240 << 3 << 6;
        QTest::newRow("laser 300 dpi") << 300 << 4 << 8;
        QTest::newRow("24-pin 360 dpi") << 360 << 4 << 10;
        QTest::newRow("laser 600 dpi") << 600 << 8 << 16;
        QTest::newRow("inkjet 720 dpi") << 720 << 9 << 19;
        QTest::newRow("laser 1200 dpi") << 1200 << 16 << 32;
        QTest::newRow("2400 dpi") << 2400 << 32 << 64;
    }

    void larguraEmPontos()
    {
        QFETCH(int, dpi);
        QFETCH(int, estreita);
        QFETCH(int, larga);
        const MedidasBarras m = medidas(dpi);
        const qreal ponto = 25.4 / dpi;
        QCOMPARE(m.ponto, ponto);
        QCOMPARE(emPontos(m.estreita, dpi), estreita);
        QCOMPARE(emPontos(m.larga, dpi), larga);
        QVERIFY(qAbs(m.estreita / ponto - estreita) < 1e-9);
        QVERIFY(qAbs(m.larga / ponto - larga) < 1e-9);
        // Half a dot off every bar, whatever the resolution.
        QVERIFY(qAbs(m.reducao - ponto / 2) < 1e-9);
    }

    // Every resolution from the draft modes up: what readers accept, and no
    // wider than the box allows.
    void razaoECaixaEmTodaResolucao()
    {
        const Simbolo s = simbolo();
        for (int dpi = 100; dpi <= 2400; ++dpi) {
            const MedidasBarras m = medidas(dpi);
            const QByteArray onde = QByteArray::number(dpi) + " dpi";
            QVERIFY2(m.ponto > 0, onde.constData());
            const qreal razao = m.larga / m.estreita;
            QVERIFY2(razao >= kMenorRazaoLargaEstreita - 1e-9 && razao <= kMaiorRazaoLargaEstreita + 1e-9,
                (onde + ": ratio " + QByteArray::number(razao)).constData());
            const qreal largura = s.estreitos * m.estreita + s.largos * m.larga;
            QVERIFY2(largura <= s.larguraCaixa + m.ponto / 2 + 1e-9,
                (onde + ": " + QByteArray::number(largura) + " mm").constData());
            // Never wider than nominal by more than rounding to a dot.
            QVERIFY2(m.estreita <= s.nominais.estreita + m.ponto / 2 + 1e-9, onde.constData());
        }
    }

    // A file for any printer: the symbol exactly as wide as the nominal one
    // (so inside its box, where the text leaves room), a ratio readers
    // accept, every bar narrower, and no grid to start on.
    void larguraParaQualquerImpressora()
    {
        const Simbolo s = simbolo();
        const MedidasBarras m = medidas(kQualquerImpressora);
        const qreal nominal = s.estreitos * s.nominais.estreita + s.largos * s.nominais.larga;
        QVERIFY(qAbs(s.estreitos * m.estreita + s.largos * m.larga - nominal) < 1e-9);
        QVERIFY(nominal <= s.larguraCaixa + 1e-9);
        const qreal razao = m.larga / m.estreita;
        QVERIFY(razao > kMenorRazaoLargaEstreita && razao < kMaiorRazaoLargaEstreita);
        QVERIFY(m.reducao > 0 && m.reducao < m.estreita / 2);
        QCOMPARE(m.ponto, 0.0);
    }

    // Without a resolution, or with one too coarse for even a dot per narrow
    // element, the layout's widths stay as they are.
    void nominaisSemGrade_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("unknown") << 0;
        QTest::newRow("nonsense") << -300;
        QTest::newRow("60 dpi") << 60;
        QTest::newRow("72 dpi") << 72;
    }

    void nominaisSemGrade()
    {
        QFETCH(int, dpi);
        const Simbolo s = simbolo();
        const MedidasBarras m = medidas(dpi);
        QCOMPARE(m.estreita, s.nominais.estreita);
        QCOMPARE(m.larga, s.nominais.larga);
        QCOMPARE(m.reducao, 0.0);
        QCOMPARE(m.ponto, 0.0);
    }
};

QTEST_MAIN(TestMedidasBarras)
#include "tst_medidasbarras.moc"
