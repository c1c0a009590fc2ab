#pragma once

#include <QString>

namespace Application {

// The program's name as its users see it: the start of the window's title
// and the caption of its boxes.
QString title();
// The title with the executable's file version: "... - v1.4.1.0".
QString versionTitle();

// The start-up box when no usable default printer exists: five lines as
// they always were, an empty one, and where `desktop` (as
// XDG_CURRENT_DESKTOP names it) keeps its printers.
QString printerMissingText(const QString& desktop);
// The box's two ways: on into the window without printing, or out.
QString continueWithoutPrinter();
QString quitWithoutPrinter();

// Process-wide settings every part relies on: the names the desktop knows
// the program by (its windows' class, its menu entry), and Portuguese for
// Qt's own dialogs and buttons. Needs the QApplication.
void initialise();

// Everything after the QApplication exists: the printer check, then the
// window and its message loop. Always returns 0.
int start();

// The window's whole run: the application, the printer check, the window,
// its message loop, and 0.
int run(int argc, char** argv);

} // namespace Application
