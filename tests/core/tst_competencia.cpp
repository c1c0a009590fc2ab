#include "core/Competencia.h"

#include <QtTest>

// The period rules alone, without the field that shows them.
class TestCompetencia : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("allow13");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("competencia");
        QTest::addColumn<QString>("mes");

        const QString ok;
        const QString antes1960 = Competencia::MensagemAnterior1960;
        const QString treze = Competencia::MensagemCompetencia13;
        const QString mes = Competencia::MensagemMesInvalido;
        const QString futuro = Competencia::MensagemPosteriorDataAtual;
        const QDate today(2024, 6, 15);

        // The 1960 rule hides the month rules; ValidarMes still finds them.
        QTest::newRow("00/1960") << 0 << 1960 << true << today << antes1960 << mes;
        QTest::newRow("13/1959") << 13 << 1959 << true << today << antes1960 << treze;
        QTest::newRow("13/1960") << 13 << 1960 << true << today << treze << treze;
        QTest::newRow("14/1950") << 14 << 1950 << true << today << antes1960 << mes;
        QTest::newRow("13/1950 without 13") << 13 << 1950 << false << today << antes1960 << mes;
        QTest::newRow("05/1950") << 5 << 1950 << true << today << antes1960 << ok;
        QTest::newRow("year 0") << 3 << 0 << true << today << antes1960 << ok;
        // The date rule comes last and needs no month rule.
        QTest::newRow("07/2024") << 7 << 2024 << true << today << futuro << ok;
        QTest::newRow("06/2024") << 6 << 2024 << true << today << ok << ok;
        QTest::newRow("13/2024 in June") << 13 << 2024 << true << today << futuro << ok;
        QTest::newRow("13/2024 in December") << 13 << 2024 << true << QDate(2024, 12, 31) << ok << ok;
        QTest::newRow("13/2025 in December") << 13 << 2025 << true << QDate(2024, 12, 31) << futuro << ok;
        QTest::newRow("12/2024 in December") << 12 << 2024 << false << QDate(2024, 12, 31) << ok << ok;
        QTest::newRow("13/1993") << 13 << 1993 << true << today << ok << ok;
        QTest::newRow("13/1992") << 13 << 1992 << true << today << treze << treze;
    }
    void rules()
    {
        QFETCH(int, month);
        QFETCH(int, year);
        QFETCH(bool, allow13);
        QFETCH(QDate, today);
        QTEST(Competencia::ValidarCompetencia(month, year, allow13, today), "competencia");
        QTEST(Competencia::ValidarMes(month, year, allow13), "mes");
    }

    void messagesWordForWord()
    {
        QCOMPARE(Competencia::MensagemInvalida, QStringLiteral("Competência inválida."));
        QCOMPARE(
            Competencia::MensagemAnterior1960, QStringLiteral("Competência deve ser posterior a 08/1960."));
        QCOMPARE(Competencia::MensagemCompetencia13,
            QString(QStringLiteral("Para competência 13,") + QChar(13)
                + QStringLiteral("o ano deve ser posterior a 1992.")));
        QCOMPARE(Competencia::MensagemMesInvalido, QStringLiteral("Mes inválido."));
        QCOMPARE(
            Competencia::MensagemPosteriorDataAtual, QStringLiteral("Competência posterior a data atual."));
    }
};

QTEST_GUILESS_MAIN(TestCompetencia)
#include "tst_competencia.moc"
