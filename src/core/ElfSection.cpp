#include "core/ElfSection.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace ElfSection {

namespace {

constexpr quint32 kNoBits = 8; // a section that takes no room in the file
constexpr quint64 kExtendedIndex = 0xFFFF;
// Far more than any real executable has; keeps a lying header from making
// us read a whole large file.
constexpr quint64 kMaxSections = 1 << 16;
constexpr quint64 kMaxTable = 16 << 20;

struct Layout
{
    int headerSize;
    int shoff, shentsize, shnum, shstrndx; // in the file header
    int sectionSize; // smallest section header
    int name, type, offset, size, link; // in a section header
    int word; // width of offset and size
};

constexpr Layout kElf32 { 52, 0x20, 0x2E, 0x30, 0x32, 0x28, 0x00, 0x04, 0x10, 0x14, 0x18, 4 };
constexpr Layout kElf64 { 64, 0x28, 0x3A, 0x3C, 0x3E, 0x40, 0x00, 0x04, 0x18, 0x20, 0x28, 8 };

class Reader
{
public:
    Reader(QIODevice& file, bool bigEndian)
        : m_file(file)
        , m_size(file.size())
        , m_big(bigEndian)
    {
    }

    qint64 size() const { return m_size; }

    bool fits(quint64 at, quint64 count) const
    {
        const auto size = static_cast<quint64>(m_size);
        return at <= size && count <= size - at;
    }

    QByteArray readAt(quint64 at, quint64 count) const
    {
        if (!fits(at, count) || !m_file.seek(static_cast<qint64>(at)))
            return QByteArray();
        QByteArray bytes = m_file.read(static_cast<qint64>(count));
        return bytes.size() == static_cast<qsizetype>(count) ? bytes : QByteArray();
    }

    // The caller has checked that [at, at + width) lies inside bytes.
    quint64 field(const QByteArray& bytes, quint64 at, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            const quint64 index = at + static_cast<quint64>(m_big ? i : width - 1 - i);
            const quint64 byte = static_cast<unsigned char>(bytes[static_cast<qsizetype>(index)]);
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    QIODevice& m_file;
    qint64 m_size;
    bool m_big;
};

bool nameIs(const QByteArray& names, quint64 at, const QByteArray& wanted)
{
    const auto size = static_cast<quint64>(names.size());
    const auto length = static_cast<quint64>(wanted.size());
    if (at >= size || length + 1 > size - at)
        return false;
    const char* p = names.constData() + at;
    return std::memcmp(p, wanted.constData(), wanted.size()) == 0 && p[length] == '\0';
}

} // namespace

QByteArray read(QIODevice& file, const QByteArray& name, qint64 maxSize)
{
    if (!file.isOpen() || file.isSequential() || name.isEmpty() || maxSize <= 0)
        return QByteArray();

    QByteArray ident;
    {
        Reader plain(file, false);
        ident = plain.readAt(0, 16);
    }
    if (ident.size() != 16 || !ident.startsWith("\177ELF"))
        return QByteArray();
    const Layout* layout = ident[4] == 1 ? &kElf32 : ident[4] == 2 ? &kElf64 : nullptr;
    if (!layout || (ident[5] != 1 && ident[5] != 2))
        return QByteArray();
    const Layout& l = *layout;
    const Reader r(file, ident[5] == 2);

    const QByteArray header = r.readAt(0, l.headerSize);
    if (header.isEmpty())
        return QByteArray();
    const quint64 shoff = r.field(header, l.shoff, l.word);
    const quint64 shentsize = r.field(header, l.shentsize, 2);
    quint64 shnum = r.field(header, l.shnum, 2);
    quint64 shstrndx = r.field(header, l.shstrndx, 2);
    if (shoff == 0 || shentsize < static_cast<quint64>(l.sectionSize))
        return QByteArray();

    // With very many sections the real count and name-table index live in
    // the first section header.
    if (shnum == 0 || shstrndx == kExtendedIndex) {
        const QByteArray first = r.readAt(shoff, l.sectionSize);
        if (first.isEmpty())
            return QByteArray();
        if (shnum == 0)
            shnum = r.field(first, l.size, l.word);
        if (shstrndx == kExtendedIndex)
            shstrndx = r.field(first, l.link, 4);
    }
    if (shnum == 0 || shnum > kMaxSections || shstrndx >= shnum)
        return QByteArray();
    if (shnum > kMaxTable / shentsize)
        return QByteArray();
    const QByteArray table = r.readAt(shoff, shnum * shentsize);
    if (table.isEmpty())
        return QByteArray();

    auto sectionField = [&](quint64 index, int at, int width) {
        return r.field(table, index * shentsize + static_cast<quint64>(at), width);
    };
    if (sectionField(shstrndx, l.type, 4) == kNoBits)
        return QByteArray();
    const quint64 namesSize = sectionField(shstrndx, l.size, l.word);
    if (namesSize > kMaxTable)
        return QByteArray();
    const QByteArray names = r.readAt(sectionField(shstrndx, l.offset, l.word), namesSize);
    if (names.isEmpty())
        return QByteArray();

    for (quint64 i = 0; i < shnum; ++i) {
        if (!nameIs(names, sectionField(i, l.name, 4), name))
            continue;
        if (sectionField(i, l.type, 4) == kNoBits)
            return QByteArray();
        // A file cut short keeps what it still has of the section.
        const quint64 offset = sectionField(i, l.offset, l.word);
        if (offset >= static_cast<quint64>(r.size()))
            return QByteArray();
        const quint64 size = std::min({ sectionField(i, l.size, l.word), static_cast<quint64>(maxSize),
            static_cast<quint64>(r.size()) - offset });
        return r.readAt(offset, size);
    }
    return QByteArray();
}

} // namespace ElfSection
