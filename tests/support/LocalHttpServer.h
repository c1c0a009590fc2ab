#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A real HTTP server on 127.0.0.1 that answers each request with a fixture:
// a status and a body, or nothing at all (a server that stalls). It runs in
// the test's own event loop, so the client under test must not block it.
class LocalHttpServer : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        // Accept the request and never answer.
        bool stall = false;
    };
    // The reply to a request, by its target (path and query).
    using Answer = std::function<Reply(const QByteArray& target)>;

    explicit LocalHttpServer(Answer answer);

    // Listens on a free port of 127.0.0.1.
    bool start();
    // http://127.0.0.1:<port><path>
    QString url(const QString& path) const;
    // The targets asked for, in order.
    QList<QByteArray> requests() const { return m_requests; }

private:
    void readRequest(QTcpSocket* socket);

    Answer m_answer;
    QTcpServer m_server;
    QList<QByteArray> m_requests;
};
