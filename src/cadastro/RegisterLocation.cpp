#include "cadastro/RegisterLocation.h"

#include "cadastro/RegisterFile.h"
#include "guia/FeriadosLocais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifndef GPS_INSTALL_BINDIR
#error "GPS_INSTALL_BINDIR must be defined by the build"
#endif

namespace {

// As the file system resolves it where it exists; otherwise as written.
QString resolved(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

RegisterLocation locationIn(RegisterLocation::Kind kind, const QString& folder)
{
    RegisterLocation location;
    location.kind = kind;
    location.folder = QDir::cleanPath(folder);
    location.fileName = RegisterFile::fullName(location.folder);
    location.holidaysFileName = QDir(location.folder).filePath(FeriadosLocais::nomeArquivo);
    return location;
}

} // namespace

RegisterLocation RegisterLocation::decide(
    const QString& programFolder, const QString& installedBinFolder, const QString& userDataFolder)
{
    const bool installed
        = !installedBinFolder.isEmpty() && resolved(programFolder) == resolved(installedBinFolder);
    return installed ? locationIn(Kind::UserData, userDataFolder) : nextToProgram(programFolder);
}

RegisterLocation RegisterLocation::nextToProgram(const QString& programFolder)
{
    return locationIn(Kind::NextToProgram, programFolder);
}

RegisterLocation RegisterLocation::current()
{
    static const RegisterLocation decided = decide(programFolder(), installedBinFolder(), userDataFolder());
    return decided;
}

QString RegisterLocation::programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // --help runs before any application object exists.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString RegisterLocation::installedBinFolder()
{
    return QStringLiteral(GPS_INSTALL_BINDIR);
}

QString RegisterLocation::userDataFolder()
{
    // A relative XDG_DATA_HOME would put the register wherever the program
    // happened to be started from; the XDG rules say to ignore it.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    // The folder keeps the name it had before the program was called
    // Emissor de GPS: the registers written then stay where they are.
    return QDir::cleanPath(data) + QStringLiteral("/gps");
}

bool RegisterLocation::makeFolder() const
{
    if (kind != Kind::UserData)
        return true;
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    // The register holds names and addresses: folders made for it are the
    // user's alone, as the data folder's own convention asks.
    const QFileDevice::Permissions userOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& path : missing) {
        // Another copy of the program may have made it meanwhile.
        if (!QDir().mkdir(path, userOnly) && !QFileInfo(path).isDir())
            return false;
    }
    return QFileInfo(folder).isDir();
}
