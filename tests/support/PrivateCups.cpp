#include "support/PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cups/cups.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Longer Listen paths are dropped by cupsd without a word.
constexpr int kMaxSocketPath = 100;

// A queue whose only filter passes the PDF through, so the file device gets
// exactly what the program sent.
const char kPdfPpd[] = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PDFFILE.PPD"
*Manufacturer: "Test"
*Product: "(PDF file)"
*ModelName: "PDF file"
*ShortNickName: "PDF file"
*NickName: "PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 gziptoany"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)PPD";

QString findTool(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found
            = QStandardPaths::findExecutable(name, { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    return found;
}

bool socketAnswers(const QByteArray& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, socketPath.constData(), sizeof(address.sun_path));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

} // namespace

PrivateCups::PrivateCups()
    : m_dir(QDir::tempPath() + QStringLiteral("/gpscups-XXXXXX"))
{
    // The scheduler may run filters as another user (lp, when we are root).
    if (m_dir.isValid())
        QFile::setPermissions(m_dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);

    for (const char* name : { "CUPS_SERVER", "CUPS_SERVERROOT", "PRINTER", "LPDEST" })
        m_savedEnvironment.append({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(serverRoot()));
    // Either would override the scheduler's default destination.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    cupsSetServer(nullptr);
}

PrivateCups::~PrivateCups()
{
    stop();
    cancelThawLater();
    for (const SavedVariable& variable : std::as_const(m_savedEnvironment)) {
        if (variable.wasSet)
            qputenv(variable.name, variable.value);
        else
            qunsetenv(variable.name);
    }
    cupsSetServer(nullptr);
}

bool PrivateCups::available()
{
    return !findTool(QStringLiteral("cupsd")).isEmpty() && !findTool(QStringLiteral("lpadmin")).isEmpty();
}

QString PrivateCups::path(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString PrivateCups::socketPath() const
{
    return path(QStringLiteral("s"));
}

QString PrivateCups::serverRoot() const
{
    return path(QStringLiteral("etc"));
}

QString PrivateCups::outputPath(const QString& queue) const
{
    return path(QStringLiteral("out/") + queue + QStringLiteral(".pdf"));
}

bool PrivateCups::startWithPdfDefault(const QString& queue)
{
    return start() && addPdfQueue(queue) && setDefault(queue);
}

int PrivateCups::completedJobs(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int n
        = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    if (n > 0)
        cupsFreeJobs(n, jobs);
    return qMax(0, n);
}

void PrivateCups::fail(const QString& what)
{
    m_error = what;
}

bool PrivateCups::writeFile(const QString& relative, const QByteArray& content)
{
    QFile file(path(relative));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        fail(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return false;
    }
    return true;
}

bool PrivateCups::writeConfiguration()
{
    // Start from nothing: no queues, no default, no jobs left from a previous run.
    for (const char* folder : { "etc", "spool", "cache", "state", "log", "out" }) {
        QDir(path(QLatin1String(folder))).removeRecursively();
        if (!QDir().mkpath(path(QLatin1String(folder)))) {
            fail(QStringLiteral("cannot create %1").arg(path(QLatin1String(folder))));
            return false;
        }
    }
    QDir().mkpath(path(QStringLiteral("spool/tmp")));

    const QByteArray root = QFile::encodeName(m_dir.path());
    const QByteArray cupsd = "Listen " + QFile::encodeName(socketPath())
        + "\n"
          "LogLevel warn\n"
          "Browsing No\n"
          "WebInterface No\n"
          "DefaultAuthType None\n"
          "<Location />\n"
          "  Order allow,deny\n"
          "  Allow all\n"
          "</Location>\n"
          "<Policy default>\n"
          "  <Limit All>\n"
          "    Order deny,allow\n"
          "  </Limit>\n"
          "</Policy>\n";
    const QByteArray files = "ServerRoot " + root + "/etc\n" + "RequestRoot " + root + "/spool\n" + "TempDir "
        + root + "/spool/tmp\n" + "CacheDir " + root + "/cache\n" + "StateDir " + root + "/state\n"
        + "AccessLog " + root + "/log/access_log\n" + "ErrorLog " + root + "/log/error_log\n" + "PageLog "
        + root + "/log/page_log\n" + "Printcap " + root + "/printcap\n" + "FileDevice Yes\n";
    return writeFile(QStringLiteral("etc/cupsd.conf"), cupsd)
        && writeFile(QStringLiteral("etc/cups-files.conf"), files)
        && writeFile(QStringLiteral("pdf.ppd"), QByteArray(kPdfPpd));
}

bool PrivateCups::start()
{
    stop();
    m_error.clear();
    if (!m_dir.isValid()) {
        fail(QStringLiteral("no temporary folder: ") + m_dir.errorString());
        return false;
    }
    if (QFile::encodeName(socketPath()).size() >= kMaxSocketPath) {
        fail(QStringLiteral("socket path too long for cupsd: %1 (set TMPDIR to a shorter folder)")
                 .arg(socketPath()));
        return false;
    }
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        fail(QStringLiteral("cupsd is not installed"));
        return false;
    }
    if (!writeConfiguration())
        return false;
    QFile::remove(socketPath());

    m_cupsd.setProgram(cupsd);
    m_cupsd.setArguments({ QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("etc/cupsd.conf")),
        QStringLiteral("-s"), path(QStringLiteral("etc/cups-files.conf")) });
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // Should the test die, the scheduler goes with it; SIGKILL also ends a frozen one.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_cupsd.start();
    if (!m_cupsd.waitForStarted(10000)) {
        fail(QStringLiteral("cupsd did not start: ") + m_cupsd.errorString());
        return false;
    }
    cupsSetServer(nullptr);
    if (!waitUntilAnswering(15000)) {
        stop();
        return false;
    }
    return true;
}

bool PrivateCups::waitUntilAnswering(int timeoutMs)
{
    const QByteArray socket = QFile::encodeName(socketPath());
    QDeadlineTimer deadline(timeoutMs);
    while (!socketAnswers(socket)) {
        // Doubles as the pause between tries.
        if (m_cupsd.waitForFinished(20)) {
            QFile log(path(QStringLiteral("log/error_log")));
            log.open(QIODevice::ReadOnly);
            fail(QStringLiteral("cupsd ended at start (exit %1): %2 %3")
                     .arg(m_cupsd.exitCode())
                     .arg(QString::fromLocal8Bit(m_cupsd.readAll()), QString::fromLocal8Bit(log.readAll())));
            return false;
        }
        if (deadline.hasExpired()) {
            fail(QStringLiteral("cupsd does not listen on %1").arg(socketPath()));
            return false;
        }
    }
    return true;
}

void PrivateCups::stop()
{
    cancelThawLater();
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    // A stopped process keeps SIGTERM pending until it runs again.
    thaw();
    m_cupsd.terminate();
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

bool PrivateCups::isRunning() const
{
    return m_cupsd.state() != QProcess::NotRunning;
}

bool PrivateCups::freeze()
{
    if (!isRunning() || ::kill(m_cupsd.processId(), SIGSTOP) != 0)
        return false;
    m_frozen = true;
    return true;
}

void PrivateCups::thawAfter(int ms)
{
    cancelThawLater();
    m_thawCancelled = false;
    const qint64 pid = m_cupsd.processId();
    m_thawLater = std::thread([this, ms, pid] {
        std::unique_lock<std::mutex> lock(m_thawMutex);
        if (!m_thawCancel.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_thawCancelled; }))
            ::kill(pid_t(pid), SIGCONT);
    });
}

