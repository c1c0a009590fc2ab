#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class TfrmMain;
struct xcb_connection_t;

// The end of the session as the program meets it: SIGTERM, SIGHUP and SIGINT,
// the session manager's request to save, the display going away. Each counts
// as the main window being closed from outside: the register is written with
// no question (a pending entry kept when a field of it was written) and the
// program ends with status 0.
//
// A signal only writes a byte into a pipe; the work is done by the event
// loop. When the display connection breaks, Qt's X11 plugin ends the process
// with exit(1) the next time it reads events, with no event of its own first.
// The program watches the connection's socket itself: Qt serves socket
// watchers before it reads the display's events, so the register is written
// then, while everything but the display still works, and the program ends
// with status 0. Qt may still find the break first, when it serves an event
// it was already woken for: an exit handler, registered once the window is
// complete, writes the register then and ends with 0 before the rest of the
// exit tears down what the window uses.
//
// One at a time, made on the user-interface thread once the window exists.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(TfrmMain* window);
    ~SessionEnd() override;

    // What a signal does: closes any modal box (its caller goes on as after
    // No or Cancel), then the window as from outside, then ends the event
    // loop with 0. When the register cannot be written, the window stays
    // with its message, as for any other close.
    void end();

private:
    void signalArrived();
    void watchDisplay();
    void displayActivity();
    // True when the register is written (or has nothing to write); once only.
    bool saveForLostDisplay();
    static void afterDisplayExit();
    void armExitHandler();

    QPointer<TfrmMain> m_window;
    QSocketNotifier* m_notifier = nullptr;
    QSocketNotifier* m_displayNotifier = nullptr;
    xcb_connection_t* m_display = nullptr;
    bool m_displayHandled = false;
    bool m_displaySaved = false;
    QMetaObject::Connection m_arming;
};
