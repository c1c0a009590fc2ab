// The CSV files spreadsheet programs in Brazil save, read one record at a
// time, also when the file arrives a few bytes at a time.
#include "cli/CsvReader.h"

#include <QBuffer>

#include <QtTest>
#include <algorithm>
#include <cstring>

namespace {

using Records = QList<QPair<int, QStringList>>;

// A device that hands out at most `step` bytes per read, so that every
// quote, line break and byte-order mark falls across a boundary somewhere.
class Trickle : public QIODevice
{
public:
    Trickle(const QByteArray& data, qint64 step)
        : m_data(data)
        , m_step(step)
    {
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min({ maxSize, m_step, qint64(m_data.size()) - m_pos });
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_pos >= m_data.size(); }

private:
    QByteArray m_data;
    qint64 m_step;
    qint64 m_pos = 0;
};

// The records, and the lines of those read as Windows-1252.
Records readAll(QIODevice* device, QString* error = nullptr, QList<int>* windows1252 = nullptr)
{
    CsvReader reader(device);
    Records records;
    CsvReader::Record r;
    while (reader.next(&r)) {
        records.append({ r.line, r.fields });
        if (windows1252 && r.windows1252)
            windows1252->append(r.line);
    }
    if (error)
        *error = reader.errorString();
    return records;
}

} // namespace

class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Records>("expected");
        QTest::addColumn<QList<int>>("windows1252");
        QTest::newRow("LF") << QByteArray("a;b\n1;2\n")
                            << Records { { 1, { "a", "b" } }, { 2, { "1", "2" } } } << QList<int> {};
        QTest::newRow("CR LF, no last line break")
            << QByteArray("a;b\r\n1;2") << Records { { 1, { "a", "b" } }, { 2, { "1", "2" } } }
            << QList<int> {};
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBFid;nome\r\n1;Jo\xC3\xA3o\r\n")
            << Records { { 1, { "id", "nome" } }, { 2, { "1", "João" } } } << QList<int> {};
        QTest::newRow("Windows-1252")
            << QByteArray("id;nome\r\n1;Jo\xE3o \x96 S\xE3o Paulo\r\n")
            << Records { { 1, { "id", "nome" } }, { 2, { "1", "João – São Paulo" } } } << QList<int> { 2 };
        // A file put together from both kinds: a UTF-8 line after a
        // Windows-1252 one is still UTF-8, and the other way round; a
        // record that is not all valid UTF-8 is Windows-1252 throughout.
        QTest::newRow("each record in its own encoding")
            << QByteArray("id;nome\n1;Ana\n2;JOS\xC9 DA SILVA\n3;A\xC3\x87\xC3\x83O LTDA\n4;S\xC3O PAULO\n"
                          "5;\"Jos\xC3\xA9\n\xC1gua\"\n")
            << Records { { 1, { "id", "nome" } }, { 2, { "1", "Ana" } }, { 3, { "2", "JOSÉ DA SILVA" } },
                   { 4, { "3", "AÇÃO LTDA" } }, { 5, { "4", "SÃO PAULO" } },
                   // One record, one encoding: the whole of it.
                   { 6, { "5", "JosÃ©\nÁgua" } } }
            << QList<int> { 3, 5, 6 };
        QTest::newRow("UTF-8 without a mark")
            << QByteArray("id;nome\n1;Jos\xC3\xA9\n")
            << Records { { 1, { "id", "nome" } }, { 2, { "1", "José" } } } << QList<int> {};
        QTest::newRow("quoted separator and quotes")
            << QByteArray("a;b\n\"x;y\";\"diz \"\"oi\"\"\"\n")
            << Records { { 1, { "a", "b" } }, { 2, { "x;y", "diz \"oi\"" } } } << QList<int> {};
        QTest::newRow("quoted line breaks keep the line count")
            << QByteArray("a;b\r\n\"EMPRESA\r\nRUA 1\r\nFONE\";2\r\n3;4\r\n")
            << Records { { 1, { "a", "b" } }, { 2, { "EMPRESA\r\nRUA 1\r\nFONE", "2" } },
                   { 5, { "3", "4" } } }
            << QList<int> {};
        QTest::newRow("empty fields and lines") << QByteArray("a;b;c\n;;\n\n1;;3;\n")
                                                << Records { { 1, { "a", "b", "c" } }, { 2, { "", "", "" } },
                                                       { 3, { "" } }, { 4, { "1", "", "3", "" } } }
                                                << QList<int> {};
        QTest::newRow("empty quoted field")
            << QByteArray("\"\";x\n") << Records { { 1, { "", "x" } } } << QList<int> {};
        QTest::newRow("quote inside a field is a quote")
            << QByteArray("5\" disk;x\n") << Records { { 1, { "5\" disk", "x" } } } << QList<int> {};
        QTest::newRow("empty file") << QByteArray() << Records {} << QList<int> {};
    }
    void records()
    {
        QFETCH(QByteArray, file);
        QFETCH(Records, expected);
        QFETCH(QList<int>, windows1252);
        for (const qint64 step : { qint64(1), qint64(2), qint64(3), qint64(1 << 20) }) {
            Trickle device(file, step);
            QString error;
            QList<int> cp1252;
            QCOMPARE(readAll(&device, &error, &cp1252), expected);
            QCOMPARE(error, QString());
            QCOMPARE(cp1252, windows1252);
        }
    }

    void stops_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("error");
        QTest::newRow("quote never closed")
            << QByteArray("a;b\n1;\"open\n2;3\n") << 1 << "linha 2: aspas sem fechamento";
        QByteArray longo = "a;b\n1;\"";
        longo += QByteArray(CsvReader::kMaxRecordBytes, 'x');
        longo += "\"\n";
        QTest::newRow("record too long")
            << longo << 1 << "linha 2: registro longo demais (aspas sem fechamento?)";
    }
    void stops()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, records);
        QFETCH(QString, error);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QString found;
        QCOMPARE(readAll(&buffer, &found).size(), records);
        QCOMPARE(found, error);
    }

    // Only one record is held at a time: a large file goes through a
    // buffer that stays small.
    void manyRecords()
    {
        QByteArray file = "id;valor\r\n";
        for (int i = 0; i < 20000; ++i)
            file += QByteArray::number(i) + ";\"" + QByteArray::number(i * 3) + ",00\"\r\n";
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        CsvReader reader(&buffer);
        CsvReader::Record r;
        QVERIFY(reader.next(&r));
        int n = 0;
        while (reader.next(&r)) {
            QCOMPARE(r.line, n + 2);
            QCOMPARE(r.fields.at(1), QStringLiteral("%1,00").arg(n * 3));
            ++n;
        }
        QCOMPARE(n, 20000);
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
