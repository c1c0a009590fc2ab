#pragma once

#include <QWidget>

class QLabel;
class SplashAnimation;

// The first page: the picture, the red laser that sweeps it and the Entrar
// picture, drawn as the animation has them; the window's timer moves the
// animation on.
class SplashPage : public QWidget
{
    Q_OBJECT

public:
    explicit SplashPage(const QSize& size, QWidget* parent = nullptr);

    // The Entrar picture's picture, hand pointer and hint. Hidden until the
    // splash has played; its text is the first the window draws, and loading
    // the fonts (or the pointer's theme) would hold up the first paint.
    void prepareEntrar();
    // The laser where the animation has it now.
    void follow(const SplashAnimation& animation);
    // The Entrar picture blinks once the laser is gone.
    void toggleEntrar();

    QLabel* entrar() const { return m_imgEntrar; }

signals:
    // A left click on the visible Entrar picture.
    void entrarClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_image3;
    QWidget* m_shpLaser;
    QLabel* m_imgEntrar;
};
