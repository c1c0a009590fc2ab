#include "guia/RegrasCampos.h"

#include <QtTest>

// The field rules the entry page and the commands share.
class TestRegrasCampos : public QObject
{
    Q_OBJECT

private slots:
    void zeroIsAnEmptyField()
    {
        QCOMPARE(Valor::textoExibicao(Money()), QString());
        QCOMPARE(Valor::textoEdicao(Money()), QString());
        QVERIFY(!Valor::preenchido(Money()));
        QVERIFY(Valor::preenchido(Money::fromCents(1)));
        QCOMPARE(Valor::textoExibicao(Money::fromCents(123456)), QStringLiteral("1.234,56"));
        QCOMPARE(Valor::textoEdicao(Money::fromCents(123456)), QStringLiteral("1234,56"));
        QCOMPARE(Valor::maiorValor(), QStringLiteral("999.999.999,99"));
    }

    // One largest amount for a field, a transfer from the calculator, a
    // typed command and the barcode: its eleven digits of centavos.
    void oneLargestAmount()
    {
        const Money maior = kMaiorTotalCodigoBarras;
        const Money umCentavoAMais = maior + Money::fromCents(1);
        QCOMPARE(Valor::maiorValor(), maior.format());
        QVERIFY(Valor::textoEditavel(Valor::textoEdicao(maior)));
        QVERIFY(!Valor::textoEditavel(Valor::textoEdicao(umCentavoAMais)));
        QCOMPARE(Valor::lerTransportado(maior.format()), std::optional<Money>(maior));
        QVERIFY(!Valor::grandeDemais(maior.format()));
        QVERIFY(Valor::grandeDemais(umCentavoAMais.format()));
        QString mensagem;
        QCOMPARE(Valor::lerDigitado(maior.format(), QStringLiteral("VALOR DO INSS"), &mensagem),
            std::optional<Money>(maior));
        QVERIFY(!Valor::lerDigitado(umCentavoAMais.format(), QStringLiteral("VALOR DO INSS"), &mensagem));
        QVERIFY(CodigoBarrasCabe(maior));
        QVERIFY(!CodigoBarrasCabe(umCentavoAMais));
    }

