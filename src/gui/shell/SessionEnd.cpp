#include "gui/shell/SessionEnd.h"

#include "gui/shell/TfrmMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

constexpr std::array<int, 3> kSignals = { SIGTERM, SIGHUP, SIGINT };

int g_pipe[2] = { -1, -1 };
bool g_active = false;
struct sigaction g_previous[kSignals.size()];
// The one instance, for the exit handler; null once it is gone.
SessionEnd* g_instance = nullptr;
bool g_exitHandlerSet = false;

void onSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    // A full pipe already holds a request; nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// A dialog that ignores being closed is rejected, anything else hidden.
void closeModal(QWidget* modal)
{
    modal->close();
    if (!modal->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->hide();
}

} // namespace

SessionEnd::SessionEnd(TfrmMain* window)
    : m_window(window)
{
    Q_ASSERT(!g_active);
    g_active = true;
    g_instance = this;

    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::signalArrived);
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &action, &g_previous[i]);
    }

    // A save or checkpoint of the session: the register goes to its file as
    // closing would write it; the window stays, for the session may go on.
    // When it ends, Qt closes the windows (quit), and the close writes it again.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (m_window)
            m_window->saveRegister();
    });
    // A loop ended by anything but the window's close still writes.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_window && m_window->isVisible())
            m_window->saveRegister();
    });

    watchDisplay();
}

void SessionEnd::armExitHandler()
{
    // Exit handlers run before the destructors of whatever was made before
    // them, and after the others: registered once the window has built all
    // its pages and read the register, and the loop first has nothing to
    // do, the handler finds what a save uses still there.
    if (g_exitHandlerSet || !m_display || !m_window || !m_window->isComplete())
        return;
    g_exitHandlerSet = std::atexit(&SessionEnd::afterDisplayExit) == 0;
    disconnect(m_arming);
}

SessionEnd::~SessionEnd()
{
    if (m_notifier) {
        for (size_t i = 0; i < kSignals.size(); ++i)
            sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_active = false;
    g_instance = nullptr;
}

void SessionEnd::signalArrived()
{
    char bytes[16];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) { }
    end();
}

void SessionEnd::end()
{
    // A modal box runs a loop of its own inside the code that opened it:
    // close it, let that code go on as after No or Cancel, then come back.
    QWidget* open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (open) {
        closeModal(open);
        QTimer::singleShot(0, this, &SessionEnd::end);
        return;
    }
    if (!m_window || !m_window->close())
        return;
    QCoreApplication::exit(0);
}

void SessionEnd::watchDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    m_display = x11->connection();
    m_displayNotifier = new QSocketNotifier(xcb_get_file_descriptor(m_display), QSocketNotifier::Read, this);
    connect(m_displayNotifier, &QSocketNotifier::activated, this, &SessionEnd::displayActivity);
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        m_arming
            = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &SessionEnd::armExitHandler);
}

void SessionEnd::displayActivity()
{
    // Mostly events, which Qt's reader takes; the end of the stream stays.
    char byte;
    const bool ended = ::recv(m_displayNotifier->socket(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
    if (!ended && !xcb_connection_has_error(m_display))
        return;
    m_displayNotifier->setEnabled(false);
    // Unwritten, Qt's exit(1) follows, as it did before.
    if (!saveForLostDisplay())
        return;
    std::fflush(nullptr);
    // Not the event loop's exit: Qt reads the broken display before the
    // loop gets back to it. This is the exit Qt was about to make.
    std::exit(0);
}

bool SessionEnd::saveForLostDisplay()
{
    if (m_displayHandled)
        return m_displaySaved;
    m_displayHandled = true;
    m_displaySaved = !m_window || !m_window->isVisible() || m_window->saveRegister();
    return m_displaySaved;
}

void SessionEnd::afterDisplayExit()
{
    // Qt ends the process with exit(1) when it finds the display gone, and
    // it may find that first: an event it had already been woken for is
    // served before the socket watcher hears of the end. The register is
    // written here then, on the same thread, with the window and its table
    // still there.
    SessionEnd* self = g_instance;
    if (!self || !self->m_display || !xcb_connection_has_error(self->m_display) || self->m_displayHandled)
        return;
    if (!self->saveForLostDisplay())
        return;
    std::fflush(nullptr);
    // The rest of the exit would tear down what the window still uses.
    std::_Exit(0);
}
