#include "core/TQVRFileVersion.h"

#include "core/ElfSection.h"
#include "core/Formats.h"
#include "core/VersionResource.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <iterator>
#include <limits>

namespace {

const char16_t* const kKeys[] = {
    u"CompanyName",
    u"FileDescription",
    u"FileVersion",
    u"InternalName",
    u"LegalCopyright",
    u"LegalTradeMarks",
    u"OriginalFilename",
    u"ProductName",
    u"ProductVersion",
    u"Comments",
};

} // namespace

TQVRFileVersion::TQVRFileVersion(QObject* owner)
    : QObject(owner)
{
    static_assert(std::size(kKeys) == KeyCount);
    LimparVersao();
}

void TQVRFileVersion::setFileName(const QString& fileName)
{
    m_fileName = fileName.trimmed();
    if (m_fileName.isEmpty()) {
        LimparVersao();
        return;
    }
    LerVersao();
    if (VersaoVazia())
        LimparVersao();
}

QString TQVRFileVersion::textoDataArquivo(const QDateTime& lastWrite)
{
    QTime time = lastWrite.time();
    time = QTime(time.hour(), time.minute(), time.second() - time.second() % 2);
    const QString date = Formats::formatDate(lastWrite.date());
    if (time == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

void TQVRFileVersion::LimparVersao()
{
    for (QString& text : m_texts)
        text.clear();
    m_fileAge.clear();
    m_fileSize = 0;
}

void TQVRFileVersion::LerVersao()
{
    LimparVersao();

    QByteArray block;
    {
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            return;
        block = ElfSection::read(file, VersionResource::kSectionName, VersionResource::kMaxBlockSize);
    }
    if (block.isEmpty())
        return;

    const std::optional<QByteArray> translation
        = VersionResource::queryValue(block, QStringLiteral("\\VarFileInfo\\Translation"));
    if (!translation || translation->size() < 4)
        return;
    const auto byte = [&](int i) { return static_cast<unsigned char>(translation->at(i)); };
    const unsigned language = byte(0) | (byte(1) << 8);
    const unsigned codePage = byte(2) | (byte(3) << 8);
    const QString name = QStringLiteral("%1%2")
                             .arg(language, 4, 16, QLatin1Char('0'))
                             .arg(codePage, 4, 16, QLatin1Char('0'))
                             .toUpper();
    const QString table = QStringLiteral("\\StringFileInfo\\") + name + QLatin1Char('\\');

    for (int key = 0; key < KeyCount; ++key) {
        const std::optional<QByteArray> value
            = VersionResource::queryValue(block, table + QString::fromUtf16(kKeys[key]));
        if (value && !value->isEmpty())
            m_texts[key] = VersionResource::textValue(*value);
    }

    const QFileInfo info(m_fileName);
    const QDateTime lastWrite = info.lastModified();
    if (lastWrite.isValid())
        m_fileAge = textoDataArquivo(lastWrite);
    m_fileSize = TamanhoArquivo();
}

bool TQVRFileVersion::VersaoVazia() const
{
    QString joined;
    for (const QString& text : m_texts)
        joined += text;
    joined += m_fileAge;
    return joined.trimmed().isEmpty() && m_fileSize == 0;
}

quint32 TQVRFileVersion::TamanhoArquivo() const
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // Sizes past 4 GiB do not fit the property; the largest value says so
    // better than a wrapped one would.
    return static_cast<quint32>(std::min<qint64>(file.size(), std::numeric_limits<quint32>::max()));
}

QString TituloVersao(const QString& appTitle, const QString& exePath)
{
    TQVRFileVersion version;
    version.setFileName(exePath);
    return appTitle + QStringLiteral(" - v") + version.FileVersion();
}
