#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes as a test reads or writes them whole: empty when it cannot
// be read, false when it cannot be written.
inline QByteArray fileContents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFileContents(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}
