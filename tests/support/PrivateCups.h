#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

// A throw-away CUPS scheduler of the test's own: configuration, spool, logs
// and its Unix socket live in one temporary folder, and it listens on nothing
// else. While the object lives, the print clients of this process (libcups,
// Qt, lp, lpadmin) talk to it instead of the system's scheduler.
//
// Create it before anything in the process talks to the print system: libcups
// reads CUPS_SERVERROOT (and HOME) once per thread. A default named in the
// user's own ~/.cups/lpoptions still wins over the scheduler's default.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // False when the scheduler or its admin tool is not installed.
    static bool available();

    // Starts a scheduler with no queues and waits until it takes connections.
    bool start();
    // Stops it (also a frozen one) and waits for it to end. Queues are lost.
    void stop();
    bool isRunning() const;
    // Stops / resumes the scheduler process: it still accepts connections
    // (the kernel queues them) but answers nothing.
    bool freeze();
    bool thaw();
    // Resumes a frozen scheduler after `ms` from another thread, unless thaw()
    // or stop() comes first: a test of code that must not wait for it ends
    // with a failure rather than in the test runner's timeout.
    void thawAfter(int ms);

    // A queue that writes the PDF of each job, byte for byte, to
    // outputPath(name); each job overwrites the file. With a `resolution`
    // ("180dpi", "120x60dpi") its driver says it prints at that one, as a
    // printer's driver would; without, it names none.
    bool addPdfQueue(const QString& name, const QString& resolution = QString());
    // A queue with the driver `ppdPath` that prints to nothing, set up with
    // `options` ("Resolution=180dpi") as lpadmin -o takes them.
    bool addDriverQueue(const QString& name, const QString& ppdPath, const QStringList& options = {});
    bool setDefault(const QString& name);
    // start(), then one PDF queue (addPdfQueue), the default.
    bool startWithPdfDefault(const QString& queue);
    bool deleteQueue(const QString& name);

    QString outputPath(const QString& queue) const;
    // How many jobs of the queue the print server of this process (this
    // scheduler while it lives) has completed.
    static int completedJobs(const QString& queue);
    QString socketPath() const;
    // Client-side settings folder (CUPS_SERVERROOT): its "lpoptions" file is
    // the system-wide one of the clients.
    QString serverRoot() const;
    QString errorString() const { return m_error; }

private:
    QString path(const QString& relative) const;
    bool writeFile(const QString& relative, const QByteArray& content);
    bool writeConfiguration();
    bool waitUntilAnswering(int timeoutMs);
    bool lpadmin(const QStringList& arguments);
    void fail(const QString& what);

    void cancelThawLater();

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    bool m_frozen = false;
    std::thread m_thawLater;
    std::mutex m_thawMutex;
    std::condition_variable m_thawCancel;
    bool m_thawCancelled = false;
    QString m_error;
    struct SavedVariable
    {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QList<SavedVariable> m_savedEnvironment;
};
