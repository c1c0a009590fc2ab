#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

// The printed GPS page as data: every element of its one band with its
// geometry in millimetres from the band's top-left corner (which lies at the
// page's top and left margins), its font, alignment and drawing order.

enum class TipoElemento {
    Rotulo, // one-line label
    Memo, // several lines, wrapping at any character
    TextoRico, // the notice paragraph in two fonts
    Figura, // a picture: slip frame, copy mark or bars
    Moldura, // rounded rectangle around a block of the digitable line
    Linha, // dotted cut line along the top edge of its box
};

enum class Figura { Nenhuma, GradeGuia, MarcaVia, CodigoBarras };

// The families as the form was designed; the renderer maps them to the fonts
// installed here.
enum class Familia { Arial, Verdana, Wingdings };

struct FonteLayout
{
    Familia familia = Familia::Arial;
    qreal pontos = 0;
    bool negrito = false;
};

struct ElementoLayout
{
    QString nome;
    TipoElemento tipo = TipoElemento::Rotulo;
    int via = 1;
    // Left, top, width, height in mm. For a label whose size follows its text
    // the width is the caption's width as designed; the printed width is the
    // caption's own.
    QRectF mm;
    // The caption of a fixed text; empty for an element the report fills.
    QString texto;
    FonteLayout fonte;
    bool alinhadoDireita = false;
    bool tamanhoAutomatico = false;
    bool opaco = false;
    Figura figura = Figura::Nenhuma;
    // Elements paint in ascending layer, in table order within a layer.
    int camada = 0;

    // True for the elements whose text comes from the report.
    bool preenchido() const
    {
        return (tipo == TipoElemento::Rotulo || tipo == TipoElemento::Memo) && texto.isEmpty();
    }
};

class SlipLayout
{
public:
    // A4 portrait.
    static constexpr qreal kLarguraPapel = 210.0;
    static constexpr qreal kAlturaPapel = 297.0;
    static constexpr qreal kMargem = 6.35;
    static constexpr qreal kAlturaBanda = 217.753;
    // Where the second copy's frame lies below the first's.
    static constexpr qreal kDeslocamentoVia2 = 106.098;

    // Drawing layers, in the order the page is painted.
    enum Camada {
        CamadaGrade,
        CamadaCodigoBarras,
        CamadaValores,
        CamadaMolduras,
        CamadaLinhaDigitavel,
        CamadaLegendas,
        CamadaAviso,
        CamadaCorte,
        CamadaMarcaVia,
    };

    // Every element of both copies, in table order.
    static const QVector<ElementoLayout>& elementos();
    // The element of that name; an empty element (no name) when there is none.
    static ElementoLayout elemento(const QString& nome);

    // The notice printed in both copies: a bold lead-in and the paragraph.
    static QString avisoDestaque();
    static QString avisoTexto();
    static constexpr FonteLayout kFonteAvisoDestaque { Familia::Verdana, 8, true };
    static constexpr FonteLayout kFonteAvisoTexto { Familia::Verdana, 7, false };

    // The texts of the copy marks, reading bottom to top.
    static QString marcaVia(int via);
};
