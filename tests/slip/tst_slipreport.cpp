// Filling the report from one slip's printed values.

#include "slip/Barcode.h"
#include "slip/SlipLayout.h"
#include "slip/SlipReport.h"

#include <QtTest>

namespace {

const QString kNumero = QStringLiteral("85800000012345602702100271828180001292024057");

SlipValues valores(const QString& codigoBarras)
{
    SlipValues v;
    v.contribuinte = QStringLiteral("EMPRESA EXEMPLO LTDA\r\nRUA DAS FLORES, 123");
    v.vencimento = QStringLiteral("20/06/2024");
    v.codigoPagamento = QStringLiteral("2100");
    v.competencia = QStringLiteral("05/2024");
    v.identificador = QStringLiteral("27.182.818/0001-29");
    v.valorInss = QStringLiteral("1.234,56");
    v.valorOutrasEntidades = codigoBarras.isEmpty() ? QStringLiteral("10,00") : QString();
    v.total = QStringLiteral("1.244,56");
    v.codigoBarras = codigoBarras;
    return v;
}

const QStringList kBlocos { QStringLiteral("ppBC1"), QStringLiteral("ppBC2"), QStringLiteral("ppBC3"),
    QStringLiteral("ppBC4") };

} // namespace

class TestSlipReport : public QObject
{
    Q_OBJECT

private slots:
    void ambasAsViasRecebemOsMesmosTextos_data()
    {
        QTest::addColumn<QString>("via1");
        QTest::addColumn<QString>("via2");
        QTest::addColumn<QString>("texto");
        const SlipValues v = valores(kNumero);
        QTest::newRow("field 1") << "ppm1"
                                 << "ppm2" << v.contribuinte;
        QTest::newRow("field 2") << "ppl2"
                                 << "ppl2a" << v.vencimento;
        QTest::newRow("field 3") << "ppl3"
                                 << "ppl3a" << v.codigoPagamento;
        QTest::newRow("field 4") << "ppl4"
                                 << "ppl4a" << v.competencia;
        QTest::newRow("field 5") << "ppl5"
                                 << "ppl5a" << v.identificador;
        QTest::newRow("field 6") << "ppl6"
                                 << "ppl6a" << v.valorInss;
        QTest::newRow("field 9 empty") << "ppl9"
                                       << "ppl9a" << QString();
        QTest::newRow("field 10 empty") << "ppl10"
                                        << "ppl10a" << QString();
        QTest::newRow("field 11") << "ppl11"
                                  << "ppl11a" << v.total;
        QTest::newRow("block 1") << "ppBC1"
                                 << "ppBC1a"
                                 << "85800000012-7";
        QTest::newRow("block 2") << "ppBC2"
                                 << "ppBC2a"
                                 << "34560270210-0";
        QTest::newRow("block 3") << "ppBC3"
                                 << "ppBC3a"
                                 << "02718281800-6";
        QTest::newRow("block 4") << "ppBC4"
                                 << "ppBC4a"
                                 << "01292024057-0";
    }

    void ambasAsViasRecebemOsMesmosTextos()
    {
        QFETCH(QString, via1);
        QFETCH(QString, via2);
        QFETCH(QString, texto);
        SlipReport r;
        PreencherRelatorio(r, valores(kNumero));
        QCOMPARE(r.texto(via1), texto);
        QCOMPARE(r.texto(via2), texto);
    }

    // Every element the page fills gets its text, in both copies.
    void todosOsElementosPreenchidos()
    {
        SlipReport r;
        PreencherRelatorio(r, valores(kNumero));
        for (const ElementoLayout& e : SlipLayout::elementos()) {
            if (e.preenchido() && e.nome != QLatin1String("ppl9") && e.nome != QLatin1String("ppl9a")
                && e.nome != QLatin1String("ppl10") && e.nome != QLatin1String("ppl10a"))
                QVERIFY2(!r.texto(e.nome).isEmpty(), qPrintable(e.nome));
        }
    }

    void comCodigoBarras()
    {
        SlipReport r;
        PreencherRelatorio(r, valores(kNumero));
        QCOMPARE(r.corMolduras(), QColor(Qt::black));
        QCOMPARE(r.barras(), ElementosCodigoBarras(kNumero));
    }

    // Filling again over a slip that had a barcode leaves none of it behind.
    void semCodigoBarrasDepoisDeUmComCodigo()
    {
        SlipReport r;
        PreencherRelatorio(r, valores(kNumero));
        PreencherRelatorio(r, valores(QString()));
        for (const QString& bloco : kBlocos) {
            QCOMPARE(r.texto(bloco), QString());
            QCOMPARE(r.texto(bloco + QLatin1Char('a')), QString());
        }
        QCOMPARE(r.corMolduras(), QColor(Qt::white));
        QVERIFY(r.barras().isEmpty());
        QCOMPARE(r.texto(QStringLiteral("ppl9a")), QStringLiteral("10,00"));
    }

    // A number that is not a whole barcode prints no part of one.
    void numeroInvalidoNaoImprimeCodigo_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::newRow("43 digits") << kNumero.left(43);
        QTest::newRow("a letter") << QString(kNumero).replace(10, 1, QLatin1Char('x'));
    }

    void numeroInvalidoNaoImprimeCodigo()
    {
        QFETCH(QString, numero);
        SlipReport r;
        PreencherRelatorio(r, valores(numero));
        for (const QString& bloco : kBlocos)
            QCOMPARE(r.texto(bloco), QString());
        QCOMPARE(r.corMolduras(), QColor(Qt::white));
        QVERIFY(r.barras().isEmpty());
    }

    void mesmoSlipMesmoRelatorio()
    {
        SlipReport a;
        SlipReport b;
        PreencherRelatorio(a, valores(kNumero));
        PreencherRelatorio(b, valores(kNumero));
        QVERIFY(a == b);
        PreencherRelatorio(b, valores(QString()));
        QVERIFY(a != b);
    }
};

QTEST_MAIN(TestSlipReport)
#include "tst_slipreport.moc"
