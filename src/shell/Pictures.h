#pragma once

#include <QIcon>
#include <QPixmap>

// The shell's pictures, drawn from the SVGs in shell.qrc.
namespace Pictures {

// One entry of the toolbar image list by its index; a null icon for an
// index that has no picture.
QIcon imlMain(int index);
QPixmap logo();
QPixmap splash(const QSize& size);
QPixmap entrar();

} // namespace Pictures
