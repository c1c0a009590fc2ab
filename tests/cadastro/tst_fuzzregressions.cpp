#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFields.h"
#include "cadastro/RegisterFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Inputs that once broke the register reader, kept in tests/data/fuzz. Each
// must end as an empty, loaded or damaged register, and the load around it must
// keep its promises for that outcome. The sanitizer build catches memory faults
// on the way.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void folderHoldsInputs();
    void replay_data();
    void replay();
};

namespace {
QDir inputFolder()
{
    return QDir(QStringLiteral(GPS_TEST_DATA "/fuzz"));
}

QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const RegisterEntry kBefore { QStringLiteral("04252011000110"), QStringLiteral("2100"),
    QStringLiteral("ANTES"), QStringLiteral("1") };
} // namespace

void TestFuzzRegressions::folderHoldsInputs()
{
    QVERIFY(!inputFolder().entryList(QDir::Files).isEmpty());
}

void TestFuzzRegressions::replay_data()
{
    QTest::addColumn<QString>("fileName");
    const QFileInfoList files = inputFolder().entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files)
        QTest::newRow(qPrintable(info.fileName())) << info.absoluteFilePath();
}

void TestFuzzRegressions::replay()
{
    QFETCH(QString, fileName);
    // A copy: a load that went wrong must not be able to touch the input.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = RegisterFile::fullName(dir.path());
    QVERIFY(QFile::copy(fileName, copy));
    const QByteArray original = readAll(copy);

    QList<RegisterEntry> entries;
    QString error;
    const RegisterFile::LoadResult result = RegisterFile::readEntries(copy, &entries, &error);

    ClientDataSet table;
    QVERIFY(table.setEntries({ kBefore }));
    RegisterFile file(copy);
    QCOMPARE(file.load(&table), result);

    switch (result) {
    case RegisterFile::LoadResult::Empty:
        QVERIFY(entries.isEmpty());
        QVERIFY(original.isEmpty());
        break;
    case RegisterFile::LoadResult::Damaged:
        QVERIFY(entries.isEmpty());
        QVERIFY(!error.isEmpty());
        // The table and the file stay as they were, also through the exit.
        QCOMPARE(table.entries(), QList<RegisterEntry> { kBefore });
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::KeptDamaged);
        QCOMPARE(readAll(copy), original);
        break;
    case RegisterFile::LoadResult::Loaded: {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const RegisterEntry& entry : entries) {
            for (const FieldDef& def : RegisterFields::stored()) {
                QVERIFY(entry.value(def.name).size() <= def.size);
                QVERIFY(ClientDataSet::acceptsText(entry.value(def.name)));
            }
        }
        QCOMPARE(table.entries(), entries);
        // What was read is written at exit and read back the same.
        QCOMPARE(file.save(&table), RegisterFile::SaveResult::Saved);
        QList<RegisterEntry> again;
        QCOMPARE(RegisterFile::readEntries(copy, &again, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(again, entries);
        break;
    }
    }
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
