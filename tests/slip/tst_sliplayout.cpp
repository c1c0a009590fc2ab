// The page as data: the layout table against the ruled grid it is printed on.

#include "slip/SlipLayout.h"
#include "slip/SlipPictures.h"
#include "slip/SlipRenderer.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>
#include <QtTest>

namespace {

// Where an element's text prints, in mm from its copy's frame corner.
QRectF naGrade(const ElementoLayout& e)
{
    QRectF mm = e.mm;
    if (e.tamanhoAutomatico) {
        const QFontMetricsF medida(SlipRenderer::fonte(e.fonte));
        mm.setWidth(medida.horizontalAdvance(e.texto) / SlipRenderer::kUnidadesPorMm);
    }
    const ElementoLayout moldura
        = SlipLayout::elemento(e.via == 1 ? QStringLiteral("ppImage1") : QStringLiteral("ppImage2"));
    return mm.translated(-moldura.mm.topLeft());
}

bool cruza(const QLineF& linha, const QRectF& caixa)
{
    const QRectF traco = QRectF(linha.p1(), linha.p2()).normalized();
    return traco.right() > caixa.left() && traco.left() < caixa.right() && traco.bottom() > caixa.top()
        && traco.top() < caixa.bottom();
}

QList<QLineF> todasAsLinhas()
{
    QList<QLineF> linhas = SlipPictures::linhasGrade();
    const QRectF borda = SlipPictures::bordaGrade();
    linhas << QLineF(borda.topLeft(), borda.topRight()) << QLineF(borda.bottomLeft(), borda.bottomRight())
           << QLineF(borda.topLeft(), borda.bottomLeft()) << QLineF(borda.topRight(), borda.bottomRight());
    return linhas;
}

bool temTexto(const ElementoLayout& e)
{
    return e.tipo == TipoElemento::Rotulo || e.tipo == TipoElemento::Memo
        || e.tipo == TipoElemento::TextoRico;
}

} // namespace

class TestSlipLayout : public QObject
{
    Q_OBJECT

private slots:
    void nomesUnicosEmDuasVias()
    {
        QSet<QString> nomes;
        int via1 = 0;
        int via2 = 0;
        for (const ElementoLayout& e : SlipLayout::elementos()) {
            QVERIFY2(!nomes.contains(e.nome), qPrintable(e.nome));
            nomes.insert(e.nome);
            (e.via == 1 ? via1 : via2)++;
        }
        QCOMPARE(via1, via2);
        QCOMPARE(SlipLayout::elemento(QStringLiteral("nothing")).nome, QString());
    }

    void elementosDentroDaBanda()
    {
        const QRectF banda(
            0, 0, SlipLayout::kLarguraPapel - 2 * SlipLayout::kMargem, SlipLayout::kAlturaBanda);
        for (const ElementoLayout& e : SlipLayout::elementos())
            QVERIFY2(banda.contains(e.mm), qPrintable(e.nome));
    }

    // No rule of the grid runs through a caption, a value, field 1 or the
    // notice, in either copy.
    void textosEntreAsLinhasDaGrade()
    {
        const QList<QLineF> linhas = todasAsLinhas();
        for (const ElementoLayout& e : SlipLayout::elementos()) {
            if (!temTexto(e))
                continue;
            const QRectF caixa = naGrade(e);
            for (const QLineF& linha : linhas) {
                QVERIFY2(!cruza(linha, caixa),
                    qPrintable(QStringLiteral("%1 crosses the rule (%2, %3)-(%4, %5)")
                                   .arg(e.nome)
                                   .arg(linha.x1())
                                   .arg(linha.y1())
                                   .arg(linha.x2())
                                   .arg(linha.y2())));
            }
        }
    }

