#include "cadastro/RegisterFile.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/DataPacketReader.h"
#include "cadastro/DataPacketWriter.h"
#include "cadastro/RegisterLimits.h"
#include "core/OutputFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

const QString RegisterFile::nomeArquivo = QStringLiteral("GPSData.xml");
const QString RegisterFile::mensagemDanificado = QStringLiteral(
    "O arquivo GPSDATA.xml está danificado. Corrija ou apague-o para correto fucionamento do sistema.");
const QString RegisterFile::mensagemNaoCriado = QStringLiteral("Não é possível criar o arquivo %1.");
const QString RegisterFile::descricao = QStringLiteral("o cadastro de contribuintes");

QString RegisterFile::fullName(const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder + nomeArquivo;
}

RegisterFile::RegisterFile(const QString& fileName)
    : m_fileName(fileName)
{
}

RegisterFile::LoadResult RegisterFile::readEntries(
    const QString& fileName, QList<RegisterEntry>* entries, QString* error)
{
    entries->clear();
    const qint64 maxSize = RegisterLimits::maxFileSize();
    const QByteArray path = QFile::encodeName(fileName);
    struct stat target;
    if (::stat(path.constData(), &target) != 0) {
        struct stat link;
        if (::lstat(path.constData(), &link) != 0)
            return LoadResult::Empty;
        // A link to nothing: writing through it would create its target.
        *error = systemError("the file's link leads nowhere");
        return LoadResult::Damaged;
    }
    // A named pipe would block open() until someone writes to it, a device
    // may act on being opened: only a regular file is opened at all.
    if (!S_ISREG(target.st_mode)) {
        *error = QStringLiteral("not a regular file");
        return LoadResult::Damaged;
    }
    if (target.st_size == 0)
        return LoadResult::Empty;
    if (target.st_size > maxSize) {
        *error = QStringLiteral("the file is too large to be a register");
        return LoadResult::Damaged;
    }
    // Non-blocking in case something else took the name since.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = systemError("cannot open the file");
        return LoadResult::Damaged;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != target.st_dev
        || opened.st_ino != target.st_ino) {
        ::close(fd);
        *error = QStringLiteral("the file changed while it was opened");
        return LoadResult::Damaged;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = file.errorString();
        return LoadResult::Damaged;
    }
    const QByteArray data = file.read(qMin<qint64>(opened.st_size, maxSize) + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return LoadResult::Damaged;
    }
    if (data.size() > maxSize) {
        *error = QStringLiteral("the file is too large to be a register");
        return LoadResult::Damaged;
    }
    if (data.isEmpty())
        return LoadResult::Empty;

    DataPacketReader reader;
    if (!reader.read(data)) {
        *error = reader.errorString();
        return LoadResult::Damaged;
    }
    *entries = reader.takeEntries();
    return LoadResult::Loaded;
}

bool RegisterFile::withinLimits(const QList<RegisterEntry>& entries)
{
    return entries.size() <= RegisterLimits::kMaxEntries;
}

bool RegisterFile::writeEntries(const QString& fileName, const QList<RegisterEntry>& entries, QString* error)
{
    if (!withinLimits(entries)) {
        *error = QStringLiteral("%1 entries, more than the register may hold").arg(entries.size());
        return false;
    }
    DataPacketWriter writer;
    const QByteArray packet = writer.toPacket(entries);
    if (packet.isEmpty()) {
        *error = writer.errorString();
        return false;
    }
    // Cannot happen within the entry bound; the reader would refuse it.
    if (packet.size() > RegisterLimits::maxFileSize()) {
        *error = QStringLiteral("the packet is larger than the reader takes");
        return false;
    }

    // The save replaces whatever the name leads to, only ever a regular
    // file, and never half: better no new file than a half-written one.
    OutputFile file(fileName, OutputFile::Links::Follow);
    if (!file.open()) {
        *error = file.errorString();
        return false;
    }
    if (file.device()->write(packet) != packet.size()) {
        *error = file.device()->errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

RegisterFile::LoadResult RegisterFile::load(ClientDataSet* table)
{
    m_error.clear();
    QList<RegisterEntry> entries;
    const LoadResult result = readEntries(m_fileName, &entries, &m_error);
    if (result == LoadResult::Loaded && !table->setEntries(std::move(entries))) {
        m_error = QStringLiteral("the table refused the entries");
        m_damaged = true;
        return LoadResult::Damaged;
    }
    m_damaged = result == LoadResult::Damaged;
    return result;
}

RegisterFile::SaveResult RegisterFile::save(ClientDataSet* table)
{
    m_error.clear();
    table->checkBrowseMode();
    if (m_damaged)
        return SaveResult::KeptDamaged;
    const QList<RegisterEntry> entries = table->entries();
    if (!withinLimits(entries)) {
        m_error = QStringLiteral("%1 entries, more than the register may hold").arg(entries.size());
        return SaveResult::TooLarge;
    }
    if (!writeEntries(m_fileName, entries, &m_error))
        return SaveResult::NotCreated;
    return SaveResult::Saved;
}

QString RegisterFile::naoCriadoText() const
{
    return mensagemNaoCriado.arg(QDir::toNativeSeparators(m_fileName));
}
