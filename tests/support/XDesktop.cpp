#include "support/XDesktop.h"

#include "support/X11Program.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

XDesktop::~XDesktop()
{
    for (QProcess* process : { &m_openbox, &m_xvfb }) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
}

QString XDesktop::missing()
{
    for (const char* tool : { "Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "xmessage", "import" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    }
    return QString();
}

bool XDesktop::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool XDesktop::start(const QSize& screen)
{
    m_display = startXvfb(m_xvfb, screen);
    if (m_display.isEmpty())
        return fail(QStringLiteral("Xvfb did not start"));
    QDeadlineTimer deadline(20000);

    m_openbox.setProcessEnvironment(environment());
    m_openbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_openbox.start(QStringLiteral("openbox"), {});
    if (!m_openbox.waitForStarted(20000))
        return fail(QStringLiteral("openbox did not start"));
    // The window manager has the screen once it names itself on the root.
    while (!deadline.hasExpired()) {
        if (run(QStringLiteral("xprop"),
                { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
                .contains("window id"))
            return true;
        if (m_openbox.state() == QProcess::NotRunning)
            return fail(QStringLiteral("openbox ended at start"));
        QThread::msleep(50);
    }
    return fail(QStringLiteral("openbox did not take the screen"));
}

void XDesktop::useForQt() const
{
    qputenv("DISPLAY", m_display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

QProcessEnvironment XDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    return env;
}

QByteArray XDesktop::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, arguments);
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished();
    }
    return tool.readAllStandardOutput();
}

QProcess* XDesktop::startTool(const QString& program, const QStringList& arguments) const
{
    auto* tool = new QProcess;
    tool->setProcessEnvironment(environment());
    tool->start(program, arguments);
    return tool;
}

QRect XDesktop::windowGeometry(quint64 window) const
{
    // xwininfo's absolute corner is the window's own, inside any frame the
    // window manager puts around it.
    const QByteArray info
        = run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) });
    QHash<QByteArray, int> values;
    for (const QByteArray& line : info.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0)
            values.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed().toInt());
    }
    if (!values.contains("Width"))
        return QRect();
    return QRect(values.value("Absolute upper-left X"), values.value("Absolute upper-left Y"),
        values.value("Width"), values.value("Height"));
}

QList<quint64> XDesktop::stackingOrder() const
{
    const QString text = QString::fromLatin1(run(
        QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") }));
    QList<quint64> windows;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = id.globalMatch(text); match.hasNext();)
        windows.append(match.next().captured().toULongLong(nullptr, 16));
    return windows;
}

QImage XDesktop::screenshot() const
{
    return QImage::fromData(
        run(QStringLiteral("import"),
            { QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-") }),
        "PNG");
}
