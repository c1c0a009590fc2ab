#include "cadastro/ClientDataSet.h"
#include "cadastro/DataPacketReader.h"
#include "cadastro/DataPacketWriter.h"
#include "cadastro/RegisterFile.h"
#include "cadastro/RegisterLimits.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
RegisterEntry entry(const QString& id, const QString& code, const QString& text, const QString& kind)
{
    return { id, code, text, kind };
}

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeAll(const QString& fileName, const QByteArray& data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString dataDir()
{
    return QStringLiteral(GPS_TEST_DATA "/register");
}

const QByteArray kHead
    = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"ID_ESTAB\" fieldtype=\"string\" WIDTH=\"14\"/>"
      "<FIELD attrname=\"CS_CODPAG\" fieldtype=\"string\" WIDTH=\"6\"/>"
      "<FIELD attrname=\"TX_DADOSCONTRIB\" fieldtype=\"string\" WIDTH=\"200\"/>"
      "<FIELD attrname=\"TP_MAT\" fieldtype=\"string\" WIDTH=\"1\"/></FIELDS>";

QByteArray packet(const QByteArray& params, const QByteArray& rows)
{
    return kHead + "<PARAMS" + params + "/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>\n";
}

// Refuses every write, as a full disk or a pulled drive would.
class FailingDevice : public QIODevice
{
public:
    FailingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override
    {
        setErrorString(QStringLiteral("device full"));
        return -1;
    }
};

// Opens a named pipe for writing after a while, unless cancelled first: a
// reader blocked in open() on it then gets on (with nothing to read) and the
// test ends with a failure instead of hanging.
class PipeWatchdog
{
public:
    PipeWatchdog(const QByteArray& path, int ms)
    {
        m_thread = std::thread([this, path, ms] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_cancel.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_cancelled; }))
                return;
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~PipeWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
        }
        m_cancel.notify_all();
        m_thread.join();
    }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cancel;
    bool m_cancelled = false;
};

struct Node
{
    bool exists = false;
    mode_t mode = 0;
    ino_t inode = 0;
    dev_t device = 0;
};

Node node(const QString& path, bool followLinks)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return {};
    return { true, st.st_mode, st.st_ino, st.st_rdev };
}

bool operator==(const Node& a, const Node& b)
{
    return a.exists == b.exists && a.mode == b.mode && a.inode == b.inode && a.device == b.device;
}

// A packet of `count` rows made of `row`, with `params` in PARAMS.
QByteArray packetOf(const QByteArray& params, const QByteArray& row, int count)
{
    QByteArray rows;
    rows.reserve(row.size() * count);
    for (int i = 0; i < count; ++i)
        rows += row;
    return packet(params, rows);
}

const QList<RegisterEntry> kSample = {
    entry("11222333000181", "2100",
        "AÇÃO & CIA \"LTDA\" <matriz>\r\nRua São João, 1º andar\r\nTel. (11) 5555-0000", "1"),
    entry("12345678901", "1007", "JOSÉ “ZÉ” D’ÁVILA – €100 … ™\tfim", "2"),
    entry("123456789012", "2208", "", "3"),
    // The same identifier twice is simply two entries.
    entry("11222333000181", "2003", "segunda ACME", "1"),
    entry("", "", "só texto", ""),
};
} // namespace

class TestRegisterFile : public QObject
{
    Q_OBJECT

private slots:
    void messages()
    {
        QCOMPARE(RegisterFile::mensagemDanificado,
            QString("O arquivo GPSDATA.xml está danificado. Corrija ou apague-o para correto fucionamento do "
                    "sistema."));
        QCOMPARE(RegisterFile::nomeArquivo, QString("GPSData.xml"));
        RegisterFile file(RegisterFile::fullName("/opt/gps"));
        QCOMPARE(file.fileName(), QString("/opt/gps/GPSData.xml"));
        QCOMPARE(RegisterFile::fullName("/opt/gps/"), QString("/opt/gps/GPSData.xml"));
        QCOMPARE(file.naoCriadoText(), QString("Não é possível criar o arquivo /opt/gps/GPSData.xml."));
    }

    void roundTrip()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QString error;
        QVERIFY2(RegisterFile::writeEntries(name, kSample, &error), qPrintable(error));

