#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <future>

// The shell's pictures, drawn from the SVGs in shell.qrc.
namespace Pictures {

// One entry of the toolbar image list by its index; a null icon for an
// index that has no picture.
QIcon imlMain(int index);
QPixmap logo();
// Takes the picture a prepareSplash of that size drew, if there is one.
QPixmap splash(const QSize& size);
// Draws the splash picture on another thread, for splash() to take (waiting
// for it if need be): it is the slowest picture, and start-up has other work
// meanwhile. The object returned waits for the drawing when it goes, so keep
// it while the application lives.
class SplashPreparation
{
public:
    explicit SplashPreparation(std::shared_future<QImage> image);
    SplashPreparation(const SplashPreparation&) = delete;
    SplashPreparation& operator=(const SplashPreparation&) = delete;
    ~SplashPreparation();

private:
    std::shared_future<QImage> m_image;
};
SplashPreparation prepareSplash(const QSize& size);
QPixmap entrar();

} // namespace Pictures
