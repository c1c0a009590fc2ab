// Where the register lives: next to a copy that runs from its own folder, in
// the user's data folder for an installed copy; and the window, the store
// and the usage text all going by that one decision.
#include "cadastro/RegisterLocation.h"

#include "cadastro/ClientDataSet.h"
#include "cadastro/RegisterFile.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/RegisterStore.h"
#include "gui/shell/TfrmMain.h"

#include "support/FileTimes.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(RegisterLocation::Kind)

namespace {

const QList<RegisterEntry> kEntries = {
    { "27182818000129", "2100", "EMPRESA EXEMPLO LTDA\r\nRUA A, 1", "1" },
    { "12345678901", "1007", "PESSOA FÍSICA", "2" },
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestRegisterLocation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString makeDir(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        MessageBox::setTestMode(true);
    }
    void init() { MessageBox::clearShown(); }

    // "@" stands for a folder of the test's own; folders that exist are
    // compared as the file system resolves them, others as written.
    void decide_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<RegisterLocation::Kind>("kind");
        QTest::addColumn<QString>("file");
        using K = RegisterLocation::Kind;
        QTest::newRow("build folder") << "@/build"
                                      << "@/prefix/bin" << K::NextToProgram << "@/build/GPSData.xml";
        QTest::newRow("installed") << "@/prefix/bin"
                                   << "@/prefix/bin" << K::UserData << "@/data/gps/GPSData.xml";
        QTest::newRow("installed, said with a trailing separator")
            << "@/prefix/bin/"
            << "@/prefix/bin" << K::UserData << "@/data/gps/GPSData.xml";
        QTest::newRow("installed, said in a roundabout way")
            << "@/prefix/../prefix/./bin"
            << "@/prefix/bin" << K::UserData << "@/data/gps/GPSData.xml";
        QTest::newRow("a prefix that is not there (yet)")
            << "@/other/bin"
            << "@/other/bin/" << K::UserData << "@/data/gps/GPSData.xml";
        // The same layout elsewhere: an install into a staging folder, a
        // package unpacked by hand.
        QTest::newRow("an unpacked copy of the installed tree")
            << "@/unpacked/prefix/bin"
            << "@/prefix/bin" << K::NextToProgram << "@/unpacked/prefix/bin/GPSData.xml";
        QTest::newRow("a folder inside the bin folder")
            << "@/prefix/bin/old"
            << "@/prefix/bin" << K::NextToProgram << "@/prefix/bin/old/GPSData.xml";
        QTest::newRow("the prefix itself") << "@/prefix"
                                           << "@/prefix/bin" << K::NextToProgram << "@/prefix/GPSData.xml";
        QTest::newRow("no install folder known")
            << "@/prefix/bin" << QString() << K::NextToProgram << "@/prefix/bin/GPSData.xml";
    }
    void decide()
    {
        QFETCH(QString, program);
        QFETCH(QString, installed);
        QFETCH(RegisterLocation::Kind, kind);
        QFETCH(QString, file);
        for (const char* folder : { "build", "prefix/bin/old", "unpacked/prefix/bin" })
            makeDir(QLatin1String(folder));
        const QString root = m_dir.path();
        const RegisterLocation location = RegisterLocation::decide(program.replace(QLatin1Char('@'), root),
            installed.replace(QLatin1Char('@'), root), path("data/gps"));
        QCOMPARE(location.kind, kind);
        QCOMPARE(location.fileName, file.replace(QLatin1Char('@'), root));
        QCOMPARE(location.folder, QFileInfo(location.fileName).path());
        // The local holidays live beside the register, wherever it is.
        QCOMPARE(location.holidaysFileName, location.folder + QStringLiteral("/feriados.txt"));
    }

    // Merged /usr: /bin leads to /usr/bin, and a program started as
    // /bin/emissor-gps is the installed one.
    void aLinkToTheInstalledFolderIsInstalled()
    {
        const QString bin = makeDir(QStringLiteral("merged/usr/bin"));
        const QString link = path(QStringLiteral("merged/bin"));
        QVERIFY(QFile::link(bin, link));
        QCOMPARE(
            RegisterLocation::decide(link, bin, path("data/gps")).kind, RegisterLocation::Kind::UserData);
        QCOMPARE(
            RegisterLocation::decide(bin, link, path("data/gps")).kind, RegisterLocation::Kind::UserData);
    }

