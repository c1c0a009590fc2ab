#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The shell's pictures, drawn from the SVGs in shell.qrc.
namespace Pictures {

// One entry of the toolbar image list by its index; a null icon for an
// index that has no picture.
QIcon imlMain(int index);
QPixmap logo();
// At the size it was drawn at build time, the picture comes ready-made:
// drawing it takes longer than the rest of the window's first paint.
QPixmap splash(const QSize& size);
QSize builtSplashSize();
// The picture drawn at build time; null if it does not unpack.
QImage builtSplash();
QPixmap entrar();

} // namespace Pictures
