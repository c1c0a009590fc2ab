#include "support/SlowProxy.h"

#include <QFile>

#include <chrono>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

bool fillAddress(const QByteArray& path, sockaddr_un* address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address->sun_path))
        return false;
    qstrncpy(address->sun_path, path.constData(), sizeof(address->sun_path));
    return true;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

struct Piece
{
    Clock::time_point due;
    QByteArray data;
};

struct Link
{
    int client = -1;
    int upstream = -1;
    std::deque<Piece> toClient;
    bool upstreamEnded = false;
    bool dead = false;
};

} // namespace

SlowProxy::SlowProxy(const QString& upstreamPath, const QString& path, int delayMs, int bytesPerStep)
    : m_upstream(QFile::encodeName(upstreamPath))
    , m_path(path)
    , m_delayMs(delayMs)
    , m_bytesPerStep(bytesPerStep)
{
}

SlowProxy::~SlowProxy()
{
    stop();
}

bool SlowProxy::start()
{
    sockaddr_un address;
    if (!fillAddress(QFile::encodeName(m_path), &address)) {
        m_error = QStringLiteral("socket path too long: %1").arg(m_path);
        return false;
    }
    ::unlink(address.sun_path);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 16) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_error
            = QStringLiteral("cannot listen on %1: %2").arg(m_path, QString::fromLocal8Bit(strerror(errno)));
        stop();
        return false;
    }
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void SlowProxy::stop()
{
    m_stopping = true;
    if (m_wake[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (int* fd : { &m_listener, &m_wake[0], &m_wake[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    ::unlink(QFile::encodeName(m_path).constData());
}

void SlowProxy::run()
{
    std::vector<Link> links;
    const auto delay = std::chrono::milliseconds(m_delayMs);
    const Clock::time_point end = m_lifetimeMs > 0 ? Clock::now() + std::chrono::milliseconds(m_lifetimeMs)
                                                   : Clock::time_point::max();
    while (!m_stopping) {
        // Wake up for the earliest piece due, for any input, or at the end.
        int timeoutMs = -1;
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            // New clients find no socket; the ones connected see it close.
            ::unlink(QFile::encodeName(m_path).constData());
            break;
        }
        if (end != Clock::time_point::max())
            timeoutMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count()) + 1;
        for (const Link& link : links) {
            if (!link.toClient.empty()) {
                const auto wait
                    = std::chrono::duration_cast<std::chrono::milliseconds>(link.toClient.front().due - now)
                          .count();
                const int ms = int(qMax<qint64>(0, wait));
                timeoutMs = timeoutMs < 0 ? ms : qMin(timeoutMs, ms);
            }
        }
        std::vector<pollfd> fds { { m_wake[0], POLLIN, 0 }, { m_listener, POLLIN, 0 } };
        for (const Link& link : links) {
            fds.push_back({ link.client, POLLIN, 0 });
            fds.push_back({ link.upstreamEnded ? -1 : link.upstream, POLLIN, 0 });
        }
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;

        char buffer[16384];
        for (size_t i = 0; i < links.size(); ++i) {
            Link& link = links[i];
            if (fds[2 + 2 * i].revents) {
                const ssize_t n = ::read(link.client, buffer, sizeof buffer);
                if (n <= 0 || !writeAll(link.upstream, buffer, n))
                    link.dead = true;
            }
            if (fds[3 + 2 * i].revents) {
                const ssize_t n = ::read(link.upstream, buffer, sizeof buffer);
                if (n <= 0) {
                    link.upstreamEnded = true;
                } else if (m_bytesPerStep <= 0) {
                    link.toClient.push_back({ Clock::now() + delay, QByteArray(buffer, n) });
                } else {
                    // Each step after the one before it, however the answer came.
                    for (ssize_t at = 0; at < n; at += m_bytesPerStep) {
                        const Clock::time_point after = link.toClient.empty()
                            ? Clock::now()
                            : qMax(Clock::now(), link.toClient.back().due);
                        link.toClient.push_back({ after + delay,
                            QByteArray(buffer + at, int(qMin<ssize_t>(m_bytesPerStep, n - at))) });
                    }
                }
            }
            while (!link.dead && !link.toClient.empty() && link.toClient.front().due <= Clock::now()) {
                const QByteArray& data = link.toClient.front().data;
                if (!writeAll(link.client, data.constData(), data.size()))
                    link.dead = true;
                link.toClient.pop_front();
            }
            if (link.upstreamEnded && link.toClient.empty())
                link.dead = true;
        }
        for (auto it = links.begin(); it != links.end();) {
            if (it->dead) {
                ::close(it->client);
                ::close(it->upstream);
                it = links.erase(it);
            } else {
                ++it;
            }
        }

        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                sockaddr_un address;
                const int upstream = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (upstream >= 0 && fillAddress(m_upstream, &address)
                    && ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                    links.push_back({ client, upstream, {}, false, false });
                } else {
                    ::close(client);
                    if (upstream >= 0)
                        ::close(upstream);
                }
            }
        }
    }
    for (const Link& link : links) {
        ::close(link.client);
        ::close(link.upstream);
    }
}
