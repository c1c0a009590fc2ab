#pragma once

#include "guia/SlipValues.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QVector>

// The contents of the printed page (the report): the text of every element
// the page fills, the pen of the digitable line's block frames and the bars.
// A value: the preview keeps one, printing takes it as last filled.
class SlipReport
{
public:
    // The text of a filled element (ppl3, ppm1, ppBC1a, ...); empty when unset.
    QString texto(const QString& elemento) const { return m_textos.value(elemento); }
    void setTexto(const QString& elemento, const QString& texto) { m_textos.insert(elemento, texto); }

    // White frames on white paper do not show.
    QColor corMolduras() const { return m_corMolduras; }
    void setCorMolduras(const QColor& cor) { m_corMolduras = cor; }

    // Interleaved 2 of 5 element widths in pixels, bar first; empty for none.
    const QVector<int>& barras() const { return m_barras; }
    void setBarras(const QVector<int>& barras) { m_barras = barras; }

    bool operator==(const SlipReport& other) const
    {
        return m_textos == other.m_textos && m_corMolduras == other.m_corMolduras
            && m_barras == other.m_barras;
    }
    bool operator!=(const SlipReport& other) const { return !(*this == other); }

private:
    QHash<QString, QString> m_textos;
    QColor m_corMolduras = Qt::white;
    QVector<int> m_barras;
};

// Fills both copies from the slip's printed values: field texts unchanged,
// the digitable line and bars when the slip carries a barcode, the block
// frames black then and white otherwise.
void PreencherRelatorio(SlipReport& relatorio, const SlipValues& valores);
