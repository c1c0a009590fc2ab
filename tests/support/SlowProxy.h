#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

// A relay on a Unix socket in front of another one (a scheduler's) that holds
// every piece of an answer back for a while before passing it on: a server
// that works, slowly. Given `bytesPerStep`, it trickles instead: the answer
// goes on that many bytes at a time, one step every `delayMs`, so the client
// never waits long for its next bytes but long for all of them. It runs on a
// thread of its own, so a client that blocks the test's thread is still
// served. Requests go through at once.
class SlowProxy
{
public:
    SlowProxy(const QString& upstreamPath, const QString& path, int delayMs, int bytesPerStep = 0);
    ~SlowProxy();
    SlowProxy(const SlowProxy&) = delete;
    SlowProxy& operator=(const SlowProxy&) = delete;

    // After `ms` from start() the relay drops every connection and takes no
    // more: a client that would wait for it much longer ends with a failure
    // rather than in the test runner's timeout. Call before start().
    void setLifetime(int ms) { m_lifetimeMs = ms; }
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
    int m_bytesPerStep;
    int m_lifetimeMs = 0;
    int m_listener = -1;
    // Written to wake the thread up when it is to end.
    int m_wake[2] = { -1, -1 };
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    QString m_error;
};
