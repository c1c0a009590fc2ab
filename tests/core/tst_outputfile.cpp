// A file written where the user said: a file to keep is recognised under
// any name, and a name taken by something else between the start and the
// end of the writing is still refused.
#include "core/OutputFile.h"
#include "support/FileContents.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool writeThrough(OutputFile& file, const QByteArray& data)
{
    return file.open() && file.device()->write(data) == data.size() && file.commit();
}

} // namespace

Q_DECLARE_METATYPE(OutputFile::Problem)

class TestOutputFile : public QObject
{
    Q_OBJECT

private slots:
    // The register (or the batch's input) reached by another way than its
    // own name is still the register; a copy of it is not.
    void keptUnderAnyName_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("refused");
        QTest::newRow("its own name") << "same" << true;
        QTest::newRow("another spelling") << "spelling" << true;
        QTest::newRow("a hard link to it") << "hard link" << true;
        QTest::newRow("through a link to its folder") << "folder link" << true;
        QTest::newRow("the file a kept link leads to") << "kept is a link" << true;
        QTest::newRow("not there yet, by another spelling") << "absent" << true;
        QTest::newRow("a copy of it") << "copy" << false;
        QTest::newRow("its name in another folder") << "other folder" << false;
    }
    void keptUnderAnyName()
    {
        QFETCH(QString, how);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QByteArray register_ = "the register";
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("program")));
        QString kept = dir.filePath(QStringLiteral("program/GPSData.xml"));
        if (how != "absent")
            QVERIFY(writeFileContents(kept, register_));
        QString target = kept;
        if (how == "spelling" || how == "absent") {
            target = dir.filePath(QStringLiteral("program/./../program//GPSData.xml"));
        } else if (how == "hard link") {
            target = dir.filePath(QStringLiteral("other.xml"));
            QVERIFY(::link(QFile::encodeName(kept).constData(), QFile::encodeName(target).constData()) == 0);
        } else if (how == "folder link") {
            QVERIFY(
                QFile::link(dir.filePath(QStringLiteral("program")), dir.filePath(QStringLiteral("alias"))));
            target = dir.filePath(QStringLiteral("alias/GPSData.xml"));
        } else if (how == "kept is a link") {
            const QString link = dir.filePath(QStringLiteral("link.xml"));
            QVERIFY(QFile::link(kept, link));
            kept = link;
        } else if (how == "copy") {
            target = dir.filePath(QStringLiteral("copy.xml"));
            QVERIFY(writeFileContents(target, register_));
        } else if (how == "other folder") {
            target = dir.filePath(QStringLiteral("GPSData.xml"));
        }

        OutputFile file(target);
        file.setKept({ dir.filePath(QStringLiteral("input.csv")), kept });
        QCOMPARE(writeThrough(file, "%PDF-"), !refused);
        if (refused) {
            QCOMPARE(file.problem(), OutputFile::Problem::Kept);
            QCOMPARE(file.keptIndex(), 1);
            QCOMPARE(QFile::exists(kept), how != "absent");
            if (how != "absent")
                QCOMPARE(fileContents(kept), register_);
        } else {
            QCOMPARE(file.problem(), OutputFile::Problem::None);
            QCOMPARE(fileContents(target), QByteArray("%PDF-"));
            QCOMPARE(fileContents(kept), register_);
        }
        QCOMPARE(entries(dir.filePath(QStringLiteral("program"))),
            how == "absent" ? QStringList() : QStringList { QStringLiteral("GPSData.xml") });
    }

    // What stands at the name is looked at again when the file is put in
    // place: a link, a pipe or a folder that took the name meanwhile is left
    // as it is, and the new file goes.
    void nameTakenWhileWriting_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<OutputFile::Problem>("problem");
        QTest::newRow("link") << "link" << OutputFile::Problem::Link;
        QTest::newRow("named pipe") << "pipe" << OutputFile::Problem::Pipe;
        QTest::newRow("folder") << "folder" << OutputFile::Problem::Folder;
    }
    void nameTakenWhileWriting()
    {
        QFETCH(QString, kind);
        QFETCH(OutputFile::Problem, problem);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("guia.pdf"));
        const QByteArray path = QFile::encodeName(name);
        const QString precious = dir.filePath(QStringLiteral("precious.txt"));
        QVERIFY(writeFileContents(precious, "keep me"));

        OutputFile file(name);
        QVERIFY2(file.open(), qPrintable(file.errorString()));
        QCOMPARE(file.device()->write("%PDF-"), qint64(5));
        if (kind == "link")
            QVERIFY(QFile::link(precious, name));
        else if (kind == "pipe")
            QVERIFY(::mkfifo(path.constData(), 0644) == 0);
        else
            QVERIFY(QDir().mkdir(name));
        QVERIFY(!file.commit());
        QCOMPARE(file.problem(), problem);
        QCOMPARE(fileContents(precious), QByteArray("keep me"));
        struct stat st;
        QVERIFY(::lstat(path.constData(), &st) == 0);
        QVERIFY(!S_ISREG(st.st_mode));
        QCOMPARE(
            entries(dir.path()), QStringList({ QStringLiteral("guia.pdf"), QStringLiteral("precious.txt") }));
    }
};

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
