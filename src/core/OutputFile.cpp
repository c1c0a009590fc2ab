#include "core/OutputFile.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part and the last part of a name, as the system reads it:
// "a/../b" is not "b" when "a" is a link, so nothing is cleaned up.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray lastPart(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A name of the program's own next to the file, for the moment before the
// new file takes its name.
QByteArray temporaryName()
{
    return ".gps-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}

// An unnamed file can be given its name only through /proc.
bool unnamedFilesCanBeLinked()
{
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

} // namespace

OutputFile::OutputFile(const QString& fileName, Links links)
    : m_fileName(fileName)
    , m_links(links)
{
}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::fail(Problem problem, int error)
{
    m_problem = problem;
    m_errno = error;
    if (problem == Problem::System && error != 0)
        m_error = QString::fromLocal8Bit(std::strerror(error));
    cancel();
    return false;
}

QString OutputFile::errorString() const
{
    switch (m_problem) {
    case Problem::None:
        // A write that failed on the way, before commit() saw it.
        return m_file.error() != QFileDevice::NoError ? m_file.errorString() : QString();
    case Problem::System:
        return m_error;
    case Problem::Folder:
        return QStringLiteral("a folder stands at the name");
    case Problem::Link:
        return QStringLiteral("a symbolic link stands at the name");
    case Problem::LinkToNothing:
        return QStringLiteral("the file's link leads nowhere");
    case Problem::Device:
        return QStringLiteral("a device stands at the name");
    case Problem::Pipe:
        return QStringLiteral("a named pipe stands at the name");
    case Problem::Socket:
        return QStringLiteral("a socket stands at the name");
    case Problem::Kept:
        return QStringLiteral("the name leads to %1, which is kept").arg(m_kept.value(m_keptIndex));
    case Problem::Nothing:
        return QStringLiteral("nothing was written");
    }
    return QString();
}

bool OutputFile::open()
{
    cancel();
    m_problem = Problem::None;
    m_error.clear();
    QByteArray path = QFile::encodeName(m_fileName);
    struct stat st;
    if (m_links == Links::Follow && ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (::stat(path.constData(), &st) != 0)
            return fail(Problem::LinkToNothing);
        char* real = ::realpath(path.constData(), nullptr);
        if (!real)
            return fail(Problem::System, errno);
        path = real;
        std::free(real);
    }
    m_name = lastPart(path);
    if (m_name.isEmpty() || m_name == "." || m_name == "..")
        return fail(Problem::Folder);
    // Followed by the system, which applies its own rules on links in
    // shared folders; from here on every step is relative to it.
    m_folder = ::open(folderOf(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(Problem::System, errno);
    if (!check() || !create())
        return false;
    keepOwnerAndMode();
    if (!m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        m_error = m_file.errorString();
        return fail(Problem::System);
    }
    return true;
}

bool OutputFile::check()
{
    m_replacing = false;
    struct stat target;
    if (::fstatat(m_folder, m_name.constData(), &target, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(target.st_mode))
            return fail(Problem::Link);
        if (S_ISDIR(target.st_mode))
            return fail(Problem::Folder);
        if (S_ISFIFO(target.st_mode))
            return fail(Problem::Pipe);
        if (S_ISSOCK(target.st_mode))
            return fail(Problem::Socket);
        if (!S_ISREG(target.st_mode))
            return fail(Problem::Device);
        m_replacing = true;
        m_owner = target.st_uid;
        m_group = target.st_gid;
        m_mode = target.st_mode;
    } else if (errno != ENOENT) {
        return fail(Problem::System, errno);
    }

    struct stat folder;
    if (::fstat(m_folder, &folder) != 0)
        return fail(Problem::System, errno);
    for (int i = 0; i < m_kept.size(); ++i) {
        const QByteArray kept = QFile::encodeName(m_kept.at(i));
        struct stat st;
        bool same = false;
        if (::stat(kept.constData(), &st) == 0) {
            same = m_replacing && st.st_dev == target.st_dev && st.st_ino == target.st_ino;
        } else {
            // Not there yet: a file at that name would be taken for it.
            same = lastPart(kept) == m_name && ::stat(folderOf(kept).constData(), &st) == 0
                && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
        }
        if (same) {
            m_keptIndex = i;
            return fail(Problem::Kept);
        }
    }
    return true;
}

bool OutputFile::create()
{
    if (unnamedFilesCanBeLinked()) {
        m_fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            return true;
        // Only some file systems keep unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(Problem::System, errno);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = temporaryName();
        m_fd = ::openat(
            m_folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temporaryName = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(Problem::System, errno);
    }
    return fail(Problem::System, EEXIST);
}

// The new file is made by this process: it would belong to whoever runs the
// program (root, once, in a user's folder) with the default permissions.
// False when the system did not let all of it be kept; the file is written
// all the same.
bool OutputFile::keepOwnerAndMode()
{
    if (!m_replacing || m_fd < 0)
        return true;
    // Owner first: changing it clears set-id bits. Anyone but root may only
    // give the file a group of their own, and then only that.
    const bool owner = ::fchown(m_fd, uid_t(m_owner), gid_t(m_group)) == 0
        || ::fchown(m_fd, uid_t(-1), gid_t(m_group)) == 0;
    const bool mode = ::fchmod(m_fd, mode_t(m_mode & 0777)) == 0;
    return owner && mode;
}

bool OutputFile::commit()
{
    if (m_problem != Problem::None || m_fd < 0)
        return m_problem == Problem::None ? fail(Problem::Nothing) : false;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        m_error = m_file.errorString();
        return fail(Problem::System);
    }
    m_file.close();
    if (!check())
        return false;
    keepOwnerAndMode();
    if (m_temporaryName.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (int attempt = 0; attempt < 100 && m_temporaryName.isEmpty(); ++attempt) {
            const QByteArray name = temporaryName();
            if (::linkat(AT_FDCWD, self.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                m_temporaryName = name;
            else if (errno != EEXIST)
                return fail(Problem::System, errno);
        }
        if (m_temporaryName.isEmpty())
            return fail(Problem::System, EEXIST);
    }
    // Never onto a link: the name's own entry is replaced, not what it leads to.
    if (::renameat(m_folder, m_temporaryName.constData(), m_folder, m_name.constData()) != 0)
        return fail(Problem::System, errno);
    m_temporaryName.clear();
    cancel();
    return true;
}

void OutputFile::cancel()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_folder >= 0) {
        if (!m_temporaryName.isEmpty())
            ::unlinkat(m_folder, m_temporaryName.constData(), 0);
        ::close(m_folder);
        m_folder = -1;
    }
    m_temporaryName.clear();
}
