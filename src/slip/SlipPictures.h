#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// The pictures of the printed form, drawn as vectors so they print sharp at
// any resolution: the ruled grid of the slip, its emblem, the copy marks.
class SlipPictures
{
public:
    // Size of the slip frame as the layout places it.
    static constexpr qreal kLarguraGrade = 190.500;
    static constexpr qreal kAlturaGrade = 102.129;

    // The ruled grid, scaled into `moldura` (any painter units): header box
    // with the emblem, fields 1 and 2, notice box, rows of fields 3 to 11.
    static void desenharGrade(QPainter& painter, const QRectF& moldura);
    // The grid's inner rules and its outer border, in mm from the frame's
    // top-left corner.
    static QList<QLineF> linhasGrade();
    static QRectF bordaGrade();

    static void desenharEmblema(QPainter& painter, const QRectF& caixa);

    // Text set vertically, reading bottom to top, as large as fits `caixa`.
    static void desenharMarcaVia(QPainter& painter, const QRectF& caixa, const QString& texto, QFont fonte);
};
