#include "slip/SlipLayout.h"

namespace {

// A value of the table that may differ between the copies.
struct Par
{
    Par(qreal ambas)
        : via1(ambas)
        , via2(ambas)
    {
    }
    Par(qreal primeira, qreal segunda)
        : via1(primeira)
        , via2(segunda)
    {
    }
    qreal operator[](int via) const { return via == 1 ? via1 : via2; }
    qreal via1;
    qreal via2;
};

constexpr FonteLayout kArial7 { Familia::Arial, 7, false };
constexpr FonteLayout kArial8Negrito { Familia::Arial, 8, true };
constexpr FonteLayout kArial11Negrito { Familia::Arial, 11, true };
constexpr FonteLayout kVerdana8 { Familia::Verdana, 8, false };
constexpr FonteLayout kVerdana8Negrito { Familia::Verdana, 8, true };
constexpr FonteLayout kWingdings10 { Familia::Wingdings, 10, false };

class Tabela
{
public:
    // One row of the table: the same element in both copies.
    ElementoLayout& par(
        TipoElemento tipo, const char* nome1, const char* nome2, Par left, Par top, Par width, Par height)
    {
        for (int via = 1; via <= 2; ++via) {
            ElementoLayout e;
            e.nome = QLatin1String(via == 1 ? nome1 : nome2);
            e.tipo = tipo;
            e.via = via;
            e.mm = QRectF(left[via], top[via], width[via], height[via]);
            m_elementos.append(e);
        }
        return m_elementos.last();
    }

    // A caption that takes the width of its text, over everything it crosses.
    void legenda(const char* nome1, const char* nome2, const QString& texto, Par left, Par top, Par width,
        qreal height = 2.910, FonteLayout fonte = kArial7)
    {
        par(TipoElemento::Rotulo, nome1, nome2, left, top, width, height);
        ultimos([&](ElementoLayout& e) {
            e.texto = texto;
            e.fonte = fonte;
            e.tamanhoAutomatico = true;
            e.camada = SlipLayout::CamadaLegendas;
        });
    }

    // A value box of fixed size that paints white over the frame.
    void valor(const char* nome1, const char* nome2, Par left, Par top, Par width, bool direita = false,
        qreal height = 4.233, FonteLayout fonte = kVerdana8)
    {
        par(TipoElemento::Rotulo, nome1, nome2, left, top, width, height);
        ultimos([&](ElementoLayout& e) {
            e.fonte = fonte;
            e.opaco = true;
            e.alinhadoDireita = direita;
            e.camada = SlipLayout::CamadaValores;
        });
    }

    void blocoLinhaDigitavel(const char* moldura1, const char* moldura2, qreal leftMoldura,
        const char* rotulo1, const char* rotulo2, qreal leftRotulo)
    {
        par(TipoElemento::Moldura, moldura1, moldura2, leftMoldura, { 86.519, 192.352 }, 23.548, 5.556);
        ultimos([](ElementoLayout& e) { e.camada = SlipLayout::CamadaMolduras; });
        par(TipoElemento::Rotulo, rotulo1, rotulo2, leftRotulo, { 87.577, 193.411 }, 21.431, 3.440);
        ultimos([](ElementoLayout& e) {
            e.fonte = kArial8Negrito;
            e.camada = SlipLayout::CamadaLinhaDigitavel;
        });
    }

    template <typename F> void ultimos(F ajuste)
    {
        ajuste(m_elementos[m_elementos.size() - 2]);
        ajuste(m_elementos[m_elementos.size() - 1]);
    }

