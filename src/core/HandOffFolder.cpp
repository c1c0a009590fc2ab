#include "core/HandOffFolder.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr qint64 kStaleAfterS = 24 * 60 * 60;
// QTemporaryDir's random part.
constexpr int kRandomLength = 6;

// What a folder of ours holds at most: the slips' PDFs.
bool holdsOnlySlips(const QString& folder)
{
    const QFileInfoList entries
        = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || entry.suffix() != QLatin1String("pdf"))
            return false;
    }
    return true;
}

} // namespace

QString HandOffFolder::prefix()
{
    return QStringLiteral("emissor-gps-email-");
}

QString HandOffFolder::formerPrefix()
{
    return QStringLiteral("gps-email-");
}

QString HandOffFolder::base()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    return QDir::tempPath();
}

int HandOffFolder::removeStale(const QString& base, const QDateTime& now)
{
    int removed = 0;
    const QFileInfoList entries
        = QDir(base).entryInfoList({ prefix() + QLatin1Char('*'), formerPrefix() + QLatin1Char('*') },
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const int random = name.size() - (name.startsWith(prefix()) ? prefix() : formerPrefix()).size();
        // A link's target is not ours to remove; in a shared temporary
        // folder, another user's folder is not either, nor one that holds
        // more than a slip's PDF.
        if (random != kRandomLength || entry.isSymLink() || entry.ownerId() != ::geteuid()
            || !holdsOnlySlips(entry.filePath()))
            continue;
        if (entry.lastModified().secsTo(now) <= kStaleAfterS)
            continue;
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

HandOffFolder::HandOffFolder(const QString& base)
    : m_dir(QDir(base).filePath(prefix() + QStringLiteral("XXXXXX")))
{
}
