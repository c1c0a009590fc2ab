#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// A private X display with a real window manager (Xvfb and openbox), for
// what only a window manager changes: where windows end up, which one is on
// top, drag and drop. Start it before the QApplication and point Qt at it
// with useForQt(); the display ends with the object.
class XDesktop
{
public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Empty when Xvfb, openbox and the X tools are installed; otherwise
    // what is missing.
    static QString missing();

    // Starts the display and its window manager, and waits until the window
    // manager has taken the screen.
    bool start(const QSize& screen = QSize(1024, 768));
    bool isRunning() const { return m_xvfb.state() == QProcess::Running; }
    // DISPLAY and QT_QPA_PLATFORM of this process: the QApplication made
    // after this call opens its windows here.
    void useForQt() const;
    QString display() const { return m_display; }
    QString errorString() const { return m_error; }

    // Runs an X tool (xdotool, xprop, xmessage ...) on this display and
    // returns what it printed.
    QByteArray run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) const;
    // The same, without waiting: for input that a dialog of this process
    // must take while the tool runs. The caller owns the process.
    QProcess* startTool(const QString& program, const QStringList& arguments) const;
    // Where a top-level window is on the screen, as the X server has it.
    QRect windowGeometry(quint64 window) const;
    // The client windows from the bottom of the stack to its top, as the
    // window manager keeps them.
    QList<quint64> stackingOrder() const;
    // The whole screen as it is shown.
    QImage screenshot() const;

private:
    QProcessEnvironment environment() const;
    bool fail(const QString& why);

    QProcess m_xvfb;
    QProcess m_openbox;
    QString m_display;
    QString m_error;
};
