#include "register/RegisterFile.h"

#include "register/ClientDataSet.h"
#include "register/DataPacketReader.h"
#include "register/DataPacketWriter.h"
#include "register/RegisterLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString RegisterFile::nomeArquivo = QStringLiteral("GPSData.xml");
const QString RegisterFile::mensagemDanificado = QStringLiteral(
    "O arquivo GPSDATA.xml está danificado. Corrija ou apague-o para correto fucionamento do sistema.");
const QString RegisterFile::mensagemNaoCriado = QStringLiteral("Não é possível criar o arquivo %1.");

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
    const qint64 kMaxFileSize = RegisterLimits::maxFileSize();
    const QFileInfo info(fileName);
    if (!info.exists() && !info.isSymLink())
        return LoadResult::Empty;
    if (info.isFile() && info.size() == 0)
        return LoadResult::Empty;
    if (info.isFile() && info.size() > kMaxFileSize) {
        *error = QStringLiteral("the file is too large to be a register");
        return LoadResult::Damaged;
    }

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return LoadResult::Damaged;
    }
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return LoadResult::Damaged;
    }
    if (data.size() > kMaxFileSize) {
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
    // No fallback to writing over the old file in place: better no new
    // file than a half-written one.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(packet) != packet.size()) {
        *error = file.errorString();
        file.cancelWriting();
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