        const QByteArray bytes = readAll(name);
        for (const char b : bytes)
            QVERIFY2(uchar(b) < 0x80, "the file must be pure ASCII");
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));
        QVERIFY(!bytes.contains("encoding"));
        QVERIFY(!bytes.contains("CHANGE_LOG"));
        QVERIFY(!bytes.contains("RowState"));
        QVERIFY(bytes.contains("<DATAPACKET Version=\"2.0\">"));
        QVERIFY(bytes.contains("<FIELD attrname=\"ID_ESTAB\" fieldtype=\"string\" WIDTH=\"14\"/>\n"
                               "<FIELD attrname=\"CS_CODPAG\" fieldtype=\"string\" WIDTH=\"6\"/>\n"
                               "<FIELD attrname=\"TX_DADOSCONTRIB\" fieldtype=\"string\" WIDTH=\"200\"/>\n"
                               "<FIELD attrname=\"TP_MAT\" fieldtype=\"string\" WIDTH=\"1\"/>"));
        // Code values of the code page, not of Unicode.
        QVERIFY(bytes.contains("&#128;100"));
        QVERIFY(bytes.contains("&#147;Z&#201;&#148;"));
        QVERIFY(bytes.contains("&#013;&#010;Rua S&#227;o"));
        QVERIFY(bytes.contains("&#009;fim"));
        QVERIFY(bytes.contains("&amp; CIA &quot;LTDA&quot; &lt;matriz&gt;"));
        // A field without a value has no attribute.
        QVERIFY(bytes.contains("<ROW ID_ESTAB=\"123456789012\" CS_CODPAG=\"2208\" TP_MAT=\"3\"/>"));
        QVERIFY(bytes.contains("<ROW TX_DADOSCONTRIB=\"s&#243; texto\"/>"));
        QCOMPARE(bytes.count("<ROW ") + bytes.count("<ROW/>"), 5);

        QList<RegisterEntry> back;
        QCOMPARE(RegisterFile::readEntries(name, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back, kSample);
    }

    void emptyRegisterWritesTheDefinitions()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        ClientDataSet table;
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Empty);
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::Saved);
        const QByteArray bytes = readAll(name);
        QCOMPARE(bytes.count("<FIELD "), 4);
        QVERIFY(bytes.contains("<ROWDATA>"));
        QVERIFY(!bytes.contains("<ROW ") && !bytes.contains("<ROW/>"));
        QList<RegisterEntry> back;
        QString error;
        QCOMPARE(RegisterFile::readEntries(name, &back, &error), RegisterFile::LoadResult::Loaded);
        QVERIFY(back.isEmpty());
    }

    void zeroByteFileIsAnEmptyRegister()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QVERIFY(writeAll(name, QByteArray()));
        ClientDataSet table;
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Empty);
        QVERIFY(table.isEmpty());
        QVERIFY(table.edit());
        QVERIFY(table.setFieldText("ID_ESTAB", "1"));
        // Closing saves the written new entry and replaces the empty file.
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::Saved);
        QList<RegisterEntry> back;
        QString error;
        QCOMPARE(RegisterFile::readEntries(name, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().idEstab, QString("1"));
    }

    void loadMakesTheFirstRowCurrent()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QString error;
        QVERIFY(RegisterFile::writeEntries(name, kSample, &error));
        ClientDataSet table;
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Loaded);
        QCOMPARE(table.rowCount(), kSample.size());
        QCOMPARE(table.currentIndex(), 0);
        QCOMPARE(table.state(), DataSet::State::Browse);
        QCOMPARE(table.entries(), kSample);
    }

    void changeLogFromEarlierRuns()
    {
        QList<RegisterEntry> entries;
        QString error;
        QCOMPARE(RegisterFile::readEntries(dataDir() + "/changelog.xml", &entries, &error),
            RegisterFile::LoadResult::Loaded);
        const QList<RegisterEntry> expected = {
            entry("11222333000181", "2100", "ACME S/A\r\nRua Nova, 2\r\n“Loja” € 5", "3"),
            entry("12345678901", "1600", "JOSÉ DA SILVA", "2"),
            entry("98765432000198", "2003", "PÃO & CIA", "1"),
        };
        QCOMPARE(entries, expected);
    }

    void changeLogForms_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QStringList>("expected"); // id:code:text:kind per entry

        QTest::newRow("no log") << QByteArray() << QByteArray("<ROW ID_ESTAB=\"1\"/><ROW ID_ESTAB=\"2\"/>")
                                << QStringList({ "1:::", "2:::" });
        QTest::newRow("original kept, change carries only what changed")
            << QByteArray(" CHANGE_LOG=\"3 1 8\"")
            << QByteArray("<ROW RowState=\"1\" ID_ESTAB=\"1\" CS_CODPAG=\"2100\" TX_DADOSCONTRIB=\"velho\" "
                          "TP_MAT=\"1\"/><ROW ID_ESTAB=\"2\"/><ROW RowState=\"8\" TX_DADOSCONTRIB=\"novo\"/>")
            << QStringList({ "1:2100:novo:1", "2:::" });
        QTest::newRow("triple naming the older row first")
            << QByteArray(" CHANGE_LOG=\"1 3 8\"")
            << QByteArray("<ROW RowState=\"1\" ID_ESTAB=\"1\" TP_MAT=\"1\"/><ROW ID_ESTAB=\"2\"/>"
                          "<ROW RowState=\"8\" TP_MAT=\"2\"/>")
            << QStringList({ "1:::2", "2:::" });
        QTest::newRow("value changed to empty")
            << QByteArray(" CHANGE_LOG=\"2 1 8\"")
            << QByteArray("<ROW RowState=\"1\" ID_ESTAB=\"1\" TX_DADOSCONTRIB=\"x\"/>"
                          "<ROW RowState=\"8\" TX_DADOSCONTRIB=\"\"/>")
            << QStringList({ "1:::" });
        QTest::newRow("deleted row flagged in place")
            << QByteArray(" CHANGE_LOG=\"2 0 2\"")
            << QByteArray("<ROW ID_ESTAB=\"1\"/><ROW RowState=\"2\" ID_ESTAB=\"2\"/><ROW ID_ESTAB=\"3\"/>")
            << QStringList({ "1:::", "3:::" });
        QTest::newRow("deleted after a change")
            << QByteArray(" CHANGE_LOG=\"1 0 4 2 1 8 3 2 2\"")
            << QByteArray("<ROW RowState=\"4\" ID_ESTAB=\"1\"/><ROW RowState=\"8\" TX_DADOSCONTRIB=\"a\"/>"
                          "<ROW RowState=\"2\" ID_ESTAB=\"1\" TX_DADOSCONTRIB=\"a\"/><ROW ID_ESTAB=\"9\"/>")
            << QStringList({ "9:::" });
        QTest::newRow("inserted rows in table order")
            << QByteArray(" CHANGE_LOG=\"1 0 4 2 0 4 3 0 4\"")
            << QByteArray("<ROW RowState=\"4\" ID_ESTAB=\"c\"/><ROW RowState=\"4\" ID_ESTAB=\"a\"/>"
                          "<ROW RowState=\"4\" ID_ESTAB=\"b\"/>")
            << QStringList({ "c:::", "a:::", "b:::" });
        QTest::newRow("detail-updates state and extra params")
            << QByteArray(" CHANGE_LOG=\"1 1 64\" DEFAULT_ORDER=\"1\" LCID=\"1046\"")
            << QByteArray("<ROW RowState=\"64\" ID_ESTAB=\"1\"/>") << QStringList({ "1:::" });
        QTest::newRow("field names in another case, an extra field, attributes in any order")
            << QByteArray() << QByteArray("<ROW TP_MAT=\"1\" EXTRA=\"z\" ID_ESTAB=\"7\"/>")
            << QStringList({ "7:::1" });
    }
    void changeLogForms()
    {
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, rows);
        QFETCH(QStringList, expected);
        QByteArray data = packet(params, rows);
        if (QByteArray(QTest::currentDataTag()).startsWith("field names")) {
            data.replace("attrname=\"TP_MAT\"", "attrname=\"tp_mat\"");
            data.replace("TP_MAT=\"1\"", "tp_mat=\"1\"");
            data.replace("</FIELDS>", "<FIELD attrname=\"EXTRA\" fieldtype=\"i4\"/></FIELDS>");
        }
        DataPacketReader reader;
        QVERIFY2(reader.read(data), qPrintable(reader.errorString()));
        QStringList got;
        for (const RegisterEntry& e : reader.entries())
            got << QStringList({ e.idEstab, e.csCodPag, e.txDadosContrib, e.tpMat }).join(':');
        QCOMPARE(got, expected);
    }

    // A value the register cannot keep only matters in the version that stands.
    void onlyTheStandingVersionMustBeKeepable_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("text"); // empty: refused

        QTest::newRow("replaced by a change") << QByteArray(" CHANGE_LOG=\"2 1 8\"")
                                              << QByteArray("<ROW RowState=\"1\" TX_DADOSCONTRIB=\"&#129;\"/>"
                                                            "<ROW RowState=\"8\" TX_DADOSCONTRIB=\"ok\"/>")
                                              << QString("ok");
        QTest::newRow("brought in by a change")
            << QByteArray(" CHANGE_LOG=\"2 1 8\"")
            << QByteArray("<ROW RowState=\"1\" TX_DADOSCONTRIB=\"ok\"/>"
                          "<ROW RowState=\"8\" TX_DADOSCONTRIB=\"&#129;\"/>")
            << QString();
        QTest::newRow("kept by a change to another field")
            << QByteArray(" CHANGE_LOG=\"2 1 8\"")
            << QByteArray(
                   "<ROW RowState=\"1\" TX_DADOSCONTRIB=\"&#129;\"/><ROW RowState=\"8\" TP_MAT=\"1\"/>")
            << QString();
        QTest::newRow("in a deleted row") << QByteArray(" CHANGE_LOG=\"1 0 2\"")
                                          << QByteArray("<ROW RowState=\"2\" TX_DADOSCONTRIB=\"&#129;\"/>"
                                                        "<ROW TX_DADOSCONTRIB=\"ok\"/>")
                                          << QString("ok");
        QTest::newRow("beyond the field's size")
            << QByteArray() << "<ROW TX_DADOSCONTRIB=\"" + QByteArray(200, 'x') + "&#129;\"/>"
            << QString(200, 'x');
    }
    void onlyTheStandingVersionMustBeKeepable()
    {
        QFETCH(QByteArray, params);
        QFETCH(QByteArray, rows);
        QFETCH(QString, text);
        DataPacketReader reader;
        const bool read = reader.read(packet(params, rows));
        if (text.isEmpty()) {
            QVERIFY(!read);
            QVERIFY2(reader.errorString().contains("cannot keep"), qPrintable(reader.errorString()));
            return;
        }
        QVERIFY2(read, qPrintable(reader.errorString()));
        QCOMPARE(reader.entries().size(), 1);
        QCOMPARE(reader.entries().first().txDadosContrib, text);
    }

    // The program writes plain ASCII; how the file's first line is spelt must
    // not change what its references mean.
    void declarationDecidesWhatReferencesMean_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QString>("text"); // empty: refused

        const QString euro = QString("a€b “c”");
        QTest::newRow("as the program writes it")
            << QByteArray("<?xml version=\"1.0\" standalone=\"yes\"?>") << euro;
        QTest::newRow("none") << QByteArray() << euro;
        QTest::newRow("code page named")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>") << euro;
        QTest::newRow("Latin-1 named") << QByteArray("<?xml version=\"1.0\" encoding='ISO-8859-1'?>") << euro;
        // In UTF-8 a reference is a Unicode number: 128 is a control character.
        QTest::newRow("UTF-8 named") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << QString();
        QTest::newRow("a NUL byte") << QByteArray("<?xml version=\"1.0\"?>\n") + QByteArray(1, '\0')
                                    << QString();
    }
    void declarationDecidesWhatReferencesMean()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QString, text);
        QByteArray data = packet(QByteArray(), "<ROW TX_DADOSCONTRIB=\"a&#128;b &#147;c&#148;\"/>");
        data.replace("<?xml version=\"1.0\" standalone=\"yes\"?>", declaration);
        DataPacketReader reader;
        const bool read = reader.read(data);
        if (text.isEmpty()) {
            QVERIFY(!read);
            return;
        }
        QVERIFY2(read, qPrintable(reader.errorString()));
        QCOMPARE(reader.entries().first().txDadosContrib, text);
    }

    void eightBitAndUtf8Text()
    {
        QList<RegisterEntry> entries;
        QString error;
        QCOMPARE(RegisterFile::readEntries(dataDir() + "/legacy-8bit.xml", &entries, &error),
            RegisterFile::LoadResult::Loaded);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().txDadosContrib, QString("AÇÃO € “Loja”\r\nSão Paulo"));

        // A packet in the engine's UTF-8 form: references are Unicode there.
        QByteArray utf8 = packet(QByteArray(),
            QString("<ROW ID_ESTAB=\"1\" TX_DADOSCONTRIB=\"São € &#8220;x&#8221; "
                    "&#233;\"/>")
                .toUtf8());
        utf8.replace("standalone", "encoding=\"UTF-8\" standalone");
        DataPacketReader reader;
        QVERIFY2(reader.read(utf8), qPrintable(reader.errorString()));
        QCOMPARE(reader.entries().first().txDadosContrib, QString("São € “x” é"));

        // Mended in an editor that saves UTF-8 without saying so: the typed
        // text stays readable, and the references are still code values.
        const QByteArray mended = packet(
            QByteArray(), QString("<ROW ID_ESTAB=\"1\" TX_DADOSCONTRIB=\"João &#128; &#147;\"/>").toUtf8());
        QVERIFY2(reader.read(mended), qPrintable(reader.errorString()));
        QCOMPARE(reader.entries().first().txDadosContrib, QString("João € “"));
    }

    // The parser gets a large packet in pieces of a few dozen kilobytes,
    // each turned into UTF-8 on the way: no reference, code page byte or
    // UTF-8 sequence may suffer where one piece ends and the next begins,
    // wherever the boundaries fall (the padding moves them byte by byte),
    // and a declared encoding must not make the parser read the pieces as
    // anything but UTF-8.
    void largePacketReadInPieces_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        const QByteArray plain = "<?xml version=\"1.0\" standalone=\"yes\"?>";
        // Every kind of character of a register: a reference the reader
        // resolves itself, one the parser resolves, a line break, letters.
        QTest::newRow("references") << plain << QByteArray("&#199;&#128;a&#13;&#10;&quot;&#8364;")
                                    << QString("Ç€a\r\n\"€");
        QTest::newRow("code page bytes") << plain
                                         << QByteArray("\xC7\x80"
                                                       "a&#199;\x93\xE3")
                                         << QString("Ç€aÇ“ã");
        QTest::newRow("code page declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>")
            << QByteArray("\xC7\x80"
                          "a&#199;\x93\xE3")
            << QString("Ç€aÇ“ã");
        QTest::newRow("UTF-8 declared") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                                        << QString("Ç€a&#199;“ã").toUtf8() << QString("Ç€aÇ“ã");
    }

    void largePacketReadInPieces()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        // Values as long as the field holds, many times over.
        QByteArray repeated;
        QString expected;
        while (expected.size() + text.size() <= 200) {
            repeated += value;
            expected += text;
        }
        for (int padding = 0; padding < 8; ++padding) {
            QByteArray rows;
            for (int i = 0; i < 1500; ++i) {
                rows += "<ROW ID_ESTAB=\"" + QByteArray::number(i) + "\" TX_DADOSCONTRIB=\"" + repeated
                    + "\"/>" + QByteArray(padding, ' ');
            }
            QByteArray data = packet(QByteArray(), rows);
            data.replace("<?xml version=\"1.0\" standalone=\"yes\"?>", declaration);
            DataPacketReader reader;
            QVERIFY2(reader.read(data), qPrintable(reader.errorString()));
            const QList<RegisterEntry> entries = reader.entries();
            QCOMPARE(entries.size(), 1500);
            for (int i = 0; i < entries.size(); ++i) {
                QCOMPARE(entries.at(i).idEstab, QString::number(i));
                QCOMPARE(entries.at(i).txDadosContrib, expected);
            }
        }
    }

    // A file at the size bound whose texts are 1,300 characters of the code
    // page in its own bytes: each is cut to the field's 200, every character
    // as it was written. (Its peak memory is a benchmark figure.)
    void eightBitRegisterAtTheSizeBound()
    {
        // Accented capitals and the euro sign, as the code page writes them.
        QByteArray text(1300, Qt::Uninitialized);
        QString expected;
        for (int i = 0; i < text.size(); ++i) {
            const uchar code = i % 33 == 32 ? 0x80 : uchar(0xC0 + i % 33);
            text[i] = char(code);
            if (i < 200)
                expected += code == 0x80 ? QChar(0x20AC) : QChar(code);
        }
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        const qint64 size = 135000000;
        QVERIFY(size <= RegisterLimits::maxFileSize());
        int rows = 0;
        {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray tail = "</ROWDATA></DATAPACKET>";
            QVERIFY(file.write(kHead + "<PARAMS/></METADATA><ROWDATA>") > 0);
            for (;; ++rows) {
                const QByteArray row = "<ROW ID_ESTAB=\"" + QByteArray::number(rows)
                    + "\" CS_CODPAG=\"2100\" TX_DADOSCONTRIB=\"" + text + "\" TP_MAT=\"1\"/>";
                if (file.pos() + row.size() + tail.size() > size)
                    break;
                QCOMPARE(file.write(row), row.size());
            }
            QCOMPARE(file.write(tail), tail.size());
        }
        QVERIFY(QFileInfo(name).size() > size - 2000);
        QVERIFY(rows <= RegisterLimits::kMaxEntries);

        QList<RegisterEntry> entries;
        QString error;
        QCOMPARE(RegisterFile::readEntries(name, &entries, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(entries.size(), rows);
        for (int i = 0; i < rows; ++i) {
            QCOMPARE(entries.at(i).idEstab, QString::number(i));
            QCOMPARE(entries.at(i).txDadosContrib, expected);
        }
    }

    void valuesAreCutOnRead()
    {
        const QByteArray rows
            = "<ROW ID_ESTAB=\"12345678901234567890\" CS_CODPAG=\"2100 EMPRESAS EM GERAL - CNPJ\" "
              "TX_DADOSCONTRIB=\""
            + QByteArray(250, 'x') + "\" TP_MAT=\"12\"/>";
        DataPacketReader reader;
        QVERIFY(reader.read(packet(QByteArray(), rows)));
        const RegisterEntry e = reader.entries().first();
        QCOMPARE(e.idEstab, QString("12345678901234"));
        QCOMPARE(e.csCodPag, QString("2100"));
        QCOMPARE(e.txDadosContrib, QString(200, 'x'));
        QCOMPARE(e.tpMat, QString("1"));
    }

    void damagedFileIsRefusedAndKept_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        const QList<QPair<QString, QString>> cases = {
            { "bad-rowstate", "invalid RowState" },
            { "binary", "Start tag expected" },
            { "change-without-original", "without the version it replaces" },
            { "changelog-not-numbers", "change log holds x" },
            { "changelog-not-triples", "not made of triples" },
            { "changelog-row-out-of-range", "names row 5 of 1" },
            { "changelog-two-successors", "replaced twice" },
            { "char-outside-code-page", "cannot keep" },
            { "control-char-reference", "Invalid character reference" },
            { "duplicate-attribute", "redefined" },
            { "entity-bomb", "document type declarations" },
            { "external-entity", "document type declarations" },
            { "field-defined-twice", "defined twice" },
            { "field-not-text", "of type i4, not text" },
            { "invalid-utf8", "invalid UTF-8" },
            { "missing-field", "TP_MAT is missing" },
            { "no-metadata", "unexpected element ROWDATA" },
            { "no-rowdata", "no ROWDATA" },
            { "not-xml", "Start tag expected" },
            { "only-blanks", "Premature end of document" },
            { "parameter-entity-bomb", "document type declarations" },
            { "row-with-nested-rows", "ROW with content" },
            { "second-fields", "second FIELDS" },
            { "text-after-packet", "Extra content" },
            { "text-in-rowdata", "unexpected text" },
            { "truncated", "Premature end of document" },
            { "two-packets", "Extra content" },
            { "undeclared-entity", "not declared" },
            { "undefined-code-value", "cannot keep" },
            { "unknown-encoding", "unknown encoding" },
            { "unknown-row-element", "unexpected element LINHA" },
            { "unknown-rowstate", "invalid RowState" },
            { "utf16", "UTF-16" },
            { "wrong-root", "not DATAPACKET" },
        };
        const QDir dir(dataDir() + "/damaged");
        // Every fixture in the folder is listed here with why it is refused.
        QStringList listed;
        for (const auto& c : cases)
            listed << c.first + ".xml";
        QCOMPARE(dir.entryList({ "*.xml" }, QDir::Files, QDir::Name), listed);
        for (const auto& c : cases)
            QTest::newRow(qPrintable(c.first)) << dir.filePath(c.first + ".xml") << c.second;
    }
    void damagedFileIsRefusedAndKept()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        const QByteArray original = readAll(fixture);
        QVERIFY(!original.isEmpty());
        QVERIFY(writeAll(name, original));

        ClientDataSet table;
        RegisterEntry kept;
        kept.idEstab = "kept";
        QVERIFY(table.setEntries({ kept }));
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Damaged);
        QVERIFY2(file.errorString().contains(reason), qPrintable(file.errorString()));
        QCOMPARE(table.entries(), QList<RegisterEntry>({ kept }));

        // Closing the window afterwards writes nothing over it.
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::KeptDamaged);
        QCOMPARE(readAll(name), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "GPSData.xml" }));
    }

    void unreadableEntryIsDamaged()
    {
        // A folder in the file's place cannot be read as a file.
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QVERIFY(QDir().mkdir(name));
        ClientDataSet table;
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Damaged);
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::KeptDamaged);
        QVERIFY(QFileInfo(name).isDir());
    }

    // Anything but a regular file in the register's place, after following
    // links: refused as damaged without being read (opening a named pipe
    // blocks until someone writes to it, and the window never shows), and
    // never replaced: through a link to a device a save would replace the
    // device node itself.
    void specialFileIsDamagedAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("link to a named pipe") << "link-fifo";
        QTest::newRow("link to a device") << "link-device";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to nothing") << "dangling";
    }

    void specialFileIsDamagedAndKept()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        const QByteArray nameBytes = QFile::encodeName(name);
        const QString other = dir.filePath("other");
        const QByteArray otherBytes = QFile::encodeName(other);
        if (kind == "fifo") {
            QVERIFY(::mkfifo(nameBytes.constData(), 0644) == 0);
        } else if (kind == "link-fifo") {
            QVERIFY(::mkfifo(otherBytes.constData(), 0644) == 0);
            QVERIFY(QFile::link(other, name));
        } else if (kind == "link-device") {
            // A null device of the test's own: the system's is not put at risk.
            if (::mknod(otherBytes.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("cannot make a device node here (not root, or a nodev file system)");
            QVERIFY(QFile::link(other, name));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(name));
        } else {
            QVERIFY(QFile::link(other, name));
        }
        const Node entryBefore = node(name, false);
        const Node targetBefore = node(name, true);

        ClientDataSet table;
        RegisterFile file(name);
        {
            const PipeWatchdog watchdog(kind.contains("fifo") ? nameBytes : QByteArray("/nonexistent"), 5000);
            QCOMPARE(file.load(&table), RegisterFile::LoadResult::Damaged);
        }
        QVERIFY(!file.errorString().isEmpty());
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::KeptDamaged);
        QString error;
        QVERIFY(!RegisterFile::writeEntries(name, kSample, &error));
        QCOMPARE(node(name, false), entryBefore);
        QCOMPARE(node(name, true), targetBefore);
    }

    // Replacing the file keeps its owner, group and permissions: after a
    // run as root in a user's folder the file is still the user's. Through a
    // link, the link stays and its target keeps them.
    void replacingKeepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("file") << false;
        QTest::newRow("through a link") << true;
    }

    void replacingKeepsOwnerGroupAndMode()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        const QString target = throughLink ? dir.filePath("real.xml") : name;
        QString error;
        QVERIFY(RegisterFile::writeEntries(target, kSample, &error));
        if (throughLink)
            QVERIFY(QFile::link(target, name));
        const QByteArray targetBytes = QFile::encodeName(target);
        QVERIFY(::chmod(targetBytes.constData(), 0604) == 0);
        // Someone else's file, as a user's is to root.
        const bool root = ::geteuid() == 0;
        if (root)
            QVERIFY(::chown(targetBytes.constData(), 4321, 4322) == 0);

        ClientDataSet table;
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Loaded);
        QVERIFY(table.edit());
        QVERIFY(table.setFieldText("TX_DADOSCONTRIB", "alterado"));
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::Saved);

        struct stat st;
        QVERIFY(::stat(targetBytes.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0604));
        if (root) {
            QCOMPARE(st.st_uid, uid_t(4321));
            QCOMPARE(st.st_gid, gid_t(4322));
        }
        QCOMPARE(QFileInfo(name).isSymLink(), throughLink);
        QList<RegisterEntry> back;
        QCOMPARE(RegisterFile::readEntries(name, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back.first().txDadosContrib, QString("alterado"));
        if (!root)
            QSKIP("owner and group checked only as root");
    }

    // The largest register the program may hold, every character of every
    // field written as the longest reference, is written and read back
    // whole. One entry more is refused before anything is written.
    void registerAtTheBound()
    {
        // Each character becomes a six-byte reference: &quot; &#233; &#128;.
        const RegisterEntry longest = entry(QString(14, QChar('"')), QString(4, QChar(0xE9)),
            QString(100, QChar(0x20AC)) + QString(100, QChar(0xE3)), QString(1, QChar('"')));
        QList<RegisterEntry> full(RegisterLimits::kMaxEntries, longest);
        full.last().txDadosContrib = QString(200, QChar(0xC7));

        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QString error;
        QVERIFY2(RegisterFile::writeEntries(name, full, &error), qPrintable(error));
        QCOMPARE(QFileInfo(name).size(), DataPacketWriter::maxPacketSize(RegisterLimits::kMaxEntries));
        QCOMPARE(QFileInfo(name).size(), RegisterLimits::maxFileSize());

        QList<RegisterEntry> back;
        QCOMPARE(RegisterFile::readEntries(name, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back.size(), full.size());
        QVERIFY(back == full);
        back.clear();

        const Node before = node(name, false);
        const QDateTime written = QFileInfo(name).lastModified();
        full.append(longest);
        QVERIFY(!RegisterFile::writeEntries(name, full, &error));
        QVERIFY2(error.contains("more than the register may hold"), qPrintable(error));
        QCOMPARE(node(name, false), before);
        QCOMPARE(QFileInfo(name).lastModified(), written);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "GPSData.xml" }));
    }

    // Crafted files just past the reader's bounds, each small enough for the
    // size limit, are refused before the parser spends seconds and
    // gigabytes on them; the same files at the bound load.
    void readerBounds_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const int entries = RegisterLimits::kMaxEntries;
        const int rows = RegisterLimits::kMaxRows;
        const int numbers = RegisterLimits::kMaxChangeLogNumbers;
        const QByteArray row = "<ROW ID_ESTAB=\"1\"/>";
        QTest::newRow("entries at the bound") << packetOf("", row, entries) << QString();
        QTest::newRow("one entry more") << packetOf("", row, entries + 1) << "more entries";
        // Half the rows are older versions of the other half.
        QByteArray log;
        for (int i = 1; i <= rows / 2; ++i)
            log += QByteArray::number(rows / 2 + i) + ' ' + QByteArray::number(i) + " 8 ";
        QTest::newRow("rows at the bound") << packetOf(" CHANGE_LOG=\"" + log + "\"", row, rows) << QString();
        QTest::newRow("one row more")
            << packetOf(" CHANGE_LOG=\"" + log + "\"", row, rows + 1) << "more rows";
        QTest::newRow("twice as many empty rows")
            << packetOf("", "<ROW/>", 2 * rows + 1000) << "more elements";
        QByteArray longLog;
        for (int i = 0; i < numbers / 3; ++i)
            longLog += "0 0 1 ";
        QTest::newRow("change log at the bound")
            << packet(" CHANGE_LOG=\"" + longLog + "\"", row) << QString();
        QTest::newRow("change log one triple longer")
            << packet(" CHANGE_LOG=\"" + longLog + "0 0 1\"", row) << "change log longer";
        QTest::newRow("an attribute longer than a change log can be") << packet(
            "", "<ROW TX_DADOSCONTRIB=\"" + QByteArray(RegisterLimits::kMaxAttributeBytes + 1, 'x') + "\"/>")
                                                                      << "attribute longer";
    }

    void readerBounds()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        QVERIFY(data.size() < RegisterLimits::maxFileSize());
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QVERIFY(writeAll(name, data));
        data.clear();
        QList<RegisterEntry> entries;
        QString error;
        const RegisterFile::LoadResult result = RegisterFile::readEntries(name, &entries, &error);
        if (reason.isEmpty()) {
            QVERIFY2(result == RegisterFile::LoadResult::Loaded, qPrintable(error));
            QVERIFY(entries.size() <= RegisterLimits::kMaxEntries);
        } else {
            QCOMPARE(result, RegisterFile::LoadResult::Damaged);
            QVERIFY2(error.contains(reason), qPrintable(error));
        }
    }

    void writerReportsAFailingDevice()
    {
        FailingDevice device;
        DataPacketWriter writer;
        QVERIFY(!writer.write(&device, kSample));
        QCOMPARE(writer.errorString(), QString("device full"));
    }

    void writerRefusesTextOutsideTheCodePage()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        DataPacketWriter writer;
        QVERIFY(!writer.write(&buffer, { entry("1", "", "Ωmega", "") }));
        QVERIFY(writer.errorString().contains("03a9"));
        QVERIFY(buffer.data().isEmpty());
    }

    void folderThatCannotHoldTheFile()
    {
        // The folder is a regular file: nothing can be created in it.
        QTemporaryDir dir;
        const QString notAFolder = dir.filePath("program");
        QVERIFY(writeAll(notAFolder, "x"));
        const QString name = RegisterFile::fullName(notAFolder);

        ClientDataSet table;
        RegisterFile file(name);
        QCOMPARE(file.load(&table), RegisterFile::LoadResult::Empty);
        QVERIFY(table.setEntries(kSample));
        QVERIFY(table.edit());
        QVERIFY(table.setFieldText("TX_DADOSCONTRIB", "alterado"));
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::NotCreated);
        QCOMPARE(file.naoCriadoText(), QString("Não é possível criar o arquivo %1.").arg(name));
        // The register stays in memory, the written change saved into it.
        QCOMPARE(table.rowCount(), kSample.size());
        QCOMPARE(table.entries().first().txDadosContrib, QString("alterado"));
        QCOMPARE(readAll(notAFolder), QByteArray("x"));

        // A later exit tries again.
        QVERIFY(QFile::remove(notAFolder));
        QVERIFY(QDir().mkdir(notAFolder));
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::Saved);
        QList<RegisterEntry> back;
        QString error;
        QCOMPARE(RegisterFile::readEntries(name, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back, table.entries());
    }

    void writeThatFailsHalfwayKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("GPSData.xml");
        QString error;
        QVERIFY(RegisterFile::writeEntries(name, kSample, &error));
        const QByteArray before = readAll(name);

        // A register larger than the process may write: the disk "fills up"
        // in the middle of the new file.
        QList<RegisterEntry> big;
        for (int i = 0; i < 2000; ++i)
            big << entry(QString::number(i), "2100", QString(150, 'x'), "1");
        struct rlimit old;
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        struct rlimit small = old;
        small.rlim_cur = 64 * 1024;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const bool written = RegisterFile::writeEntries(name, big, &error);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!written);
        QCOMPARE(readAll(name), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({ "GPSData.xml" }));
    }
};

QTEST_GUILESS_MAIN(TestRegisterFile)
#include "tst_registerfile.moc"
