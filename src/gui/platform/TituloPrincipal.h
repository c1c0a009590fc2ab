#pragma once

#include <QString>

// The main window's title text ("... - v1.4.1.0"), which the secondary
// windows take as their caption. Kept apart from Qt's application display
// name, which the window system would append to every other window's title.
QString TituloPrincipal();
void setTituloPrincipal(const QString& titulo);
