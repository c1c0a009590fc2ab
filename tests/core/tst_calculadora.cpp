#include "core/Calculadora.h"

#include <QtTest>

#include <cmath>

using Tecla = Calculadora::Tecla;

namespace {
// Keys written as the user would type them, separated by blanks: a word for
// a key without a character of its own, otherwise one key per character
// ("12,5" is four keys).
QList<Tecla> teclas(const QString& sequencia)
{
    static const QHash<QString, Tecla> nomes = {
        { QStringLiteral("sqrt"), Tecla::Raiz },
        { QStringLiteral("1/x"), Tecla::Inverso },
        { QStringLiteral("+/-"), Tecla::TrocarSinal },
        { QStringLiteral("<-"), Tecla::Retroceder },
        { QStringLiteral("CE"), Tecla::LimparEntrada },
        { QStringLiteral("C"), Tecla::Limpar },
        { QStringLiteral("MC"), Tecla::MemoriaLimpar },
        { QStringLiteral("MR"), Tecla::MemoriaLer },
        { QStringLiteral("MS"), Tecla::MemoriaGuardar },
        { QStringLiteral("M+"), Tecla::MemoriaSomar },
    };
    QList<Tecla> lista;
    const QStringList palavras = sequencia.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& palavra : palavras) {
        if (nomes.contains(palavra)) {
            lista << nomes.value(palavra);
            continue;
        }
        for (const QChar c : palavra) {
            const std::optional<Tecla> tecla = Calculadora::teclaDoCaractere(c);
            if (!tecla)
                qFatal("unknown key '%s' in the test", qPrintable(palavra));
            lista << *tecla;
        }
    }
    return lista;
}

void pressionar(Calculadora& calc, const QString& sequencia)
{
    const QList<Tecla> lista = teclas(sequencia);
    for (const Tecla tecla : lista)
        calc.pressionar(tecla);
}
} // namespace

