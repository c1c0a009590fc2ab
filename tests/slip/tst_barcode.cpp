#include "slip/Barcode.h"

#include "components/Money.h"
#include "support/BarcodeReader.h"

#include <QPainter>
#include <QtTest>

#include <numeric>

Q_DECLARE_METATYPE(Money)

namespace {

const QString kExemplo = QStringLiteral("85800000012345602702100271828180001292024057");

Money reais(const char* text)
{
    const auto value = Money::parse(QString::fromLatin1(text));
    if (!value)
        qFatal("bad amount in test table: %s", text);
    return *value;
}

// The worked example's code, CNPJ and period with any total.
std::optional<QString> numeroExemplo(Money total)
{
    return MontarCodigoBarras(total, QStringLiteral("2100"), QStringLiteral("27182818000129"), 202405);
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

class TestBarcode : public QObject
{
    Q_OBJECT

private slots:
    void condition_data()
    {
        QTest::addColumn<Money>("inss");
        QTest::addColumn<Money>("outras");
        QTest::addColumn<Money>("atm");
        QTest::addColumn<bool>("expected");
        QTest::newRow("inss only") << reais("1.234,56") << Money() << Money() << true;
        QTest::newRow("one centavo") << reais("0,01") << Money() << Money() << true;
        QTest::newRow("with fine and interest") << reais("100,00") << Money() << reais("5,00") << false;
        QTest::newRow("with other entities") << reais("100,00") << reais("3,00") << Money() << false;
        QTest::newRow("other entities only") << Money() << reais("3,00") << Money() << false;
        QTest::newRow("all empty") << Money() << Money() << Money() << false;
        QTest::newRow("negative inss") << reais("-10,00") << Money() << Money() << false;
        QTest::newRow("tiny other entities") << reais("100,00") << Money::fromUnits(1) << Money() << false;
    }
    void condition()
    {
        QFETCH(Money, inss);
        QFETCH(Money, outras);
        QFETCH(Money, atm);
        QFETCH(bool, expected);
        QCOMPARE(GuiaComCodigoBarras(inss, outras, atm), expected);
    }

    void valorSemPontuacao_data()
    {
        QTest::addColumn<Money>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << reais("1.234,56") << "123456";
        QTest::newRow("half") << reais("0,50") << "050";
        QTest::newRow("whole") << reais("12,00") << "1200";
        QTest::newRow("largest") << reais("999.999.999,99") << "99999999999";
        QTest::newRow("negative") << reais("-1.234,56") << "-123456";
    }
    void valorSemPontuacao()
    {
        QFETCH(Money, amount);
        QFETCH(QString, expected);
        QCOMPARE(ValorSemPontuacao(amount), expected);
    }

    void digitoModulo11_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remainder 1") << "6"
                                     << "0";
        QTest::newRow("remainder 10") << "19"
                                      << "1";
        QTest::newRow("remainder 0") << "0"
                                     << "0";
        QTest::newRow("one") << "1"
                             << "9";
        QTest::newRow("eleven") << "11"
                                << "6";
        QTest::newRow("empty") << ""
                               << "0";
        // Weights wrap from 9 back to 2 over the long texts.
        QTest::newRow("general digit") << "858" + kExemplo.mid(4) << "0";
        QTest::newRow("block 1") << "85800000012"
                                 << "7";
        QTest::newRow("block 2") << "34560270210"
                                 << "0";
        QTest::newRow("block 3") << "02718281800"
                                 << "6";
        QTest::newRow("block 4") << "01292024057"
                                 << "0";
        QTest::newRow("letter") << "12a4"
                                << "";
        QTest::newRow("blank") << "1 4"
                               << "";
    }
    void digitoModulo11()
    {
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        QCOMPARE(DigitoModulo11(digits), expected);
    }

    void workedExample()
    {
        const Money inss = reais("1.234,56");
        QVERIFY(GuiaComCodigoBarras(inss, Money(), Money()));
        const auto numero = numeroExemplo(inss);
        QVERIFY(numero.has_value());
        QCOMPARE(*numero, kExemplo);
        const QStringList expected = { QStringLiteral("85800000012-7"), QStringLiteral("34560270210-0"),
            QStringLiteral("02718281800-6"), QStringLiteral("01292024057-0") };
        QCOMPARE(MontarLinhaDigitavel(*numero), expected);
    }

    void fields_data()
    {
        QTest::addColumn<Money>("total");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("codigoCampo");
        QTest::addColumn<QString>("identificadorCampo");
        QTest::addColumn<QString>("periodoCampo");
        QTest::newRow("half real") << reais("0,50") << "2100"
                                   << "27182818000129" << 202405 << "00000000050"
                                   << "2100"
                                   << "27182818000129"
                                   << "202405";
        QTest::newRow("thirteenth month") << reais("1.000,00") << "2003"
                                          << "27182818000129" << 202313 << "00000100000"
                                          << "2003"
                                          << "27182818000129"
                                          << "202313";
        QTest::newRow("nit") << reais("150,75") << "1007"
                             << "12345678919" << 202401 << "00000015075"
                             << "1007"
                             << "00012345678919"
                             << "202401";
        QTest::newRow("cei") << reais("88,10") << "2208"
                             << "123456789012" << 202312 << "00000008810"
                             << "2208"
                             << "00123456789012"
                             << "202312";
        QTest::newRow("short code") << reais("10,00") << "21"
                                    << "12345678919" << 202401 << "00000001000"
                                    << "0021"
                                    << "00012345678919"
                                    << "202401";
        QTest::newRow("largest total") << reais("999.999.999,99") << "2100"
                                       << "27182818000129" << 202405 << "99999999999"
                                       << "2100"
                                       << "27182818000129"
                                       << "202405";
        // The printed total is rounded to centavos; the number carries the same.
        QTest::newRow("sub-centavo total") << Money::fromUnits(1234567) << "2100"
                                           << "27182818000129" << 202405 << "00000012346"
                                           << "2100"
                                           << "27182818000129"
                                           << "202405";
    }
    void fields()
    {
        QFETCH(Money, total);
        QFETCH(QString, codigo);
        QFETCH(QString, identificador);
        QFETCH(int, periodo);
        QFETCH(QString, valor);
        QFETCH(QString, codigoCampo);
        QFETCH(QString, identificadorCampo);
        QFETCH(QString, periodoCampo);
        QVERIFY(CodigoBarrasCabe(total));
        const auto numero = MontarCodigoBarras(total, codigo, identificador, periodo);
        QVERIFY(numero.has_value());
        QCOMPARE(numero->size(), 44);
        QCOMPARE(numero->left(3), QStringLiteral("858"));
        QCOMPARE(numero->mid(4, 11), valor);
        QCOMPARE(numero->mid(15, 4), QStringLiteral("0270"));
        QCOMPARE(numero->mid(19, 4), codigoCampo);
        QCOMPARE(numero->mid(23, 14), identificadorCampo);
        QCOMPARE(numero->mid(37, 6), periodoCampo);
        QCOMPARE(numero->right(1), QStringLiteral("7"));
        QCOMPARE(numero->mid(3, 1), DigitoModulo11(numero->left(3) + numero->mid(4)));
    }

    void refusals_data()
    {
        QTest::addColumn<Money>("total");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<int>("periodo");
        const Money ok = reais("100,00");
        const QString cnpj = QStringLiteral("27182818000129");
        QTest::newRow("a billion") << reais("1.000.000.000,00") << "2100" << cnpj << 202405;
        QTest::newRow("rounds up to a billion")
            << Money::fromUnits(9999999999950) << "2100" << cnpj << 202405;
        QTest::newRow("zero total") << Money() << "2100" << cnpj << 202405;
        QTest::newRow("rounds to zero") << Money::fromUnits(49) << "2100" << cnpj << 202405;
        QTest::newRow("negative total") << reais("-100,00") << "2100" << cnpj << 202405;
        QTest::newRow("empty code") << ok << "" << cnpj << 202405;
        QTest::newRow("blank in code") << ok << "21 0" << cnpj << 202405;
        QTest::newRow("letter in code") << ok << "21a0" << cnpj << 202405;
        QTest::newRow("five-digit code") << ok << "21000" << cnpj << 202405;
        QTest::newRow("empty identifier") << ok << "2100"
                                          << "" << 202405;
        QTest::newRow("blank in identifier") << ok << "2100"
                                             << "123456789 0" << 202405;
        QTest::newRow("masked identifier") << ok << "2100"
                                           << "27.182.818/0001-29" << 202405;
        QTest::newRow("fifteen digits") << ok << "2100"
                                        << "271828180001290" << 202405;
        QTest::newRow("other-script digits") << ok << "2100" << QString::fromUtf8("١٢٣٤٥") << 202405;
        QTest::newRow("five-digit period") << ok << "2100" << cnpj << 99999;
        QTest::newRow("seven-digit period") << ok << "2100" << cnpj << 2024051;
        QTest::newRow("zero period") << ok << "2100" << cnpj << 0;
        QTest::newRow("negative period") << ok << "2100" << cnpj << -202405;
    }
    void refusals()
    {
        QFETCH(Money, total);
        QFETCH(QString, codigo);
        QFETCH(QString, identificador);
        QFETCH(int, periodo);
        QCOMPARE(MontarCodigoBarras(total, codigo, identificador, periodo), std::optional<QString>());
    }

    void totalThatFits()
    {
        QVERIFY(CodigoBarrasCabe(reais("0,01")));
        QVERIFY(CodigoBarrasCabe(reais("999.999.999,99")));
        QVERIFY(CodigoBarrasCabe(kMaiorTotalCodigoBarras));
        QVERIFY(!CodigoBarrasCabe(reais("1.000.000.000,00")));
        QVERIFY(!CodigoBarrasCabe(Money()));
        QVERIFY(!CodigoBarrasCabe(reais("-0,01")));
    }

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
