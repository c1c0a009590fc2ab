#include "guia/CodigoBarras.h"

#include <QtTest>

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

} // namespace

// The barcode's number and its digitable line; the bars are the slip's.
class TestCodigoBarras : public QObject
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
};

QTEST_GUILESS_MAIN(TestCodigoBarras)
#include "tst_codigobarras.moc"