    void userDataFolder_data()
    {
        QTest::addColumn<QByteArray>("xdgDataHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("XDG_DATA_HOME set") << QByteArray("@/xdg") << "@/xdg/gps";
        QTest::newRow("XDG_DATA_HOME unset") << QByteArray() << "@/home/.local/share/gps";
        QTest::newRow("XDG_DATA_HOME empty") << QByteArray("") << "@/home/.local/share/gps";
        // Relative: the XDG rules say to ignore it, not to read it from
        // wherever the program was started.
        QTest::newRow("XDG_DATA_HOME relative") << QByteArray("data") << "@/home/.local/share/gps";
        QTest::newRow("XDG_DATA_HOME relative to here") << QByteArray("./xdg") << "@/home/.local/share/gps";
        QTest::newRow("XDG_DATA_HOME with a trailing slash") << QByteArray("@/xdg/") << "@/xdg/gps";
    }
    void userDataFolder()
    {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QString, folder);
        const QByteArray root = QFile::encodeName(m_dir.path());
        const ScopedEnv home("HOME", root + "/home");
        const ScopedEnv data(
            "XDG_DATA_HOME", xdgDataHome.isNull() ? xdgDataHome : xdgDataHome.replace('@', root));
        QCOMPARE(RegisterLocation::userDataFolder(), folder.replace(QLatin1Char('@'), m_dir.path()));
    }

    // This test program runs from the build folder, as the program does.
    void thisProgramIsNotInstalled()
    {
        const RegisterLocation location = RegisterLocation::current();
        QCOMPARE(location.kind, RegisterLocation::Kind::NextToProgram);
        QCOMPARE(location.folder, QCoreApplication::applicationDirPath());
        QCOMPARE(location.fileName, RegisterFile::fullName(QCoreApplication::applicationDirPath()));
        QVERIFY(!RegisterLocation::installedBinFolder().isEmpty());
        QVERIFY(QDir::isAbsolutePath(RegisterLocation::installedBinFolder()));
    }

    // Only built, never shown or closed: the build folder's file is left alone.
    void theWindowAsksTheDecision()
    {
        TfrmMain::setProgramFolderForTest(QString());
        const TfrmMain window;
        QCOMPARE(window.registerFileName(), RegisterLocation::current().fileName);
    }

    void theWindowInATestFolder()
    {
        const QString folder = makeDir(QStringLiteral("window"));
        TfrmMain::setProgramFolderForTest(folder);
        const TfrmMain window;
        TfrmMain::setProgramFolderForTest(QString());
        QCOMPARE(window.registerFileName(), RegisterFile::fullName(folder));
    }

    void makeFolderForTheUser()
    {
        const QString parent = makeDir(QStringLiteral("made"));
        QVERIFY(QFile::setPermissions(parent,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup));
        const RegisterLocation location
            = RegisterLocation::decide(path("made/bin"), path("made/bin"), path("made/share/deep/gps"));
        QVERIFY(!QFileInfo::exists(location.folder));
        QVERIFY(location.makeFolder());
        QVERIFY(QFileInfo(location.folder).isDir());
        QCOMPARE(modeOf(location.folder), 0700);
        QCOMPARE(modeOf(path("made/share")), 0700);
        // A folder that was there keeps its mode; a second call finds it all.
        QCOMPARE(modeOf(parent), 0750);
        QVERIFY(location.makeFolder());
    }

    void makeFolderBlockedByAFile()
    {
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const RegisterLocation location
            = RegisterLocation::decide(path("bin"), path("bin"), path("blocker/gps"));
        QVERIFY(!location.makeFolder());
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
    }

    void nextToTheProgramMakesNothing()
    {
        const RegisterLocation location = RegisterLocation::nextToProgram(path("gone/build"));
        QVERIFY(location.makeFolder());
        QVERIFY(!QFileInfo::exists(path("gone")));
    }

