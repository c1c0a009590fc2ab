#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

// A relay on a Unix socket in front of another one (a scheduler's) that holds
// every piece of an answer back for a while before passing it on: a server
// that works, slowly. It runs on a thread of its own, so a client that blocks
// the test's thread is still served. Requests go through at once.
class SlowProxy
{
public:
    SlowProxy(const QString& upstreamPath, const QString& path, int delayMs);
    ~SlowProxy();
    SlowProxy(const SlowProxy&) = delete;
    SlowProxy& operator=(const SlowProxy&) = delete;

    // Listens on path(); false with errorString() when it cannot.
    bool start();
    void stop();
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    void run();

    QByteArray m_upstream;
    QString m_path;
    int m_delayMs;
    int m_listener = -1;
    // Written to wake the thread up when it is to end.
    int m_wake[2] = { -1, -1 };
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    QString m_error;
};
