#include "core/ElfSection.h"
#include "core/TQVRFileVersion.h"
#include "core/VersionResource.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const char* const kProperties[] = {
    "CompanyName",
    "FileDescription",
    "FileVersion",
    "InternalName",
    "LegalCopyright",
    "LegalTradeMarks",
    "OriginalFileName",
    "ProductName",
    "ProductVersion",
    "Comments",
};

// One value per key, each different, with accents to see the text survive.
constexpr VersionResource::Entry kEntries[] = {
    { u"CompanyName", u"Empresa Fictícia" },
    { u"FileDescription", u"Descrição" },
    { u"FileVersion", u"9.8.7.6" },
    { u"InternalName", u"interno" },
    { u"LegalCopyright", u"© ninguém" },
    { u"LegalTradeMarks", u"" },
    { u"OriginalFilename", u"original.bin" },
    { u"ProductName", u"Produto Ç" },
    { u"ProductVersion", u"5.4" },
    { u"Comments", u"Comentário longo o bastante para passar de uma linha" },
};
const QStringList kValues = {
    QStringLiteral("Empresa Fictícia"),
    QStringLiteral("Descrição"),
    QStringLiteral("9.8.7.6"),
    QStringLiteral("interno"),
    QStringLiteral("© ninguém"),
    QString(),
    QStringLiteral("original.bin"),
    QStringLiteral("Produto Ç"),
    QStringLiteral("5.4"),
    QStringLiteral("Comentário longo o bastante para passar de uma linha"),
};

constexpr auto kBlock
    = VersionResource::build<VersionResource::blockSize(kEntries)>(0x0416, 0x04E4, kEntries);
constexpr auto kEnglishBlock
    = VersionResource::build<VersionResource::blockSize(kEntries)>(0x0409, 0x04B0, kEntries);

template <std::size_t N> QByteArray bytesOf(const std::array<unsigned char, N>& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(N));
}