    QVector<ElementoLayout> m_elementos;
};

QVector<ElementoLayout> montarTabela()
{
    Tabela t;

    // Frame and header.
    t.par(TipoElemento::Figura, "ppImage1", "ppImage2", 5.821, { 4.233, 110.331 }, 190.500, 102.129);
    t.ultimos([](ElementoLayout& e) {
        e.figura = Figura::GradeGuia;
        e.camada = SlipLayout::CamadaGrade;
    });
    t.legenda("ppLabel2", "ppLabel20", QStringLiteral("MINISTÉRIO DA PREVIDÊNCIA SOCIAL - MPS"), 48.154,
        { 11.642, 118.004 }, 52.652);
    t.legenda("ppLabel3", "ppLabel21", QStringLiteral("KABREZAL - JEV"), 48.154, { 15.346, 121.709 }, 59.796);
    t.legenda("ppLabel4", "ppLabel22", QStringLiteral("INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS"), 48.154,
        { 19.050, 125.413 }, 59.267);
    t.legenda("ppLabel1", "ppLabel23", QStringLiteral("GUIA DA PREVIDÊNCIA SOCIAL - GPS"), 48.154,
        { 23.813, 130.440 }, 70.908, 4.763, kArial11Negrito);

    // Right column, fields 3 to 12.
    t.legenda("ppLabel6", "ppLabel24", QStringLiteral("3 - CÓDIGO DE PAGAMENTO"), 123.561,
        { 10.319, 116.681 }, 33.867);
    t.valor("ppl3", "ppl3a", 161.396, { 9.790, 115.888 }, 29.369);
    t.legenda(
        "ppLabel7", "ppLabel25", QStringLiteral("4 - COMPETÊNCIA"), 123.561, { 18.256, 124.354 }, 21.431);
    t.valor("ppl4", "ppl4a", 161.396, { 17.727, 123.561 }, 29.369);
    t.legenda(
        "ppLabel8", "ppLabel26", QStringLiteral("5 - IDENTIFICADOR"), 123.561, { 25.665, 131.763 }, 22.490);
    t.valor("ppl5", "ppl5a", 161.396, { 25.400, 131.498 }, { 31.222, 31.221 });
    t.legenda(
        "ppLabel9", "ppLabel27", QStringLiteral("6 - VALOR INSS"), 123.561, { 33.602, 139.436 }, 18.256);
    t.valor("ppl6", "ppl6a", { 162.454, 162.719 }, { 32.808, 138.907 }, 29.369, true);
    t.legenda("ppLabel10", "ppLabel29", QStringLiteral("7 - "), 123.561, { 41.275, 147.109 }, 3.440);
    t.legenda("ppLabel11", "ppLabel30", QStringLiteral("8 - "), 123.561, { 49.213, 154.782 }, 3.440);
    t.legenda("ppLabel12", "ppLabel33", QStringLiteral("9 - VALOR DE OUTRAS"), 123.561, { 56.356, 162.719 },
        26.988);
    t.legenda("ppLabel13", "ppLabel34", QStringLiteral("ENTIDADES"), 130.704, { 59.531, 165.894 }, 14.023);
    t.valor("ppl9", "ppl9a", { 162.454, 162.719 }, { 57.150, 162.984 }, 29.369, true);
    t.legenda(
        "ppLabel14", "ppLabel35", QStringLiteral("10 - ATM / MULTA E"), 123.561, { 65.617, 171.715 }, 22.754);
    t.legenda("ppLabel15", "ppLabel36", QStringLiteral("JUROS"), 131.763, { 68.792, 174.890 }, 8.467);
    t.valor("ppl10", "ppl10a", { 162.454, 162.719 }, { 66.411, 171.980 }, 29.369, true);
    t.legenda("ppLabel16", "ppLabel37", QStringLiteral("11 - TOTAL"), 123.561, { 77.788, 183.621 }, 12.700);
    t.valor("ppl11", "ppl11a", { 162.454, 162.719 }, { 77.523, 182.827 }, 29.369, true);
    t.legenda("ppLabel17", "ppLabel38", QStringLiteral("12 - AUTENTICAÇÃO BANCÁRIA"), { 136.790, 138.642 },
        { 85.990, 192.088 }, 37.306);

    // Left column, fields 1 and 2, notice.
    t.legenda("ppLabel5", "ppLabel28", QStringLiteral("1 - NOME OU RAZÃO SOCIAL / ENDEREÇO / TELEFONE"),
        10.848, { 32.279, 138.377 }, 65.088);
    t.par(TipoElemento::Memo, "ppm1", "ppm2", { 13.758, 13.494 }, { 36.777, 142.875 }, { 105.040, 105.039 },
        17.198);
    t.ultimos([](ElementoLayout& e) {
        e.fonte = kVerdana8;
        e.camada = SlipLayout::CamadaValores;
    });
    t.legenda(
        "ppLabel18", "ppLabel31", QStringLiteral("2 - VENCIMENTO"), 10.848, { 57.150, 162.190 }, 19.844);
    t.legenda("ppLabel19", "ppLabel32", QStringLiteral("(Uso exclusivo do INSS)"), 11.113,
        { 59.796, 165.629 }, 26.458);
    t.valor("ppl2", "ppl2a", 57.415, { 57.415, 163.513 }, 29.369, false, 3.440, kVerdana8Negrito);
    t.par(TipoElemento::TextoRico, "ppRichText1", "ppRichText2", 11.377, { 66.146, 172.244 },
        { 109.273, 108.215 }, 15.081);
    t.ultimos([](ElementoLayout& e) { e.camada = SlipLayout::CamadaAviso; });
    t.par(TipoElemento::Figura, "ppImage3", "ppImage4", { 6.615, 6.879 }, { 68.527, 161.132 },
        { 2.117, 1.852 }, { 11.906, 25.665 });
    t.ultimos([](ElementoLayout& e) {
        e.figura = Figura::MarcaVia;
        e.texto = SlipLayout::marcaVia(e.via);
        e.camada = SlipLayout::CamadaMarcaVia;
    });

    // Digitable line and barcode.
    t.blocoLinhaDigitavel("ppShape1", "ppShape5", 20.108, "ppBC1", "ppBC1a", 21.167);
    t.blocoLinhaDigitavel("ppShape2", "ppShape6", 44.715, "ppBC2", "ppBC2a", 46.038);
    t.blocoLinhaDigitavel("ppShape3", "ppShape7", 69.321, "ppBC3", "ppBC3a", 70.644);
    t.blocoLinhaDigitavel("ppShape4", "ppShape8", 93.927, "ppBC4", "ppBC4a", 95.250);
    t.par(TipoElemento::Figura, "ppBarCode1", "ppBarCode2", 15.610, { 93.134, 198.967 }, 107.018, 11.852);
    t.ultimos([](ElementoLayout& e) {
        e.figura = Figura::CodigoBarras;
        e.camada = SlipLayout::CamadaCodigoBarras;
    });

    // Cut line under each copy.
    t.legenda("ppLabel39", "ppLabel40", QString(QChar(0x2702)), { 5.292, 5.556 }, { 107.156, 212.461 }, 3.969,
        3.969, kWingdings10);
    t.par(
        TipoElemento::Linha, "ppLine1", "ppLine2", { 10.054, 10.319 }, { 108.744, 214.048 }, 184.150, 2.646);
    t.ultimos([](ElementoLayout& e) { e.camada = SlipLayout::CamadaCorte; });

    return t.m_elementos;
}

} // namespace

const QVector<ElementoLayout>& SlipLayout::elementos()
{
    static const QVector<ElementoLayout> tabela = montarTabela();
    return tabela;
}

ElementoLayout SlipLayout::elemento(const QString& nome)
{
    for (const ElementoLayout& e : elementos()) {
        if (e.nome == nome)
            return e;
    }
    return {};
}

QString SlipLayout::avisoDestaque()
{
    return QStringLiteral("ATENÇÃO:");
}

QString SlipLayout::avisoTexto()
{
    return QStringLiteral(
        "É vedada a utilização de GPS para recolhimento de receita de valor inferior ao estipulado em "
        "Resolução publicada pela JEV. A receita que resultar valor inferior deverá ser adicionada à "
        "contribuição ou importância correspondente nos meses subsequentes, até que o total seja igual ou "
        "superior ao valor mínimo fixado.");
}

QString SlipLayout::marcaVia(int via)
{
    return via == 1 ? QStringLiteral("1ª via JEV") : QStringLiteral("2ª via CONTRIBUINTE");
}
