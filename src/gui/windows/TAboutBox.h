#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

// The small window of notices and of "Sobre o GPS": a gradient from white
// down to an accent colour, a picture, a title over a line, a centred text
// and, in the about mode, the maker line. It closes itself ten seconds after
// it is shown, or earlier by its close button or Esc, and is destroyed on
// close. It stays above the program's other windows, the calculator too.
// Nobody keeps hold of one: showNoticeWindow and MostrarSobre make a new
// window each time.
//
// A notice never takes the keyboard: the user goes on typing in the field
// that had it. Where the desktop activates it anyway, it hands the
// activation back at once and passes on the keys that reached it. Esc
// closes the newest notice wherever the keyboard is, and a click on it
// closes it. A screen reader hears it as an alert.
class TAboutBox : public QWidget
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Gradient end, line and title colour.
    void setAccentColor(const QColor& color);
    QColor accentColor() const { return m_accent; }

    // Before it is shown: a notice, beside `field` when there is one.
    void setNotice(QWidget* field);
    bool isNotice() const { return m_notice; }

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

    // The frame the desktop puts around the window, as far as it can be
    // known before the window is shown: enough to keep a notice clear of
    // its field.
    static QMargins assumedFrame();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void centreOnScreen();
    void placeBeside(QWidget* field);

    QColor m_accent;
    bool m_notice = false;
    // The window that had the keyboard when this one was shown.
    QPointer<QWidget> m_previousWindow;
    QLabel* m_image1;
    QLabel* m_lblTitulo;
    QFrame* m_shpLinha;
    QLabel* m_lblTexto1;
    QLabel* m_lblCopyright;
    QTimer* m_timer1;
};

// A new notice window with the message, beside `campo` when there is one
// (else centred on the screen); a carriage return in the message starts a
// new line. Returns at once.
void showNoticeWindow(const QString& mensagem, QWidget* campo = nullptr);
// MostrarAviso shows its notices in showNoticeWindow from now on.
void installNoticeWindow();
// A new about window. Returns at once.
void MostrarSobre();
