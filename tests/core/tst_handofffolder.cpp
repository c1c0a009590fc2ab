// The folder a PDF waits in for the mail program: where it is made, that it
// is the user's alone and goes with its owner, and which leftovers a later
// start removes.
#include "core/HandOffFolder.h"

#include "support/FileTimes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestHandOffFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_runtime;
    bool m_hadRuntime = false;

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
    }
    void cleanup()
    {
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_runtime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // "@" is a folder of the test's own; "temp", the temporary folder.
    void base_data()
    {
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("base");
        QTest::newRow("the session's runtime folder") << QByteArray("@/run") << "@/run";
        QTest::newRow("said with a trailing slash") << QByteArray("@/run/") << "@/run";
        QTest::newRow("unset") << QByteArray() << "temp";
        QTest::newRow("empty") << QByteArray("") << "temp";
        QTest::newRow("relative") << QByteArray("run") << "temp";
        QTest::newRow("not there") << QByteArray("@/missing") << "temp";
    }
    void base()
    {
        QFETCH(QByteArray, runtime);
        QFETCH(QString, base);
        QVERIFY(QDir().mkpath(path(QStringLiteral("run"))));
        // A relative name that does exist from here must still be ignored.
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        if (runtime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", runtime.replace('@', QFile::encodeName(m_dir.path())));
        const QString found = HandOffFolder::base();
        QVERIFY(QDir::setCurrent(here));
        QCOMPARE(found,
            base == QLatin1String("temp") ? QDir::tempPath() : base.replace(QLatin1Char('@'), m_dir.path()));
    }

    // Made where it is asked for, named as ours, the user's alone, and gone
    // with the object, with what was put in it.
    void madeAndRemoved()
    {
        const QString base = path(QStringLiteral("made"));
        QVERIFY(QDir().mkpath(base));
        QString folder;
        {
            const HandOffFolder handOff(base);
            QVERIFY2(handOff.isValid(), qPrintable(handOff.errorString()));
            folder = handOff.path();
            QCOMPARE(QFileInfo(folder).path(), base);
            QVERIFY(QFileInfo(folder).fileName().startsWith(HandOffFolder::prefix()));
            QCOMPARE(modeOf(folder), 0700);
            QFile pdf(QDir(folder).filePath(QStringLiteral("GPS.pdf")));
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.write("%PDF");
        }
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // What a later start finds in the folder, last changed `hours` before
    // now: only folders of ours older than a day go.
    void removeStale_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("removed");
        const auto row = [](const char* tag, const char* name, const char* kind, int hours, bool removed) {
            QTest::newRow(tag) << QString::fromLatin1(name) << QString::fromLatin1(kind) << hours << removed;
        };
        const char* const ours = "emissor-gps-email-AbC123";
        row("ours, two days old", ours, "folder", 48, true);
        row("ours, just over a day", ours, "folder", 25, true);
        row("ours, an hour old: maybe still handed over", ours, "folder", 1, false);
        row("ours, just under a day", ours, "folder", 23, false);
        // The program before it had its own name left them all behind.
        row("the name before ours, two days old", "gps-email-AbC123", "folder", 48, true);
        row("the name before ours, an hour old", "gps-email-AbC123", "folder", 1, false);
        row("another program's", "other-email-AbC123", "folder", 48, false);
        row("ours but for a longer name", "emissor-gps-email-AbC1234", "folder", 48, false);
        row("ours but for what it holds", ours, "nested", 48, false);
        row("a file of that name", ours, "file", 48, false);
        row("a link of that name", ours, "link", 48, false);
    }
    void removeStale()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, hours);
        QFETCH(bool, removed);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QDateTime now = QDateTime::currentDateTime();
        const QString entry = base.filePath(name);
        // Behind a link: a folder of the user's that must stay whole.
        const QString target = base.filePath(QStringLiteral("kept"));
        QVERIFY(QDir().mkpath(target));
        QFile inside(QDir(target).filePath(QStringLiteral("x.pdf")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        if (kind == QLatin1String("folder") || kind == QLatin1String("nested")) {
            QVERIFY(QDir().mkpath(entry));
            QFile pdf(QDir(entry).filePath(QStringLiteral("GPS 2100 11-2026 27182818000129.pdf")));
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.close();
            if (kind == QLatin1String("nested"))
                QVERIFY(QDir(entry).mkdir(QStringLiteral("projetos")));
        } else if (kind == QLatin1String("file")) {
            QFile file(entry);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
        } else {
            QVERIFY(QFile::link(target, entry));
            QVERIFY(setModified(target, now.addSecs(-hours * 3600)));
        }
        if (kind != QLatin1String("link"))
            QVERIFY(setModified(entry, now.addSecs(-hours * 3600)));

        QCOMPARE(HandOffFolder::removeStale(base.path(), now), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(entry) || QFileInfo(entry).isSymLink(), !removed);
        QVERIFY(QFileInfo::exists(inside.fileName()));
    }

    void removeStaleInAFolderThatIsNotThere()
    {
        QCOMPARE(
            HandOffFolder::removeStale(path(QStringLiteral("missing")), QDateTime::currentDateTime()), 0);
    }
};

QTEST_GUILESS_MAIN(TestHandOffFolder)
#include "tst_handofffolder.moc"