// A version block node written by hand, so that tests can build blocks the
// program's own writer never makes.
QByteArray utf16(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

QByteArray utf16z(const QString& text)
{
    return utf16(text).append(2, '\0');
}

void pad4(QByteArray& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

void putU16(QByteArray& bytes, qsizetype at, quint16 v)
{
    bytes[at] = char(v & 0xFF);
    bytes[at + 1] = char(v >> 8);
}

QByteArray node(const QString& key, int type, const QByteArray& value, int valueLength,
    const QList<QByteArray>& children = {})
{
    QByteArray out(6, '\0');
    out += utf16z(key);
    pad4(out);
    out += value;
    for (const QByteArray& child : children) {
        pad4(out);
        out += child;
    }
    putU16(out, 0, quint16(out.size()));
    putU16(out, 2, quint16(valueLength));
    putU16(out, 4, quint16(type));
    return out;
}

QByteArray textNode(const QString& key, const QString& value)
{
    return node(key, 1, utf16z(value), int(value.size()) + 1);
}

QByteArray translation(quint16 language, quint16 codePage)
{
    QByteArray pair(4, '\0');
    putU16(pair, 0, language);
    putU16(pair, 2, codePage);
    return node(QStringLiteral("VarFileInfo"), 1, {}, 0, { node(QStringLiteral("Translation"), 0, pair, 4) });
}

QByteArray table(const QString& name, const QString& company)
{
    return node(name, 1, {}, 0,
        { textNode(QStringLiteral("CompanyName"), company), textNode(QStringLiteral("FileVersion"), name) });
}

QByteArray root(const QList<QByteArray>& children)
{
    return node(QStringLiteral("VS_VERSION_INFO"), 0, {}, 0, children);
}

// A minimal ELF file: header, the block, the name table, then three section
// headers (none, .shstrtab, the block's section).
struct Elf
{
    QByteArray bytes;
    qsizetype blockOffset = 0;
    qsizetype sectionHeaders = 0;
    int entrySize = 0;
    bool is64 = true;
    bool big = false;

    void put(qsizetype at, quint64 value, int width)
    {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (big ? width - 1 - i : i);
            bytes[at + i] = char((value >> shift) & 0xFF);
        }
    }
    int word() const { return is64 ? 8 : 4; }
    // Offsets of a section header's fields.
    qsizetype section(int index) const { return sectionHeaders + qsizetype(index) * entrySize; }
    qsizetype sectionOffsetField(int index) const { return section(index) + (is64 ? 0x18 : 0x10); }
    qsizetype sectionSizeField(int index) const { return section(index) + (is64 ? 0x20 : 0x14); }
    qsizetype shoffField() const { return is64 ? 0x28 : 0x20; }
    qsizetype shnumField() const { return is64 ? 0x3C : 0x30; }
    qsizetype shstrndxField() const { return is64 ? 0x3E : 0x32; }
};

Elf makeElf(const QByteArray& block, bool is64 = true, bool big = false,
    const QByteArray& sectionName = ".gps_version")
{
    Elf elf;
    elf.is64 = is64;
    elf.big = big;
    elf.entrySize = is64 ? 64 : 40;
    const int headerSize = is64 ? 64 : 52;

    elf.bytes = QByteArray(headerSize, '\0');
    elf.bytes.replace(0, 4,
        "\x7F"
        "ELF");
    elf.bytes[4] = char(is64 ? 2 : 1);
    elf.bytes[5] = char(big ? 2 : 1);
    elf.bytes[6] = 1;
    elf.blockOffset = elf.bytes.size();
    elf.bytes += block;
    pad4(elf.bytes);
    const qsizetype namesOffset = elf.bytes.size();
    const QByteArray names = QByteArray("\0.shstrtab\0", 11) + sectionName + '\0';
    elf.bytes += names;
    while (elf.bytes.size() % 8 != 0)
        elf.bytes.append('\0');
    elf.sectionHeaders = elf.bytes.size();
    elf.bytes += QByteArray(3 * elf.entrySize, '\0');

    const int w = elf.word();
    elf.put(16, 2, 2); // executable
    elf.put(18, is64 ? 62 : 3, 2);
    elf.put(20, 1, 4);
    elf.put(elf.shoffField(), quint64(elf.sectionHeaders), w);
    elf.put(is64 ? 0x34 : 0x28, quint64(headerSize), 2);
    elf.put(is64 ? 0x3A : 0x2E, quint64(elf.entrySize), 2);
    elf.put(elf.shnumField(), 3, 2);
    elf.put(elf.shstrndxField(), 1, 2);

    elf.put(elf.section(1), 1, 4);
    elf.put(elf.section(1) + 4, 3, 4); // string table
    elf.put(elf.sectionOffsetField(1), quint64(namesOffset), w);
    elf.put(elf.sectionSizeField(1), quint64(names.size()), w);
    elf.put(elf.section(2), 11, 4);
    elf.put(elf.section(2) + 4, 1, 4); // program data
    elf.put(elf.sectionOffsetField(2), quint64(elf.blockOffset), w);
    elf.put(elf.sectionSizeField(2), quint64(block.size()), w);
    return elf;
}

QStringList texts(const TQVRFileVersion& version)
{
    QStringList out;
    for (const char* name : kProperties)
        out << version.property(name).toString();
    return out;
}

bool allEmpty(const TQVRFileVersion& version)
{
    return texts(version).join(QString()).isEmpty() && version.FileAge().isEmpty() && version.FileSize() == 0;
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(Elf&)>)

class TestVersion : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsEveryKeyInOrder_data();
    void readsEveryKeyInOrder();
    void readsTheTableTheTranslationNames();
    void translationWithoutItsTable();
    void noVersionData_data();
    void noVersionData();
    void blankNameResets();
    void readsAgainOnEveryAssignment();
    void assignmentsAreIgnored();
    void fileAgeText_data();
    void fileAgeText();
    void fileAgeOfARealFileAtMidnight();
    void truncatedFileReadsWhatIsWhole();
    void lyingSizes_data();
    void lyingSizes();
    void damagedBytesNeverInventText();
    void ownExecutable();

private:
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("fixture"));

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_files = 0;
};

