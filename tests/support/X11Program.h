#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

// The environment for the program run as a child on a real X server.
// libxkbcommon-x11 hands strndup() a buffer with no terminator, which is
// allowed (strndup stops at its count) but which AddressSanitizer's
// strict_string_checks reads past: the sanitizer build would stop the program
// before its first window. The child keeps every other check.
inline QProcessEnvironment environmentForX11(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!asan.isEmpty()) {
        QString relaxed = asan;
        relaxed.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), relaxed);
    }
    return environment;
}

// Starts a private X server in `xvfb`, reachable only through its local
// socket, and returns its display name (":N"); empty when it did not start
// within 20 s.
inline QString startXvfb(QProcess& xvfb, const QSize& screen = QSize(1024, 768))
{
    xvfb.start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
            QStringLiteral("tcp") });
    QDeadlineTimer deadline(20000);
    while (!xvfb.canReadLine() && !deadline.hasExpired() && xvfb.state() != QProcess::NotRunning)
        xvfb.waitForReadyRead(100);
    const QByteArray number = xvfb.readLine().trimmed();
    return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
}
