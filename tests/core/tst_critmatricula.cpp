#include "core/TCritMatricula.h"

#include <QtTest>

Q_DECLARE_METATYPE(TTipo)

class TestCritMatricula : public QObject
{
    Q_OBJECT

private slots:
    void valida_data()
    {
        QTest::addColumn<TTipo>("tipo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mensagem");

        const QString ok;

        // CNPJ
        QTest::newRow("CNPJ passes") << TTipo::CNPJ << "27182818000129" << ok;
        QTest::newRow("CNPJ well known") << TTipo::CNPJ << "11222333000181" << ok;
        QTest::newRow("CNPJ second digit wrong") << TTipo::CNPJ << "27182818000128"
                                                 << "DV do CNPJ inválido.";
        QTest::newRow("CNPJ first digit wrong") << TTipo::CNPJ << "27182818000139"
                                                << "DV do CNPJ inválido.";
        QTest::newRow("CNPJ branch zero") << TTipo::CNPJ << "27182818000048"
                                          << "Código da Filial do CNPJ inválido.";
        QTest::newRow("CNPJ digits before branch") << TTipo::CNPJ << "27182818000049"
                                                   << "DV do CNPJ inválido.";
        QTest::newRow("CNPJ empty") << TTipo::CNPJ << ""
                                    << "CNPJ deve ter 14 caracteres.";
        QTest::newRow("CNPJ twelve") << TTipo::CNPJ << "271828180001"
                                     << "CNPJ deve ter 14 caracteres.";
        QTest::newRow("CNPJ fifteen") << TTipo::CNPJ << "271828180001290"
                                      << "CNPJ deve ter 14 caracteres.";
        QTest::newRow("CNPJ surrounded by blanks") << TTipo::CNPJ << " \t27182818000129 \r\n" << ok;
        QTest::newRow("CNPJ blank inside base") << TTipo::CNPJ << "2718 818000129"
                                                << "CNPJ inválido.";
        QTest::newRow("CNPJ letter in base") << TTipo::CNPJ << "27182818A00129"
                                             << "CNPJ inválido.";
        QTest::newRow("CNPJ letter as digit") << TTipo::CNPJ << "2718281800012X"
                                              << "DV do CNPJ inválido.";
        QTest::newRow("CNPJ separators") << TTipo::CNPJ << "27.182.818/0001-29"
                                         << "CNPJ deve ter 14 caracteres.";

        // CPF
        QTest::newRow("CPF passes") << TTipo::CPF << "31415926590" << ok;
        QTest::newRow("CPF well known") << TTipo::CPF << "52998224725" << ok;
        QTest::newRow("CPF surrounded by blanks") << TTipo::CPF << " 31415926590 " << ok;
        QTest::newRow("CPF wrong digit") << TTipo::CPF << "31415926591"
                                         << "DV do CPF inválido.";
        QTest::newRow("CPF ones") << TTipo::CPF << "11111111111"
                                  << "CPF Inválido.";
        QTest::newRow("CPF zeros") << TTipo::CPF << "00000000000"
                                   << "CPF Inválido.";
        QTest::newRow("CPF nines") << TTipo::CPF << "99999999999"
                                   << "CPF Inválido.";
        QTest::newRow("CPF blank inside") << TTipo::CPF << "314 5926590"
                                          << "CPF inválido.";
        QTest::newRow("CPF blank last base digit") << TTipo::CPF << "31415926 90"
                                                   << "CPF inválido.";
        QTest::newRow("CPF empty") << TTipo::CPF << ""
                                   << "CPF deve ter 11 caracteres.";
        QTest::newRow("CPF ten") << TTipo::CPF << "3141592659"
                                 << "CPF deve ter 11 caracteres.";

        // CEI
        QTest::newRow("CEI passes") << TTipo::CEI << "141421356268" << ok;
        QTest::newRow("CEI small sum") << TTipo::CEI << "010000100005" << ok;
        QTest::newRow("CEI wrong digit") << TTipo::CEI << "141421356267"
                                         << "DV do CEI inválido.";
        QTest::newRow("CEI starts 00") << TTipo::CEI << "001421356268"
                                       << "CEI inválido.";
        QTest::newRow("CEI prefix 29 allowed") << TTipo::CEI << "299921356268"
                                               << "DV do CEI inválido.";
        QTest::newRow("CEI 3000") << TTipo::CEI << "300021356268"
                                  << "CEI inválido.";
        QTest::newRow("CEI 3001 not prefix checked") << TTipo::CEI << "300121356268"
                                                     << "DV do CEI inválido.";
        QTest::newRow("CEI zero sequence") << TTipo::CEI << "141400000068"
                                           << "CEI inválido.";
        QTest::newRow("CEI activity 1") << TTipo::CEI << "141421356218"
                                        << "Código de atividade do CEI inválido.";
        QTest::newRow("CEI activity 5") << TTipo::CEI << "141421356258"
                                        << "Código de atividade do CEI inválido.";
        QTest::newRow("CEI activity letter") << TTipo::CEI << "14142135626A"
                                             << "DV do CEI inválido.";
        QTest::newRow("CEI empty") << TTipo::CEI << ""
                                   << "CEI deve ter 12 caracteres.";
        QTest::newRow("CEI blank inside prefix") << TTipo::CEI << "1 4421356268"
                                                 << "CEI inválido.";
        QTest::newRow("CEI blank inside sequence") << TTipo::CEI << "1414 1356268"
                                                   << "CEI inválido.";

        // NIT
        QTest::newRow("NIT passes") << TTipo::NIT << "17320508077" << ok;
        QTest::newRow("NIT surrounded by blanks") << TTipo::NIT << "  17320508077 " << ok;
        QTest::newRow("NIT lowest") << TTipo::NIT << "10000000016" << ok;
        QTest::newRow("NIT highest") << TTipo::NIT << "29999999980" << ok;
        QTest::newRow("NIT dv zero") << TTipo::NIT << "12345678900" << ok;
        QTest::newRow("NIT wrong digit") << TTipo::NIT << "17320508076"
                                         << "NIT inválido.";
        QTest::newRow("NIT range floor") << TTipo::NIT << "10000000008"
                                         << "NIT inválido.";
        QTest::newRow("NIT range ceiling") << TTipo::NIT << "29999999990"
                                           << "NIT inválido.";
        QTest::newRow("NIT starts 0") << TTipo::NIT << "07320508077"
                                      << "NIT inválido.";
        QTest::newRow("NIT starts 3") << TTipo::NIT << "37320508077"
                                      << "NIT inválido.";
        QTest::newRow("NIT starts 9") << TTipo::NIT << "97320508077"
                                      << "NIT inválido.";
        QTest::newRow("NIT empty") << TTipo::NIT << ""
                                   << "NIT deve ter 11 caracteres";
        QTest::newRow("NIT twelve") << TTipo::NIT << "173205080770"
                                    << "NIT deve ter 11 caracteres";
        // A skipped digit position must not make a shorter number that happens to check.
        QTest::newRow("NIT blank before digit") << TTipo::NIT << "123456789 0"
                                                << "NIT inválido.";
        QTest::newRow("NIT blank inside base") << TTipo::NIT << "12345678 90"
                                               << "NIT inválido.";
        QTest::newRow("NIT blank at start of base") << TTipo::NIT << "1 345678900"
                                                    << "NIT inválido.";
        QTest::newRow("NIT letter as digit") << TTipo::NIT << "1732050807X"
                                             << "NIT inválido.";

        // DEBCAD
        QTest::newRow("DEBCAD passes") << TTipo::DEBCAD << "161803393" << ok;
        QTest::newRow("DEBCAD wrong digit") << TTipo::DEBCAD << "161803394"
                                            << "DEBCAD inválido.";
        QTest::newRow("DEBCAD letter") << TTipo::DEBCAD << "16180A393"
                                       << "DEBCAD inválido.";
        QTest::newRow("DEBCAD empty") << TTipo::DEBCAD << ""
                                      << "DEBCAD deve ter 9 caracteres.";
        QTest::newRow("DEBCAD ten") << TTipo::DEBCAD << "1618033930"
                                    << "DEBCAD deve ter 9 caracteres.";

        // Generic modulo 11
        QTest::newRow("MOD11 passes") << TTipo::MOD11 << "22360670" << ok;
        QTest::newRow("MOD11 long base restarts weights") << TTipo::MOD11 << "1618033937" << ok;
        QTest::newRow("MOD11 zero alone") << TTipo::MOD11 << "0" << ok;
        QTest::newRow("MOD11 five alone") << TTipo::MOD11 << "5"
                                          << "DV inválido.";
        QTest::newRow("MOD11 empty") << TTipo::MOD11 << ""
                                     << "DV inválido.";
        QTest::newRow("MOD11 blanks only") << TTipo::MOD11 << "   "
                                           << "DV inválido.";
        QTest::newRow("MOD11 wrong digit") << TTipo::MOD11 << "22360671"
                                           << "DV inválido.";
        QTest::newRow("MOD11 letter in base") << TTipo::MOD11 << "22a60670"
                                              << "Código inválido.";
        QTest::newRow("MOD11 letter as digit") << TTipo::MOD11 << "2236067a"
                                               << "DV inválido.";

        // COMPROT
        QTest::newRow("COMPROT passes") << TTipo::COMPROT << "57721000012200610" << ok;
        QTest::newRow("COMPROT first remainder zero") << TTipo::COMPROT << "10000000001200610" << ok;
        QTest::newRow("COMPROT wrong digits") << TTipo::COMPROT << "57721000012200601"
                                              << "DV inválido.";
        QTest::newRow("COMPROT empty") << TTipo::COMPROT << "" << ok;
        QTest::newRow("COMPROT blanks only") << TTipo::COMPROT << "  " << ok;
        QTest::newRow("COMPROT sixteen") << TTipo::COMPROT << "5772100001220061"
                                         << "COMPROT deve ter 17 caracteres.";
        QTest::newRow("COMPROT letter") << TTipo::COMPROT << "5772100001X200610"
                                        << "COMPROT inválido.";
    }
    void valida()
    {
        QFETCH(TTipo, tipo);
        QFETCH(QString, text);
        QFETCH(QString, mensagem);

        TCritMatricula crit;
        const bool passed = crit.Valida(tipo, text);
        QCOMPARE(crit.Mensagem(), mensagem);
        QCOMPARE(passed, mensagem.isEmpty());
    }