void TestVersion::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestVersion::write(const QByteArray& bytes, const QString& name)
{
    const QString path = m_dir->filePath(QStringLiteral("%1-%2").arg(name).arg(++m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestVersion::readsEveryKeyInOrder_data()
{
    QTest::addColumn<bool>("is64");
    QTest::addColumn<bool>("big");
    QTest::newRow("64-bit little-endian") << true << false;
    QTest::newRow("32-bit little-endian") << false << false;
    QTest::newRow("64-bit big-endian") << true << true;
    QTest::newRow("32-bit big-endian") << false << true;
}

void TestVersion::readsEveryKeyInOrder()
{
    QFETCH(bool, is64);
    QFETCH(bool, big);
    const Elf elf = makeElf(bytesOf(kBlock), is64, big);
    const QString path = write(elf.bytes);

    TQVRFileVersion version;
    version.setFileName(QStringLiteral("  ") + path + QStringLiteral(" "));
    QCOMPARE(version.FileName(), path);
    QCOMPARE(texts(version), kValues);
    QCOMPARE(version.FileSize(), quint32(elf.bytes.size()));
    QCOMPARE(version.FileAge(), TQVRFileVersion::textoDataArquivo(QFileInfo(path).lastModified()));
    QVERIFY(!version.FileAge().isEmpty());
}

void TestVersion::readsTheTableTheTranslationNames()
{
    // The first table is not the one named by the translation.
    const QByteArray block = root({ translation(0x0409, 0x04B0),
        node(QStringLiteral("StringFileInfo"), 1, {}, 0,
            { table(QStringLiteral("041604E4"), QStringLiteral("Portuguesa")),
                table(QStringLiteral("040904B0"), QStringLiteral("English")) }) });
    TQVRFileVersion version;
    version.setFileName(write(makeElf(block).bytes));
    QCOMPARE(version.CompanyName(), QStringLiteral("English"));
    QCOMPARE(version.FileVersion(), QStringLiteral("040904B0"));

    // The program's own writer names its table after the translation too.
    version.setFileName(write(makeElf(bytesOf(kEnglishBlock)).bytes));
    QCOMPARE(texts(version), kValues);
    QVERIFY(
        VersionResource::queryValue(bytesOf(kEnglishBlock), QStringLiteral("\\StringFileInfo\\040904B0")));
    QVERIFY(
        !VersionResource::queryValue(bytesOf(kEnglishBlock), QStringLiteral("\\StringFileInfo\\041604E4")));
}

void TestVersion::translationWithoutItsTable()
{
    // Nothing to read in the named table, but the file's date and size are
    // still taken.
    const QByteArray block = root({ translation(0x0416, 0x04E4),
        node(QStringLiteral("StringFileInfo"), 1, {}, 0,
            { table(QStringLiteral("040904B0"), QStringLiteral("English")) }) });
    const Elf elf = makeElf(block);
    TQVRFileVersion version;
    version.setFileName(write(elf.bytes));
    QCOMPARE(texts(version).join(QString()), QString());
    QCOMPARE(version.FileSize(), quint32(elf.bytes.size()));
    QVERIFY(!version.FileAge().isEmpty());
}

void TestVersion::noVersionData_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = bytesOf(kBlock);
    QTest::newRow("text file") << QByteArray("FileVersion 1.4.1.0\nCompanyName x\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("bare block, not inside an ELF file") << good;
    QTest::newRow("ELF file without the section") << makeElf(good, true, false, ".rodata").bytes;
    QTest::newRow("section that is not a version block") << makeElf(QByteArray(64, 'x')).bytes;
    QTest::newRow("empty section") << makeElf(QByteArray()).bytes;
    QTest::newRow("block without translation")
        << makeElf(root({ node(QStringLiteral("StringFileInfo"), 1, {}, 0,
                       { table(QStringLiteral("041604E4"), QStringLiteral("Empresa")) }) }))
               .bytes;
    QTest::newRow("translation shorter than one pair")
        << makeElf(root({ node(QStringLiteral("VarFileInfo"), 1, {}, 0,
                              { node(QStringLiteral("Translation"), 0, QByteArray(2, '\x16'), 2) }),
                       node(QStringLiteral("StringFileInfo"), 1, {}, 0,
                           { table(QStringLiteral("16160000"), QStringLiteral("Empresa")) }) }))
               .bytes;
    Elf elf = makeElf(good);
    elf.bytes[0] = 'x';
    QTest::newRow("damaged ELF signature") << elf.bytes;
}

void TestVersion::noVersionData()
{
    QFETCH(QByteArray, bytes);
    TQVRFileVersion version;
    // Start from a good reading so that stale values would show.
    version.setFileName(write(makeElf(bytesOf(kBlock)).bytes));
    QCOMPARE(version.FileVersion(), QStringLiteral("9.8.7.6"));

    const QString path = write(bytes);
    version.setFileName(path);
    QVERIFY(allEmpty(version));
    QCOMPARE(version.FileName(), path);

    version.setFileName(m_dir->filePath(QStringLiteral("missing")));
    QVERIFY(allEmpty(version));
}

void TestVersion::blankNameResets()
{
    TQVRFileVersion version;
    QVERIFY(allEmpty(version));
    QCOMPARE(version.FileName(), QString());

    version.setFileName(write(makeElf(bytesOf(kBlock)).bytes));
    QVERIFY(!allEmpty(version));
    version.setFileName(QStringLiteral("   \t "));
    QCOMPARE(version.FileName(), QString());
    QVERIFY(allEmpty(version));
}

void TestVersion::readsAgainOnEveryAssignment()
{
    const QString path = write(makeElf(bytesOf(kBlock)).bytes);
    TQVRFileVersion version;
    version.setFileName(path);
    QCOMPARE(version.CompanyName(), kValues[0]);

    const QByteArray other
        = makeElf(root({ translation(0x0416, 0x04E4),
                      node(QStringLiteral("StringFileInfo"), 1, {}, 0,
                          { table(QStringLiteral("041604E4"), QStringLiteral("Outra")) }) }))
              .bytes;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(other), other.size());
    file.close();
    version.setFileName(path);
    QCOMPARE(version.CompanyName(), QStringLiteral("Outra"));
    QCOMPARE(version.Comments(), QString());
    QCOMPARE(version.FileSize(), quint32(other.size()));
}

void TestVersion::assignmentsAreIgnored()
{
    TQVRFileVersion version;
    version.setFileName(write(makeElf(bytesOf(kBlock)).bytes));
    const QStringList before = texts(version);
    const QString age = version.FileAge();
    const quint32 size = version.FileSize();

    for (const char* name : kProperties)
        version.setProperty(name, QStringLiteral("x"));
    version.setProperty("FileAge", QStringLiteral("x"));
    version.setProperty("FileSize", 7u);
    version.setCompanyName(QStringLiteral("x"));
    version.setFileSize(7);

    QCOMPARE(texts(version), before);
    QCOMPARE(version.FileAge(), age);
    QCOMPARE(version.FileSize(), size);
}

void TestVersion::fileAgeText_data()
{
    QTest::addColumn<QDateTime>("lastWrite");
    QTest::addColumn<QString>("expected");
    const QDate day(2005, 3, 7);
    QTest::newRow("midnight") << QDateTime(day, QTime(0, 0)) << QStringLiteral("07/03/2005");
    QTest::newRow("one second past midnight is still midnight to a file date")
        << QDateTime(day, QTime(0, 0, 1)) << QStringLiteral("07/03/2005");
    QTest::newRow("two seconds past midnight")
        << QDateTime(day, QTime(0, 0, 2)) << QStringLiteral("07/03/2005 00:00:02");
    QTest::newRow("afternoon, odd second")
        << QDateTime(day, QTime(14, 5, 31, 900)) << QStringLiteral("07/03/2005 14:05:30");
    QTest::newRow("just before midnight")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << QStringLiteral("31/12/2024 23:59:58");
}

void TestVersion::fileAgeText()
{
    QFETCH(QDateTime, lastWrite);
    QFETCH(QString, expected);
    QCOMPARE(TQVRFileVersion::textoDataArquivo(lastWrite), expected);
}

void TestVersion::fileAgeOfARealFileAtMidnight()
{
    const QString path = write(makeElf(bytesOf(kBlock)).bytes);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime(QDate(2010, 1, 2), QTime(0, 0)), QFileDevice::FileModificationTime));
    }
    TQVRFileVersion version;
    version.setFileName(path);
    QCOMPARE(version.FileAge(), QStringLiteral("02/01/2010"));

    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime(QDate(2010, 1, 2), QTime(8, 30, 15)), QFileDevice::FileModificationTime));
    }
    version.setFileName(path);
    QCOMPARE(version.FileAge(), QStringLiteral("02/01/2010 08:30:14"));
}