class TestCalculadora : public QObject
{
    Q_OBJECT

private slots:
    void display_data()
    {
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<QString>("display");

        QTest::newRow("nothing typed") << ""
                                       << "0";
        QTest::newRow("leading zeros dropped") << "0 0 7"
                                               << "7";
        QTest::newRow("decimal comma") << "12,5"
                                       << "12,5";
        QTest::newRow("point typed as comma") << "12."
                                              << "12,";
        QTest::newRow("comma first") << ",5"
                                     << "0,5";
        QTest::newRow("second comma ignored") << "1,2,3"
                                              << "1,23";
        QTest::newRow("typed zeros kept") << "0,00"
                                          << "0,00";
        QTest::newRow("at most 15 digits") << "1234567890123456789"
                                           << "123456789012345";
        QTest::newRow("15 digits, comma refused") << "123456789012345,6"
                                                  << "123456789012345";

        QTest::newRow("left to right") << "2 + 3 * 4 ="
                                       << "20";
        QTest::newRow("second operand shown") << "2 + 3 * 4"
                                              << "4";
        QTest::newRow("intermediate result") << "2 + 3 *"
                                             << "5";
        QTest::newRow("subtractions") << "10 - 4 - 3 ="
                                      << "3";
        QTest::newRow("division") << "7 / 2 ="
                                  << "3,5";
        QTest::newRow("operator replaced") << "2 + * 3 ="
                                           << "6";
        QTest::newRow("shown value as operand") << "2 + ="
                                                << "4";
        QTest::newRow("pending operator squares") << "2 + 3 * ="
                                                  << "25";
        QTest::newRow("negative result") << "3 - 5 ="
                                         << "-2";

        QTest::newRow("repeated = adds again") << "2 + 3 = = ="
                                               << "11";
        QTest::newRow("repeated = subtracts") << "10 - 2 = ="
                                              << "6";
        QTest::newRow("repeated = multiplies") << "2 * 3 = ="
                                               << "18";
        QTest::newRow("repeated = divides") << "100 / 2 = ="
                                            << "25";
        QTest::newRow("= on a new number repeats") << "2 + 3 = 7 ="
                                                   << "10";
        QTest::newRow("operator after result") << "2 + 3 = * 4 ="
                                               << "20";
        QTest::newRow("digit after result starts anew") << "2 + 3 = 7"
                                                        << "7";
        QTest::newRow("= alone") << "12, ="
                                 << "12";

        QTest::newRow("no binary remainder") << "0,1 + 0,2 - 0,3 ="
                                             << "0";
        QTest::newRow("money sum") << "1234,56 + 0,1 ="
                                   << "1234,66";
        QTest::newRow("third") << "1 / 3 ="
                               << "0,333333333333333";
        QTest::newRow("two thirds rounded") << "2 / 3 ="
                                            << "0,666666666666667";
        QTest::newRow("large product") << "99999999 * 99999999 ="
                                       << "9,9999998e+15";

        QTest::newRow("percent of first operand") << "200 + 10 %"
                                                  << "20";
        QTest::newRow("add percent") << "200 + 10 % ="
                                     << "220";
        QTest::newRow("subtract percent") << "200 - 10 % ="
                                          << "180";
        QTest::newRow("multiply by percent") << "200 * 10 % ="
                                             << "20";
        QTest::newRow("divide by percent") << "200 / 10 % ="
                                           << "2000";
        QTest::newRow("percent alone") << "50 %"
                                       << "0,5";

        QTest::newRow("square root") << "16 sqrt"
                                     << "4";
        QTest::newRow("irrational root") << "2 sqrt"
                                         << "1,4142135623731";
        QTest::newRow("root as operand") << "9 + 16 sqrt ="
                                         << "13";
        QTest::newRow("reciprocal") << "4 1/x"
                                    << "0,25";
        QTest::newRow("reciprocal as operand") << "8 + 4 1/x ="
                                               << "8,25";
        QTest::newRow("digit after unary starts anew") << "16 sqrt 5"
                                                       << "5";

        QTest::newRow("sign") << "5 +/-"
                              << "-5";
        QTest::newRow("sign twice") << "5 +/- +/-"
                                    << "5";
        QTest::newRow("sign keeps typed comma") << "12, +/-"
                                                << "-12,";
        QTest::newRow("no negative zero") << "0 +/-"
                                          << "0";
        QTest::newRow("typing after sign") << "5 +/- 3"
                                           << "-53";
        QTest::newRow("negative operand") << "3 + 5 +/- ="
                                          << "-2";
        QTest::newRow("sign of result") << "2 + 3 = +/-"
                                        << "-5";
        QTest::newRow("sign of shown operand") << "5 + +/- ="
                                               << "0";

        QTest::newRow("backspace") << "123 <-"
                                   << "12";
        QTest::newRow("backspace to zero") << "1 <-"
                                           << "0";
        QTest::newRow("backspace over comma") << "1,5 <- <-"
                                              << "1";
        QTest::newRow("backspace leaves no lone sign") << "5 +/- <-"
                                                       << "0";
        QTest::newRow("result not backspaced") << "2 + 3 = <-"
                                               << "5";
        QTest::newRow("typing after backspace") << "12 <- 7"
                                                << "17";

        QTest::newRow("clear entry") << "5 CE"
                                     << "0";
        QTest::newRow("clear entry keeps operation") << "2 + 3 CE 4 ="
                                                     << "6";
        QTest::newRow("cleared entry is zero") << "2 + 3 CE ="
                                               << "2";
        QTest::newRow("clear") << "2 + 3 C"
                               << "0";
        QTest::newRow("clear drops operation") << "2 + 3 C 4 ="
                                               << "4";
        QTest::newRow("clear drops repetition") << "2 + 3 = C 1 ="
                                                << "1";

        QTest::newRow("division by zero") << "5 / 0 =" << Calculadora::ErroDivisaoPorZero;
        QTest::newRow("zero by zero") << "0 / 0 =" << Calculadora::ErroResultadoIndefinido;
        QTest::newRow("division by zero in a chain") << "6 / 0 *" << Calculadora::ErroDivisaoPorZero;
        QTest::newRow("reciprocal of zero") << "0 1/x" << Calculadora::ErroDivisaoPorZero;
        QTest::newRow("root of negative") << "4 +/- sqrt" << Calculadora::ErroEntradaInvalida;
        QTest::newRow("overflow") << "999999999999999 * = * = * = * = * =" << Calculadora::ErroEstouro;
        QTest::newRow("error ignores operators")
            << "5 / 0 = + = sqrt % +/- 1/x * -" << Calculadora::ErroDivisaoPorZero;
        QTest::newRow("digit clears error") << "5 / 0 = 7"
                                            << "7";
        QTest::newRow("comma clears error") << "5 / 0 = ,5"
                                            << "0,5";
        QTest::newRow("no operation survives error") << "5 / 0 = 7 + 1 = ="
                                                     << "9";
        QTest::newRow("C clears error") << "4 +/- sqrt C"
                                        << "0";
        QTest::newRow("CE clears error") << "4 +/- sqrt CE 3 ="
                                         << "3";
        QTest::newRow("backspace clears error") << "0 1/x <-"
                                                << "0";

        QTest::newRow("store and recall") << "5 MS C MR"
                                          << "5";
        QTest::newRow("memory add") << "5 MS 3 M+ C MR"
                                    << "8";
        QTest::newRow("memory add twice") << "5 M+ M+ C MR"
                                          << "10";
        QTest::newRow("memory clear") << "5 MS MC MR"
                                      << "0";
        QTest::newRow("recall as operand") << "3 MS C 2 + MR ="
                                           << "5";
        QTest::newRow("store ends typing") << "12 MS 3"
                                           << "3";
        QTest::newRow("recall clears error") << "5 MS 1 / 0 = MR"
                                             << "5";
        QTest::newRow("store ignored in error") << "5 MS 1 / 0 = MS M+ MR"
                                                << "5";
    }
    void display()
    {
        QFETCH(QString, sequencia);
        QFETCH(QString, display);

        Calculadora calc;
        pressionar(calc, sequencia);
        QCOMPARE(calc.display(), display);
        // The value behind the display is what the display says; an error
        // has none.
        const std::optional<double> lido = Calculadora::lerNumero(display);
        QCOMPARE(calc.emErro(), !lido.has_value());
        QCOMPARE(calc.valor(), lido.value_or(0.0));
    }

