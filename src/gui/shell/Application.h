#pragma once

#include <QString>

namespace Application {

// Caption of the program's boxes and the start of its version title.
QString title();
// The title with the executable's file version: "... - v1.4.1.0".
QString versionTitle();
// The seven-line start-up refusal when no usable default printer exists.
QString printerMissingText();

// Process-wide settings every part relies on: Portuguese for Qt's own
// dialogs and buttons. Needs the QApplication.
void installTranslations();

// Everything after the QApplication exists: the printer check, then the
// window and its message loop. Always returns 0.
int start();

// The window's whole run: the application, the printer check, the window,
// its message loop, and 0.
int run(int argc, char** argv);

} // namespace Application