void TestVersion::truncatedFileReadsWhatIsWhole()
{
    // Cut the section at every length: the values wholly inside are read,
    // in order, and none after the cut, not even part of one.
    const Elf elf = makeElf(bytesOf(kBlock));
    const int count = int(kValues.size());
    int previous = 0;
    for (qsizetype cut = 0; cut <= qsizetype(kBlock.size()); ++cut) {
        Elf damaged = elf;
        damaged.put(damaged.sectionSizeField(2), quint64(cut), damaged.word());
        TQVRFileVersion version;
        version.setFileName(write(damaged.bytes));
        const QStringList read = texts(version);
        int whole = 0;
        while (whole < count && read[whole] == kValues[whole])
            ++whole;
        for (int i = whole; i < count; ++i)
            QVERIFY2(read[i].isEmpty(), qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(read[i])));
        QVERIFY2(whole >= previous, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        previous = whole;
    }
    QCOMPARE(previous, count);

    // A file that ends inside the block has lost its section headers, which
    // come last: no version data at all.
    TQVRFileVersion version;
    version.setFileName(write(elf.bytes.left(elf.blockOffset + qsizetype(kBlock.size()) / 2)));
    QVERIFY(allEmpty(version));
}

void TestVersion::lyingSizes_data()
{
    QTest::addColumn<std::function<void(Elf&)>>("damage");
    QTest::addColumn<QStringList>("expected");

    const QStringList none(kValues.size(), QString());
    QStringList noCompany = kValues;
    noCompany[0].clear();
    const auto blockAt = [](Elf& elf, qsizetype at) { return elf.blockOffset + at; };
    const QByteArray block = bytesOf(kBlock);
    const qsizetype stringFileInfo = block.indexOf(utf16z(QStringLiteral("StringFileInfo"))) - 6;
    const qsizetype company = block.indexOf(utf16z(QStringLiteral("CompanyName"))) - 6;
    const qsizetype translationNode = block.indexOf(utf16z(QStringLiteral("Translation"))) - 6;

    QTest::newRow("root longer than the block")
        << std::function<void(Elf&)>([=](Elf& e) { putU16(e.bytes, blockAt(e, 0), 0xFFFF); }) << kValues;
    QTest::newRow("root shorter than its header")
        << std::function<void(Elf&)>([=](Elf& e) { putU16(e.bytes, blockAt(e, 0), 3); }) << none;
    QTest::newRow("root length zero")
        << std::function<void(Elf&)>([=](Elf& e) { putU16(e.bytes, blockAt(e, 0), 0); }) << none;
    QTest::newRow("string table holder claims 64 KiB")
        << std::function<void(Elf&)>([=](Elf& e) { putU16(e.bytes, blockAt(e, stringFileInfo), 0xFFFF); })
        << kValues;
    QTest::newRow("value longer than its node")
        << std::function<void(Elf&)>([=](Elf& e) { putU16(e.bytes, blockAt(e, company) + 2, 0x7FFF); })
        << noCompany;
    QTest::newRow("node too short for its key")
        << std::function<void(Elf&)>([=](Elf& e) { putU16(e.bytes, blockAt(e, company), 10); }) << none;
    QTest::newRow("translation longer than its node") << std::function<void(Elf&)>([=](Elf& e) {
        putU16(e.bytes, blockAt(e, translationNode) + 2, 0xFFFF);
    }) << none;
    QTest::newRow("section larger than the file")
        << std::function<void(Elf&)>([](Elf& e) { e.put(e.sectionSizeField(2), 0x7FFFFFFF, e.word()); })
        << kValues;
    QTest::newRow("section beyond the file") << std::function<void(Elf&)>([](Elf& e) {
        e.put(e.sectionOffsetField(2), quint64(e.bytes.size()) + 16, e.word());
    }) << none;
    QTest::newRow("section offset wraps around") << std::function<void(Elf&)>([](Elf& e) {
        e.put(e.sectionOffsetField(2), ~quint64(0) - 8, e.word());
        e.put(e.sectionSizeField(2), 64, e.word());
    }) << none;
    QTest::newRow("section headers beyond the file") << std::function<void(Elf&)>([](Elf& e) {
        e.put(e.shoffField(), quint64(e.bytes.size()) - 8, e.word());
    }) << none;
    QTest::newRow("more section headers than the file holds")
        << std::function<void(Elf&)>([](Elf& e) { e.put(e.shnumField(), 0xFFF0, 2); }) << none;
    QTest::newRow("name table index out of range")
        << std::function<void(Elf&)>([](Elf& e) { e.put(e.shstrndxField(), 9, 2); }) << none;
    QTest::newRow("section name outside the name table")
        << std::function<void(Elf&)>([](Elf& e) { e.put(e.section(2), 0xFFFFFFF0, 4); }) << none;
    QTest::newRow("name table larger than the file")
        << std::function<void(Elf&)>([](Elf& e) { e.put(e.sectionSizeField(1), 0x10000000, e.word()); })
        << none;
    QTest::newRow("count and index taken from the first header") << std::function<void(Elf&)>([](Elf& e) {
        e.put(e.shnumField(), 0, 2);
        e.put(e.shstrndxField(), 0xFFFF, 2);
        e.put(e.sectionSizeField(0), 3, e.word());
        e.put(e.section(0) + (e.is64 ? 0x28 : 0x18), 1, 4);
    }) << kValues;
    QTest::newRow("first header gives a huge count") << std::function<void(Elf&)>([](Elf& e) {
        e.put(e.shnumField(), 0, 2);
        e.put(e.sectionSizeField(0), ~quint64(0), e.word());
    }) << none;
}