    // Each named check is the one its kind dispatches to.
    void namedChecks()
    {
        TCritMatricula crit;
        QVERIFY(!crit.ValidaCNPJ("31415926590"));
        QCOMPARE(crit.Mensagem(), QString("CNPJ deve ter 14 caracteres."));
        QVERIFY(!crit.ValidaCEI("31415926590"));
        QCOMPARE(crit.Mensagem(), QString("CEI deve ter 12 caracteres."));
        QVERIFY(crit.ValidaCPF("31415926590"));
        QVERIFY(!crit.ValidaNIT("3141592659"));
        QCOMPARE(crit.Mensagem(), QString("NIT deve ter 11 caracteres"));
        QVERIFY(!crit.ValidaDEBCAD("31415926590"));
        QCOMPARE(crit.Mensagem(), QString("DEBCAD deve ter 9 caracteres."));
        QVERIFY(crit.ValidaModulo11("22360670"));
        QVERIFY(!crit.ValidaCOMPROT("31415926590"));
        QCOMPARE(crit.Mensagem(), QString("COMPROT deve ter 17 caracteres."));
    }

    void passAfterFailureClearsMessage()
    {
        TCritMatricula crit;
        QVERIFY(!crit.ValidaCNPJ("27182818000128"));
        QVERIFY(!crit.Mensagem().isEmpty());
        QVERIFY(crit.ValidaNIT("17320508077"));
        QVERIFY(crit.Mensagem().isEmpty());
    }

