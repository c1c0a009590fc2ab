// The end of a session as the program meets it: real signals to the real
// program, and the display it runs on going away under it. Each time the
// change typed into the window is in the register file and the program
// ends with status 0.
#include "cadastro/RegisterFile.h"
#include "gui/platform/MessageBox.h"
#include "gui/shell/SessionEnd.h"
#include "gui/shell/TEntryPage.h"
#include "gui/shell/TfrmMain.h"
#include "gui/windows/TAboutBox.h"

#include "support/PrivateCups.h"
#include "support/X11Program.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

const QString kTyped = QStringLiteral("Contribuinte novo");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program as a user starts it: its own copy of the executable, so that
// its register lives in a folder of the test's, on a private X server, with
// a private print scheduler for the printer it insists on.
class Program
{
public:
    ~Program()
    {
        for (QProcess* process : { &m_gps, &m_xvfb }) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    static QString missing()
    {
        if (!QFileInfo::exists(QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM)))
            return QStringLiteral("the program is not built in this build folder");
        for (const char* tool : { "Xvfb", "xdotool" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
        }
        if (!PrivateCups::available())
            return QStringLiteral("cupsd is not installed");
        return QString();
    }

    QString registerPath() const { return m_dir.filePath(RegisterFile::nomeArquivo); }
    qint64 pid() const { return m_gps.processId(); }
    QProcess& process() { return m_gps; }
    void stopDisplay() { m_xvfb.terminate(); }

    // Up to the window on the screen; false with why().
    bool start()
    {
        if (!m_dir.isValid() || !m_cups.startWithPdfDefault(QStringLiteral("GPS_PDF")))
            return fail(QStringLiteral("print scheduler: ") + m_cups.errorString());
        if (!QFile::copy(
                QStringLiteral(GPS_BINARY_DIR "/" GPS_PROGRAM), m_dir.filePath(QStringLiteral(GPS_PROGRAM))))
            return fail(QStringLiteral("cannot copy the program"));

        m_display = startXvfb(m_xvfb);
        if (m_display.isEmpty())
            return fail(QStringLiteral("Xvfb did not start"));

        m_gps.setProcessEnvironment(environmentForX11(m_display));
        m_gps.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_gps.start(m_dir.filePath(QStringLiteral(GPS_PROGRAM)), {});
        if (!m_gps.waitForStarted(20000))
            return fail(QStringLiteral("the program did not start"));
        m_window = xdotool({ QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                               QStringLiteral("^Emissor de GPS - v[0-9.]+$") })
                       .split('\n')
                       .value(0)
                       .trimmed();
        if (m_window.isEmpty())
            return fail(QStringLiteral("no window"));
        return true;
    }

    // Enter on the splash (an empty register starts a new entry), the text
    // typed into the contributor field, then F4: the calculator showing up
    // says the keys before it have been taken.
    bool typeNewEntry()
    {
        // "type" takes every argument after it as text: one command each.
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(m_window),
            QStringLiteral("key"), QStringLiteral("Return") });
        xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), kTyped });
        xdotool({ QStringLiteral("key"), QStringLiteral("F4") });
        // The calculator takes the window's title: a second window of it.
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QList<QByteArray> windows
                = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), QStringLiteral(" - v[0-9]") })
                      .trimmed()
                      .split('\n');
            for (const QByteArray& window : windows) {
                if (!window.trimmed().isEmpty() && window.trimmed() != m_window)
                    return true;
            }
            QThread::msleep(100);
        }
        return fail(QStringLiteral("the calculator did not show"));
    }

    QString why() const { return m_why; }

private:
    bool fail(const QString& why)
    {
        m_why = why;
        return false;
    }

    QByteArray xdotool(const QStringList& arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(30000)) {
            tool.kill();
            tool.waitForFinished();
        }
        return tool.readAllStandardOutput();
    }

    QTemporaryDir m_dir;
    PrivateCups m_cups;
    QProcess m_xvfb;
    QProcess m_gps;
    QString m_display;
    QByteArray m_window;
    QString m_why;
};

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<TAboutBox*>(top))
                delete top;
        }
        TfrmMain::setProgramFolderForTest(QString());
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void endOfSession_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM (shutdown, kill)") << int(SIGTERM);
        QTest::newRow("SIGHUP (the terminal closed)") << int(SIGHUP);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("display lost (logout)") << 0;
    }

    void endOfSession()
    {
        QFETCH(int, signal);
        const QString missing = Program::missing();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        Program program;
        QVERIFY2(program.start(), qPrintable(program.why()));
        QVERIFY2(program.typeNewEntry(), qPrintable(program.why()));
        QVERIFY(!QFileInfo::exists(program.registerPath()));

        if (signal != 0)
            QVERIFY(::kill(pid_t(program.pid()), signal) == 0);
        else
            program.stopDisplay();
        QVERIFY(program.process().waitForFinished(30000));
        QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process().exitCode(), 0);
        const QByteArray saved = readAll(program.registerPath());
        QVERIFY2(saved.contains("TX_DADOSCONTRIB=\"" + kTyped.toLatin1() + '"'), saved.constData());
    }

    // A question box is open when the signal comes: it is answered as No
    // would answer it (Sair asked, so the typed change is not thrown away),
    // then the window closes as from outside and writes the change.
    void signalDuringAModalQuestion()
    {
        QTemporaryDir dir;
        TfrmMain::setProgramFolderForTest(dir.path());
        MessageBox::setTestMode(false);
        bool boxSeen = false;
        {
            TfrmMain w;
            const SessionEnd sessionEnd(&w);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.imgEntrarClick();
            auto* edt1 = w.entryPage()->findChild<QPlainTextEdit*>(QStringLiteral("edt1"));
            QVERIFY(edt1);
            edt1->setFocus();
            QTest::keyClicks(edt1, kTyped);

            QTimer::singleShot(200, this, [&] {
                boxSeen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
                ::raise(SIGTERM);
            });
            w.findChild<QAction*>(QStringLiteral("actSair"))->trigger();
            QTRY_VERIFY(!w.isVisible());
        }
        MessageBox::setTestMode(true);
        QVERIFY(boxSeen);
        const QByteArray saved = readAll(RegisterFile::fullName(dir.path()));
        QVERIFY2(saved.contains("TX_DADOSCONTRIB=\"" + kTyped.toLatin1() + '"'), saved.constData());
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
