#include "slip/Barcode.h"

#include "support/BarcodeReader.h"

#include <QPainter>
#include <QtTest>

#include <numeric>

namespace {

const QString kExemplo = QStringLiteral("85800000012345602702100271828180001292024057");

Money reais(const char* text)
{
    const auto value = Money::parse(QString::fromLatin1(text));
    if (!value)
        qFatal("bad amount in test table: %s", text);
    return *value;
}

// Widths of the alternating black and white runs along one row.
QVector<int> runsOfRow(const QImage& image, int y)
{
    QVector<int> runs;
    QRgb current = image.pixel(0, y);
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (pixel != current) {
            runs << length;
            current = pixel;
            length = 0;
        }
        ++length;
    }
    runs << length;
    return runs;
}

QImage withQuietZone(const QImage& bars, int margin)
{
    QImage page(bars.width() + 2 * margin, bars.height() + 2 * margin, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(margin, margin, bars);
    return page;
}

} // namespace

// The bars of the collection barcode; its number is the rules'.
class TestBarcode : public QObject
{
    Q_OBJECT

private slots:
    void badNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("symbolOk");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("43 digits") << kExemplo.left(43) << false;
        QTest::newRow("45 digits") << kExemplo + "1" << false;
        // Even counts make a symbol, but not one that fills the bars' width.
        QTest::newRow("42 digits") << kExemplo.left(42) << true;
        QTest::newRow("46 digits") << kExemplo + "00" << true;
        QTest::newRow("letter") << kExemplo.left(43) + "x" << false;
        QTest::newRow("blank") << kExemplo.left(20) + " " + kExemplo.mid(21) << false;
    }
    void badNumbersAreRefused()
    {
        QFETCH(QString, numero);
        QFETCH(bool, symbolOk);
        QVERIFY(MontarLinhaDigitavel(numero).isEmpty());
        QCOMPARE(!ElementosCodigoBarras(numero).isEmpty(), symbolOk);
        QVERIFY(DesenharCodigoBarras(numero).isNull());
    }

    void elements()
    {
        // Pair "12": bars of 1 (W N N N W) interleaved with spaces of 2 (N W N N W).
        const QVector<int> pair = { 2, 2, 2, 2, 4, 2, 2, 4, 2, 2, 2, 2, 4, 4, 4, 2, 2 };
        QCOMPARE(ElementosCodigoBarras(QStringLiteral("12")), pair);

        const QVector<int> elementos = ElementosCodigoBarras(kExemplo);
        QCOMPARE(elementos.size(), 4 + 44 * 5 + 3);
        QCOMPARE(std::accumulate(elementos.begin(), elementos.end(), 0), kLarguraCodigoBarras);
        for (int i = 4; i + 3 < elementos.size(); i += 10) {
            int largos = 0;
            for (int j = 0; j < 10; ++j)
                largos += elementos.at(i + j) == kModuloLargo ? 1 : 0;
            QCOMPARE(largos, 4); // two wide elements per digit
        }
    }

    void bitmap_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::newRow("worked example") << kExemplo;
        // Every digit as first and second of a pair.
        QTest::newRow("all digits, even start")
            << QStringLiteral("01234567890123456789012345678901234567890123");
        QTest::newRow("all digits, odd start")
            << QStringLiteral("12345678901234567890123456789012345678901234");
        QTest::newRow("all zeros") << QString(44, QLatin1Char('0'));
        QTest::newRow("all nines") << QString(44, QLatin1Char('9'));
        for (const int periodo : { 202401, 202313 }) {
            const auto numero = MontarCodigoBarras(
                reais("987.654,32"), QStringLiteral("1007"), QStringLiteral("12345678919"), periodo);
            QTest::newRow(qPrintable(QStringLiteral("nit %1").arg(periodo))) << numero.value_or(QString());
        }
        const auto largest = MontarCodigoBarras(
            kMaiorTotalCodigoBarras, QStringLiteral("2208"), QStringLiteral("123456789012"), 202312);
        QTest::newRow("largest total") << largest.value_or(QString());
    }
    void bitmap()
    {
        QFETCH(QString, numero);
        QCOMPARE(numero.size(), 44);
        const QImage image = DesenharCodigoBarras(numero);
        QCOMPARE(image.size(), QSize(kLarguraCodigoBarras, kAlturaCodigoBarras));
        QCOMPARE(image.format(), QImage::Format_Mono);
        const QVector<QRgb> colours = { 0xff000000, 0xffffffff };
        QCOMPARE(image.colorTable(), colours);

        const QVector<int> elementos = ElementosCodigoBarras(numero);
        for (int y = 0; y < image.height(); ++y) {
            // Edge to edge: the start bar at the first column, the stop bar at the last.
            QCOMPARE(image.pixelIndex(0, y), 0);
            QCOMPARE(image.pixelIndex(image.width() - 1, y), 0);
            QCOMPARE(runsOfRow(image, y), elementos);
        }

        QCOMPARE(decodeItf(image), numero);
        QCOMPARE(decodeItf(withQuietZone(image, 40)), numero);
    }

    void readerFindsEverySymbol()
    {
        const QString other = QString(44, QLatin1Char('7'));
        QImage page(800, 400, QImage::Format_Grayscale8);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(80, 40, DesenharCodigoBarras(kExemplo));
        painter.drawImage(80, 260, DesenharCodigoBarras(other));
        painter.end();
        QCOMPARE(decodeAllItf(page), QStringList({ kExemplo, other }));
        QImage blank(100, 50, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(decodeItf(blank), QString());
    }
};

QTEST_MAIN(TestBarcode)
#include "tst_barcode.moc"