    // For any base in range exactly one final digit passes, also when the
    // check digit comes out as 0.
    void nitHasExactlyOneDigit_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("lowest") << "1000000001";
        QTest::newRow("highest") << "2999999998";
        QTest::newRow("example") << "1732050807";
        QTest::newRow("digit zero") << "1234567890";
        QTest::newRow("digit ten becomes zero") << "1000000002";
        QTest::newRow("mixed") << "2468013579";
    }
    void nitHasExactlyOneDigit()
    {
        QFETCH(QString, base);
        TCritMatricula crit;
        QStringList passing;
        for (char d = '0'; d <= '9'; ++d) {
            if (crit.ValidaNIT(base + QChar(d)))
                passing << QString(QChar(d));
        }
        QCOMPARE(passing.size(), 1);
        QCOMPARE(passing.first(), TCritMatricula::CalculaDVNIT(base));
    }

    void checkDigits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CNPJ") << "CNPJ"
                              << "271828180001"
                              << "29";
        QTest::newRow("CNPJ branch 0") << "CNPJ"
                                       << "271828180000"
                                       << "48";
        QTest::newRow("CNPJ letter") << "CNPJ"
                                     << "27182818000a"
                                     << "";
        QTest::newRow("CNPJ too long for weights") << "CNPJ"
                                                   << "2718281800012"
                                                   << "";
        QTest::newRow("CPF") << "CPF"
                             << "314159265"
                             << "90";
        QTest::newRow("CPF blank") << "CPF"
                                   << "31415926 "
                                   << "";
        QTest::newRow("CPF short") << "CPF"
                                   << "31415926"
                                   << "";
        QTest::newRow("CEI") << "CEI"
                             << "14142135626"
                             << "8";
        QTest::newRow("CEI small sum") << "CEI"
                                       << "01000010000"
                                       << "5";
        QTest::newRow("CEI letter") << "CEI"
                                    << "1414213562x"
                                    << "";
        QTest::newRow("NIT") << "NIT"
                             << "1732050807"
                             << "7";
        QTest::newRow("NIT trims base") << "NIT"
                                        << " 1732050807 "
                                        << "7";
        QTest::newRow("NIT blank inside") << "NIT"
                                          << "17320 0807"
                                          << "";
        QTest::newRow("NIT too long") << "NIT"
                                      << "17320508071"
                                      << "";
        QTest::newRow("Modulo11") << "MOD11"
                                  << "2236067"
                                  << "0";
        QTest::newRow("Modulo11 debcad") << "MOD11"
                                         << "16180339"
                                         << "3";
        QTest::newRow("Modulo11 empty") << "MOD11"
                                        << ""
                                        << "0";
        QTest::newRow("Modulo11 letter") << "MOD11"
                                         << "2236x67"
                                         << "";
        QTest::newRow("COMPROT") << "COMPROT"
                                 << "577210000122006"
                                 << "10";
        QTest::newRow("COMPROT remainder zero") << "COMPROT"
                                                << "100000000012006"
                                                << "10";
        QTest::newRow("COMPROT letter") << "COMPROT"
                                        << "57721000012200x"
                                        << "";
        QTest::newRow("Digito COMPROT") << "Digito"
                                        << "577210000122006"
                                        << "1";
        QTest::newRow("Digito COMPROT second") << "Digito"
                                               << "5772100001220061"
                                               << "0";
        QTest::newRow("Digito COMPROT r above 1") << "Digito"
                                                  << "1"
                                                  << "9";
    }
    void checkDigits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QString result;
        if (kind == "CNPJ")
            result = TCritMatricula::CalculaDVCNPJ(base);
        else if (kind == "CPF")
            result = TCritMatricula::CalculaDVCPF(base);
        else if (kind == "CEI")
            result = TCritMatricula::CalculaDVCEI(base);
        else if (kind == "NIT")
            result = TCritMatricula::CalculaDVNIT(base);
        else if (kind == "MOD11")
            result = TCritMatricula::CalculaDVModulo11(base);
        else if (kind == "COMPROT")
            result = TCritMatricula::CalculaDVCOMPROT(base);
        else
            result = TCritMatricula::DigitoCOMPROT(base);
        QCOMPARE(result, expected);
    }
};

QTEST_APPLESS_MAIN(TestCritMatricula)
#include "tst_critmatricula.moc"