void TestVersion::lyingSizes()
{
    QFETCH(std::function<void(Elf&)>, damage);
    QFETCH(QStringList, expected);
    for (const bool is64 : { true, false }) {
        Elf elf = makeElf(bytesOf(kBlock), is64);
        damage(elf);
        TQVRFileVersion version;
        version.setFileName(write(elf.bytes));
        QCOMPARE(texts(version), expected);
    }
}

void TestVersion::damagedBytesNeverInventText()
{
    // Whatever byte of the block is damaged, every value read is text that
    // really is in the block, and nothing beyond the block is looked at
    // (the sanitizer build checks the reads).
    const QByteArray block = bytesOf(kBlock);
    QStringList paths { QStringLiteral("\\VarFileInfo\\Translation") };
    for (const VersionResource::Entry& e : kEntries)
        paths << QStringLiteral("\\StringFileInfo\\041604E4\\")
                + QString::fromUtf16(e.key.data(), qsizetype(e.key.size()));
    for (qsizetype at = 0; at < block.size(); ++at) {
        for (const char value : { '\xFF', '\x00', '\x07' }) {
            QByteArray damaged = block;
            damaged[at] = value;
            for (const QString& path : paths) {
                const std::optional<QByteArray> found = VersionResource::queryValue(damaged, path);
                if (!found)
                    continue;
                QVERIFY(found->isEmpty() || damaged.contains(*found));
                const QString text = VersionResource::textValue(*found);
                QVERIFY2(text.isEmpty() || damaged.contains(utf16(text)),
                    qPrintable(QStringLiteral("byte %1 = %2 gave %3").arg(at).arg(int(value)).arg(text)));
            }
        }
    }

    // Likewise for the ELF headers: no damage there makes the reader return
    // bytes that are not the file's.
    const Elf elf = makeElf(block);
    for (qsizetype at = 0; at < elf.bytes.size(); ++at) {
        if (at >= elf.blockOffset && at < elf.blockOffset + block.size())
            continue;
        for (const char value : { '\xFF', '\x00', '\x80' }) {
            QByteArray damaged = elf.bytes;
            damaged[at] = value;
            QBuffer buffer(&damaged);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            const QByteArray section = ElfSection::read(buffer, ".gps_version", 0xFFFF);
            QVERIFY2(section.isEmpty() || damaged.contains(section), qPrintable(QString::number(at)));
        }
    }
}