void PrivateCups::cancelThawLater()
{
    if (!m_thawLater.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_thawMutex);
        m_thawCancelled = true;
    }
    m_thawCancel.notify_all();
    m_thawLater.join();
}

bool PrivateCups::thaw()
{
    cancelThawLater();
    if (!isRunning() || ::kill(m_cupsd.processId(), SIGCONT) != 0)
        return false;
    m_frozen = false;
    return true;
}

bool PrivateCups::lpadmin(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(findTool(QStringLiteral("lpadmin")), arguments);
    if (!tool.waitForFinished(20000)) {
        tool.kill();
        tool.waitForFinished();
        fail(QStringLiteral("lpadmin %1: no answer").arg(arguments.join(QLatin1Char(' '))));
        return false;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        fail(QStringLiteral("lpadmin %1: %2")
                 .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(tool.readAll())));
        return false;
    }
    return true;
}

bool PrivateCups::addPdfQueue(const QString& name, const QString& resolution)
{
    const QString device = QUrl::fromLocalFile(outputPath(name)).toString(QUrl::FullyEncoded);
    QString ppd = path(QStringLiteral("pdf.ppd"));
    if (!resolution.isEmpty()) {
        ppd = QStringLiteral("pdf-%1.ppd").arg(resolution);
        const QByteArray choice = resolution.toLatin1();
        const QByteArray declared = QByteArray(kPdfPpd) + "*OpenUI *Resolution/Resolution: PickOne\n"
            + "*OrderDependency: 10 AnySetup *Resolution\n" + "*DefaultResolution: " + choice + "\n"
            + "*Resolution " + choice + "/" + choice + ": \"\"\n" + "*CloseUI: *Resolution\n";
        if (!writeFile(ppd, declared))
            return false;
        ppd = path(ppd);
    }
    return lpadmin({ QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device,
        QStringLiteral("-P"), ppd });
}

bool PrivateCups::addDriverQueue(const QString& name, const QString& ppdPath, const QStringList& options)
{
    QStringList arguments { QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
        QStringLiteral("file:///dev/null"), QStringLiteral("-P"), ppdPath };
    for (const QString& option : options)
        arguments << QStringLiteral("-o") << option;
    return lpadmin(arguments);
}

bool PrivateCups::setDefault(const QString& name)
{
    return lpadmin({ QStringLiteral("-d"), name });
}

bool PrivateCups::deleteQueue(const QString& name)
{
    return lpadmin({ QStringLiteral("-x"), name });
}
