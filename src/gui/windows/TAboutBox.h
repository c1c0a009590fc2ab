#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The small window of notices and of "Sobre o GPS": a gradient from white
// down to an accent colour, a picture, a title over a line, a centred text
// and, in the about mode, the maker line. It closes itself ten seconds after
// it is shown, or earlier by its close button, and is destroyed on close.
// Nobody keeps hold of one: showNoticeWindow and MostrarSobre make a new
// window each time.
class TAboutBox : public QWidget
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Gradient end, line and title colour.
    void setAccentColor(const QColor& color);
    QColor accentColor() const { return m_accent; }

    QLabel* Image1() const { return m_image1; }
    QLabel* lblTitulo() const { return m_lblTitulo; }
    QFrame* shpLinha() const { return m_shpLinha; }
    QLabel* lblTexto1() const { return m_lblTexto1; }
    QLabel* lblCopyright() const { return m_lblCopyright; }
    QTimer* Timer1() const { return m_timer1; }

    // The image list: 0 the information sign, 1 the error sign, 32 x 32.
    static QPixmap ImageList1(int index);
    // The emblem the window is designed with, 48 x 36.
    static QPixmap emblema();
    // Colour of one of the gradient's bands, 0 at the top (white) to
    // kGradientSteps - 1 at the bottom (the accent colour).
    static QColor corDegrade(const QColor& accent, int step);

    static constexpr int kGradientSteps = 64;
    static constexpr int kCloseAfterMs = 10000;
    static const QColor kAzul;
    static const QColor kVermelho;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QColor m_accent;
    QLabel* m_image1;
    QLabel* m_lblTitulo;
    QFrame* m_shpLinha;
    QLabel* m_lblTexto1;
    QLabel* m_lblCopyright;
    QTimer* m_timer1;
};

// A new notice window with the message; a carriage return in it starts a new
// line. Returns at once.
void showNoticeWindow(const QString& mensagem);
// MostrarAviso shows its notices in showNoticeWindow from now on.
void installNoticeWindow();
// A new about window. Returns at once.
void MostrarSobre();
