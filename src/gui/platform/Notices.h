#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The notice window carries every message of the rules. The rules only
// hand the text over here; the window library installs the window that
// shows it when the main window is made, so nothing below the windows
// library depends on a window.

// A notice with the message; a carriage return in it starts a new line.
// Returns at once.
void MostrarAviso(const QString& mensagem);

class Notices
{
public:
    // Shows every notice from now on; an empty function shows none.
    static void setPresenter(std::function<void(const QString&)> presenter);

    // Test mode: no window appears; each notice is recorded instead.
    static void setTestMode(bool on);
    static bool testMode();
    static QStringList shown();
    static void clearShown();
};
