#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// The notice window carries every message of the rules. The rules only
// hand the text over here; the window library installs the window that
// shows it when the main window is made, so nothing below the windows
// library depends on a window.

// A notice with the message; a carriage return in it starts a new line.
// `campo` is the field the message is about: the notice shows beside it,
// never over it. Returns at once.
void MostrarAviso(const QString& mensagem, QWidget* campo = nullptr);

class Notices
{
public:
    using Presenter = std::function<void(const QString& mensagem, QWidget* campo)>;
    // Shows every notice from now on; an empty function shows none.
    static void setPresenter(Presenter presenter);

    // Test mode: no window appears; each notice is recorded instead.
    static void setTestMode(bool on);
    static bool testMode();
    static QStringList shown();
    // The field each recorded notice was about, in the same order; null
    // for none (or a field since destroyed).
    static QList<QPointer<QWidget>> fields();
    static void clearShown();
};