void TestVersion::ownExecutable()
{
    const QString gps = QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM);
    if (!QFileInfo::exists(gps))
        QSKIP("the program is not built in this build folder");
    TQVRFileVersion version;
    version.setFileName(gps);
    QCOMPARE(version.FileVersion(), QStringLiteral(GPS_VERSION));
    QCOMPARE(version.ProductVersion(), QStringLiteral(GPS_VERSION));
    QCOMPARE(version.ProductName(), QStringLiteral("Emissor de GPS"));
    QCOMPARE(version.OriginalFileName(), QStringLiteral(GPS_PROGRAM));
    QCOMPARE(version.InternalName(), QStringLiteral(GPS_PROGRAM));
    // Present in the data, with nothing in it.
    QCOMPARE(version.LegalTradeMarks(), QString());
    QVERIFY(!version.CompanyName().isEmpty());
    QVERIFY(!version.LegalCopyright().isEmpty());
    QCOMPARE(version.FileSize(), quint32(QFileInfo(gps).size()));

    QCOMPARE(TituloVersao(QStringLiteral("Emissor de GPS"), gps),
        QStringLiteral("Emissor de GPS - v" GPS_VERSION));
    QCOMPARE(TituloVersao(QStringLiteral("Emissor"), m_dir->filePath(QStringLiteral("missing"))),
        QStringLiteral("Emissor - v"));

    // The command-only executable: the same product, a file of its own.
    TQVRFileVersion cli;
    cli.setFileName(QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM_CLI));
    QCOMPARE(cli.ProductName(), version.ProductName());
    QCOMPARE(cli.FileVersion(), QStringLiteral(GPS_VERSION));
    QCOMPARE(cli.OriginalFileName(), QStringLiteral(GPS_PROGRAM_CLI));
}

QTEST_GUILESS_MAIN(TestVersion)
#include "tst_version.moc"