    // Each value shares its row with its caption: no rule between them.
    void valoresNaLinhaDaSuaLegenda_data()
    {
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("valor");
        const QList<QPair<const char*, const char*>> pares {
            { "ppLabel6", "ppl3" },
            { "ppLabel24", "ppl3a" },
            { "ppLabel7", "ppl4" },
            { "ppLabel25", "ppl4a" },
            { "ppLabel8", "ppl5" },
            { "ppLabel26", "ppl5a" },
            { "ppLabel9", "ppl6" },
            { "ppLabel27", "ppl6a" },
            { "ppLabel12", "ppl9" },
            { "ppLabel33", "ppl9a" },
            { "ppLabel14", "ppl10" },
            { "ppLabel35", "ppl10a" },
            { "ppLabel16", "ppl11" },
            { "ppLabel37", "ppl11a" },
            { "ppLabel18", "ppl2" },
            { "ppLabel31", "ppl2a" },
            { "ppLabel5", "ppm1" },
            { "ppLabel28", "ppm2" },
        };
        for (const auto& [legenda, valor] : pares)
            QTest::newRow(valor) << QString::fromLatin1(legenda) << QString::fromLatin1(valor);
    }

    void valoresNaLinhaDaSuaLegenda()
    {
        QFETCH(QString, legenda);
        QFETCH(QString, valor);
        const QRectF a = naGrade(SlipLayout::elemento(legenda));
        const QRectF b = naGrade(SlipLayout::elemento(valor));
        const QRectF entre(QPointF(qMin(a.left(), b.left()), qMin(a.center().y(), b.center().y())),
            QPointF(qMax(a.right(), b.right()), qMax(a.center().y(), b.center().y())));
        for (const QLineF& linha : SlipPictures::linhasGrade()) {
            if (linha.y1() == linha.y2())
                QVERIFY2(!cruza(linha, entre), qPrintable(QString::number(linha.y1())));
        }
    }

    // The copy marks stand left of the grid; the digitable line, the bars,
    // field 12 and the cut line below it.
    void foraDaGrade_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("aEsquerda");
        for (const char* nome : { "ppImage3", "ppImage4" })
            QTest::newRow(nome) << QString::fromLatin1(nome) << true;
        for (const char* nome : { "ppShape1", "ppShape8", "ppBC1", "ppBC4a", "ppBarCode1", "ppBarCode2",
                 "ppLabel17", "ppLabel38", "ppLine1", "ppLine2", "ppLabel39", "ppLabel40" })
            QTest::newRow(nome) << QString::fromLatin1(nome) << false;
    }

    void foraDaGrade()
    {
        QFETCH(QString, nome);
        QFETCH(bool, aEsquerda);
        const QRectF caixa = naGrade(SlipLayout::elemento(nome));
        const QRectF borda = SlipPictures::bordaGrade();
        if (aEsquerda)
            QVERIFY(caixa.right() < borda.left() - 0.1);
        else
            QVERIFY(caixa.top() > borda.bottom() + 0.1);
    }

    // The form's fonts map to installed ones of the same or close metrics;
    // the scissors come from a font that has them.
    void fontesInstaladas_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<QStringList>("aceitas");
        QTest::newRow("Arial") << int(Familia::Arial) << QStringList { "Liberation Sans", "Arial" };
        QTest::newRow("Verdana") << int(Familia::Verdana) << QStringList { "DejaVu Sans", "Verdana" };
        QTest::newRow("Wingdings") << int(Familia::Wingdings) << QStringList { "DejaVu Sans" };
    }

    void fontesInstaladas()
    {
        QFETCH(int, familia);
        QFETCH(QStringList, aceitas);
        const QFont fonte = SlipRenderer::fonte({ Familia(familia), 8, false });
        QVERIFY2(aceitas.contains(QFontInfo(fonte).family()), qPrintable(QFontInfo(fonte).family()));
        if (Familia(familia) == Familia::Wingdings)
            QVERIFY(QRawFont::fromFont(fonte).supportsCharacter(char32_t(0x2702)));
    }
};

QTEST_MAIN(TestSlipLayout)
#include "tst_sliplayout.moc"