    // What a field being edited takes from a keystroke or a paste.
    void textoEditavel_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::addColumn<QString>("editado");
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("typing the decimals") << "12," << true << "12,";
        QTest::newRow("comma first") << ",5" << true << ",5";
        QTest::newRow("nine digits") << "999999999,99" << true << "999999999,99";
        QTest::newRow("ten digits") << "1234567890" << false << "";
        QTest::newRow("third decimal") << "1,234" << false << "";
        QTest::newRow("shown form rewritten") << "1.234,56" << true << "1234,56";
        QTest::newRow("shown zero is empty") << "0,00" << true << "0,00";
        QTest::newRow("negative") << "-5" << false << "";
        QTest::newRow("beyond the limit") << "1.000.000.000,00" << false << "";
        QTest::newRow("another locale's grouping") << "1 234,56" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
    }
    void textoEditavel()
    {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        QFETCH(QString, editado);
        const std::optional<QString> resultado = Valor::textoEditavel(texto);
        QCOMPARE(resultado.has_value(), aceito);
        if (aceito)
            QCOMPARE(*resultado, editado);
    }

    void lerTransportado_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("calculator form") << "12,5" << true << qint64(1250);
        QTest::newRow("shown form") << "1.234,56" << true << qint64(123456);
        QTest::newRow("another locale's grouping") << "1 234,56" << false << qint64(0);
        QTest::newRow("whole") << "29" << true << qint64(2900);
        QTest::newRow("long result rounds down") << "3,33333333" << true << qint64(333);
        QTest::newRow("long result rounds up") << "2,675" << true << qint64(268);
        QTest::newRow("rounds into the next real") << "0,999" << true << qint64(100);
        QTest::newRow("blanks around") << " 7,25 " << true << qint64(725);
        QTest::newRow("negative") << "-12,50" << false << qint64(0);
        QTest::newRow("negative zero") << "-0" << false << qint64(0);
        QTest::newRow("negative long result") << "-0,001" << false << qint64(0);
        QTest::newRow("word") << "doze" << false << qint64(0);
        QTest::newRow("letters in the decimals") << "1,234x" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("too large") << "1000000000" << false << qint64(0);
        QTest::newRow("largest") << "999999999,99" << true << qint64(99999999999);
    }
    void lerTransportado()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, cents);
        const std::optional<Money> amount = Valor::lerTransportado(text);
        QCOMPARE(amount.has_value(), ok);
        if (ok)
            QCOMPARE(*amount, Money::fromCents(cents));
    }

    void grandeDemais_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("grande");
        QTest::newRow("largest fits") << "999999999,99" << false;
        QTest::newRow("rounds up past the largest") << "999999999,995" << true;
        QTest::newRow("ten digits") << "1000000000" << true;
        QTest::newRow("shown form") << "1.000.000.000,00" << true;
        QTest::newRow("calculator's exponent") << "1,5e13" << true;
        QTest::newRow("small exponent") << "1,5e3" << false;
        QTest::newRow("word") << "muito" << false;
        QTest::newRow("negative") << "-1000000000" << false;
    }
    void grandeDemais()
    {
        QFETCH(QString, texto);
        QFETCH(bool, grande);
        QCOMPARE(Valor::grandeDemais(texto), grande);
    }

    // The command line's and the batch's form, with the reason for a refusal.
    void lerDigitado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("grouped") << "1.234,56" << qint64(123456) << "";
        QTest::newRow("plain") << "1234,5" << qint64(123450) << "";
        QTest::newRow("empty is zero") << " " << qint64(0) << "";
        QTest::newRow("blank grouping")
            << "1 234,56" << qint64(0)
            << "O VALOR DO INSS \"1 234,56\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("point for decimals")
            << "12.5" << qint64(0) << "O VALOR DO INSS \"12.5\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("three decimals")
            << "1,234" << qint64(0) << "O VALOR DO INSS \"1,234\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("negative") << "-5" << qint64(0)
                                  << "O VALOR DO INSS \"-5\" não está na forma 1.234,56 ou 1234,56.";
        QTest::newRow("ten digits")
            << "1.234.567.890" << qint64(0)
            << "O VALOR DO INSS \"1.234.567.890\" tem mais de 9 algarismos antes da vírgula.";
    }
    void lerDigitado()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        QFETCH(QString, mensagem);
        QString recebida;
        const std::optional<Money> valor
            = Valor::lerDigitado(texto, QStringLiteral("VALOR DO INSS"), &recebida);
        QCOMPARE(recebida, mensagem);
        QCOMPARE(valor.has_value(), mensagem.isEmpty());
        if (valor)
            QCOMPARE(*valor, Money::fromCents(centavos));
    }

    void textoContribuinte_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("armazenado");
        QTest::addColumn<QString>("mensagem");
        const QString campo = QStringLiteral("NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE");
        QTest::newRow("lines by LF") << "EMPRESA\nRUA 1"
                                     << "EMPRESA\r\nRUA 1"
                                     << "";
        QTest::newRow("lines by CR") << "EMPRESA\rRUA 1"
                                     << "EMPRESA\r\nRUA 1"
                                     << "";
        QTest::newRow("lines by CR LF") << "EMPRESA\r\nRUA 1"
                                        << "EMPRESA\r\nRUA 1"
                                        << "";
        QTest::newRow("200 stored characters")
            << QString(197, QLatin1Char('A')) + "\nB" << QString(197, QLatin1Char('A')) + "\r\nB"
            << "";
        QTest::newRow("201 stored characters")
            << QString(198, QLatin1Char('A')) + "\nB"
            << "" << QStringLiteral("O campo %1 passa de 200 caracteres.").arg(campo);
        QTest::newRow("a character the register cannot keep")
            << "EMPRESA \u263A"
            << ""
            << QStringLiteral("O campo %1 tem um caractere que a GPS não aceita: \"\u263A\".").arg(campo);
        QTest::newRow("a control character")
            << "EMPRESA\x01"
            << ""
            << QStringLiteral("O campo %1 tem um caractere que a GPS não aceita: "
                              "\"\x01\".")
                   .arg(campo);
        QTest::newRow("Windows-1252 letters") << "AÇÃO – “LTDA” €"
                                              << "AÇÃO – “LTDA” €"
                                              << "";
    }
    void textoContribuinte()
    {
        QFETCH(QString, texto);
        QFETCH(QString, armazenado);
        QFETCH(QString, mensagem);
        QString recebida;
        const std::optional<QString> lido = TextoContribuinte::ler(texto, &recebida);
        QCOMPARE(recebida, mensagem);
        QCOMPARE(lido.value_or(QString()), armazenado);
        if (lido)
            QCOMPARE(TextoContribuinte::paraArmazenar(TextoContribuinte::paraEditor(*lido)), *lido);
    }

    void typedPeriodAndIdentifier()
    {
        QCOMPARE(DigitosCompetencia(QStringLiteral(" 11/2026 ")), QStringLiteral("112026"));
        QCOMPARE(DigitosCompetencia(QStringLiteral("112026")), QStringLiteral("112026"));
        QCOMPARE(DigitosCompetencia(QStringLiteral("1/2026")), QStringLiteral("1/2026"));
        QCOMPARE(IdentificadorSemPontuacao(QStringLiteral(" 27.182.818/0001-29 ")),
            QStringLiteral("27182818000129"));
        QCOMPARE(IdentificadorSemPontuacao(QStringLiteral("123 456")), QStringLiteral("123456"));
    }

    void formatarIdEstab_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CNPJ") << "11222333000181"
                              << "1"
                              << "11.222.333/0001-81";
        QTest::newRow("NIT") << "12345678901"
                             << "2"
                             << "1.234.567.890-1";
        QTest::newRow("CEI") << "123456789012"
                             << "3"
                             << "12.345.67890/12";
        QTest::newRow("CNPJ of three digits") << "123"
                                              << "1"
                                              << "12.3  .   /    -  ";
        QTest::newRow("empty identifier") << ""
                                          << "2"
                                          << " .   .   .   - ";
        QTest::newRow("no kind") << "11222333000181"
                                 << ""
                                 << "";
        QTest::newRow("unknown kind") << "11222333000181"
                                      << "4"
                                      << "";
        QTest::newRow("kind by first character") << "12345678901"
                                                 << "2x"
                                                 << "1.234.567.890-1";
        QTest::newRow("leftover appended") << "1234567890123"
                                           << "2"
                                           << "1.234.567.890-123";
        QTest::newRow("leftover cut at 20") << "1234567890123456"
                                            << "1"
                                            << "12.345.678/9012-3456";
        QTest::newRow("leftover beyond 20") << "12345678901234567"
                                            << "1"
                                            << "12.345.678/9012-3456";
    }
    void formatarIdEstab()
    {
        QFETCH(QString, id);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QCOMPARE(FormatarIdEstab(id, kind), expected);
    }
};

QTEST_GUILESS_MAIN(TestRegrasCampos)
#include "tst_regrascampos.moc"
