#pragma once

#include <QString>

namespace Application {

// Caption of the main window's boxes and the start of its version title.
QString title();

// The whole run: printer check, window, message loop. Always returns 0.
int run(int argc, char** argv);

} // namespace Application