    // First save of an installed copy: the data folder is made, the file
    // written there, and read back as it was.
    void firstSaveMakesTheUserFolder()
    {
        const RegisterLocation location
            = RegisterLocation::decide(path("first/bin"), path("first/bin"), path("first/share/gps"));
        ClientDataSet table;
        QVERIFY(table.setEntries(kEntries));
        RegisterStore store(&table, location);
        QVERIFY(store.load(nullptr));
        QVERIFY(store.save(nullptr));
        QCOMPARE(MessageBox::shown().size(), 0);
        QList<RegisterEntry> back;
        QString error;
        QCOMPARE(
            RegisterFile::readEntries(location.fileName, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back, kEntries);

        // The same for the end of the session, which says nothing.
        const RegisterLocation quiet
            = RegisterLocation::decide(path("quiet/bin"), path("quiet/bin"), path("quiet/share/gps"));
        RegisterStore quietStore(&table, quiet);
        QVERIFY(quietStore.load(nullptr));
        QVERIFY(quietStore.saveQuietly());
        QCOMPARE(RegisterFile::readEntries(quiet.fileName, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back, kEntries);
    }

    // A data folder that cannot be made: the program's message with the
    // file's name, the register kept in memory, and the next exit succeeds
    // once the way is clear.
    void aFolderThatCannotBeMadeKeepsTheRegister()
    {
        QFile blocker(path("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const RegisterLocation location
            = RegisterLocation::decide(path("b/bin"), path("b/bin"), path("blocked/gps"));
        ClientDataSet table;
        RegisterStore store(&table, location);
        QVERIFY(store.load(nullptr));
        QVERIFY(table.setEntries(kEntries));

        QVERIFY(!store.save(nullptr));
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().icon, MessageBox::Icon::Error);
        QCOMPARE(MessageBox::shown().first().text,
            QStringLiteral("Não é possível criar o arquivo %1.").arg(location.fileName));
        QCOMPARE(table.entries(), kEntries);
        QVERIFY(!store.saveQuietly());

        QVERIFY(blocker.remove());
        QVERIFY(store.save(nullptr));
        QList<RegisterEntry> back;
        QString error;
        QCOMPARE(
            RegisterFile::readEntries(location.fileName, &back, &error), RegisterFile::LoadResult::Loaded);
        QCOMPARE(back, kEntries);
    }

    // The copy next to its program never makes a missing program folder:
    // the folder is the program's own.
    void nextToTheProgramInAMissingFolderFails()
    {
        ClientDataSet table;
        RegisterStore store(&table, RegisterLocation::nextToProgram(path("missing/build")));
        QVERIFY(store.load(nullptr));
        QVERIFY(!store.save(nullptr));
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(!QFileInfo::exists(path("missing")));
    }

    // The real program, as from a terminal: the usage names the file in use,
    // next to the executable for the build folder and for a copy elsewhere,
    // wherever XDG_DATA_HOME points.
    void helpNamesTheFileInUse_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("build folder") << QString();
        QTest::newRow("a copy in a folder named bin") << QStringLiteral("copy/usr/bin");
    }
    void helpNamesTheFileInUse()
    {
        QFETCH(QString, folder);
        QString program = QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM);
        if (!QFileInfo::exists(program))
            QSKIP("the program is not built in this build folder");
        if (!folder.isEmpty()) {
            const QString copy = makeDir(folder) + QStringLiteral("/" GPS_PROGRAM);
            QVERIFY(QFile::copy(program, copy));
            program = copy;
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path("help-data"));
        process.setProcessEnvironment(environment);
        process.start(program, { QStringLiteral("--help") });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString expected = RegisterFile::fullName(QFileInfo(program).canonicalPath());
        QVERIFY2(out.contains(QStringLiteral("\nCadastro de contribuintes:\n  %1\n").arg(expected)),
            qPrintable(out));
        // The local holidays file, beside it.
        QVERIFY2(out.contains(QStringLiteral("\n  %1/feriados.txt\n").arg(QFileInfo(expected).path())),
            qPrintable(out));
        QVERIFY(!QFileInfo::exists(path("help-data")));
    }
};

QTEST_MAIN(TestRegisterLocation)
#include "tst_registerlocation.moc"
