#pragma once

#include <QProcessEnvironment>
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