    void memoria_data()
    {
        QTest::addColumn<QString>("sequencia");
        QTest::addColumn<double>("memoria");

        QTest::newRow("empty") << "5" << 0.0;
        QTest::newRow("store typed") << "12,5 MS" << 12.5;
        QTest::newRow("store result") << "2 + 3 = MS" << 5.0;
        QTest::newRow("add negative") << "5 MS 7 +/- M+" << -2.0;
        QTest::newRow("sum without binary remainder") << "0,1 M+ 0,2 M+ 0,3 +/- M+" << 0.0;
        QTest::newRow("clear") << "5 MS MC" << 0.0;
        QTest::newRow("kept by C") << "5 MS C" << 5.0;
        QTest::newRow("kept through error") << "5 MS 1 / 0 =" << 5.0;
    }
    void memoria()
    {
        QFETCH(QString, sequencia);
        QFETCH(double, memoria);

        Calculadora calc;
        pressionar(calc, sequencia);
        QCOMPARE(calc.memoria(), memoria);
        QCOMPARE(calc.memoriaOcupada(), memoria != 0.0);
    }

    void mostrarValor()
    {
        Calculadora calc;
        pressionar(calc, QStringLiteral("5 / 0 ="));
        calc.mostrarValor(250.75);
        QVERIFY(!calc.emErro());
        QCOMPARE(calc.display(), QStringLiteral("250,75"));
        QCOMPARE(calc.valor(), 250.75);
        pressionar(calc, QStringLiteral("+ 1 ="));
        QCOMPARE(calc.display(), QStringLiteral("251,75"));

        // The shown value is a result: typing replaces it.
        calc.mostrarValor(1234.5);
        pressionar(calc, QStringLiteral("3"));
        QCOMPARE(calc.display(), QStringLiteral("3"));
    }

    void formatarNumero_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("texto");

        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("integer") << 1234.0 << "1234";
        QTest::newRow("no thousands separator") << 1234.5 << "1234,5";
        QTest::newRow("two decimals") << 250.75 << "250,75";
        QTest::newRow("negative") << -3.25 << "-3,25";
        QTest::newRow("binary fraction") << 0.1 + 0.2 << "0,3";
        QTest::newRow("15 digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("rounded to 15 digits") << 123456789.123456789 << "123456789,123457";
        QTest::newRow("too large for 15 digits") << 1e15 << "1e+15";
        QTest::newRow("small") << 0.0001 << "0,0001";
        QTest::newRow("very small") << 1.5e-7 << "1,5e-7";
        QTest::newRow("huge") << 1.5e300 << "1,5e+300";
    }
    void formatarNumero()
    {
        QFETCH(double, valor);
        QFETCH(QString, texto);
        QCOMPARE(Calculadora::formatarNumero(valor), texto);
    }

    void lerNumero_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");

        QTest::newRow("decimal") << "250,75" << true << 250.75;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("typed comma") << "12," << true << 12.0;
        QTest::newRow("negative zero") << "-0," << true << 0.0;
        QTest::newRow("exponent") << "1e+15" << true << 1e15;
        QTest::newRow("small exponent") << "1,5e-7" << true << 1.5e-7;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("error text") << Calculadora::ErroDivisaoPorZero << false << 0.0;
        QTest::newRow("thousands separator") << "1.234,5" << false << 0.0;
        QTest::newRow("point") << "1.5" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("lone sign") << "-" << false << 0.0;
        QTest::newRow("beyond double") << "1e+400" << false << 0.0;
    }
    void lerNumero()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);

        const std::optional<double> lido = Calculadora::lerNumero(texto);
        QCOMPARE(lido.has_value(), ok);
        if (ok) {
            QCOMPARE(*lido, valor);
            QVERIFY(!std::signbit(*lido) || *lido != 0.0);
        }
    }

    void textoIdaEVolta_data()
    {
        QTest::addColumn<double>("valor");
        QTest::newRow("amount") << 250.75;
        QTest::newRow("negative") << -1234.5;
        QTest::newRow("cents") << 0.01;
        QTest::newRow("15 digits") << 9999999999999.99;
        QTest::newRow("exponent") << 2.5e-9;
    }
    void textoIdaEVolta()
    {
        // The window keeps its value between two openings as display text.
        QFETCH(double, valor);
        const std::optional<double> lido = Calculadora::lerNumero(Calculadora::formatarNumero(valor));
        QVERIFY(lido.has_value());
        QCOMPARE(*lido, valor);
    }
};

QTEST_APPLESS_MAIN(TestCalculadora)
#include "tst_calculadora.moc"
