#pragma once

#include <QFrame>
#include <QString>

// The calculator's display: one line of text against the display colour,
// right-aligned like a desktop calculator's. A text too long for the box
// (an error message, fifteen digits and a sign) is drawn smaller rather than
// cut.
class TCalculadoraDisplay : public QFrame
{
    Q_OBJECT

public:
    explicit TCalculadoraDisplay(QWidget* parent = nullptr);

    QString text() const { return m_texto; }
    void setText(const QString& texto);

    // The pixel size the text is drawn in, after shrinking to fit.
    int tamanhoFonteMostrado() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect areaTexto() const;

    QString m_texto = QStringLiteral("0");
};
