#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

// A file's or a folder's permission bits (0700, ...); -1 when it is not there.
inline int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Sets when a file or a folder was last changed, to the second: QFile opens
// no folder to set it on.
inline bool setModified(const QString& path, const QDateTime& when)
{
    const timespec time { time_t(when.toSecsSinceEpoch()), 0 };
    const timespec times[2] = { time, time };
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
