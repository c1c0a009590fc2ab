#include "slip/PrintQueue.h"

#include <cups/cups.h>

#include <memory>

namespace {

constexpr int kConnectMs = 3000;
constexpr double kAnswerSeconds = 3.0;

struct HttpClose
{
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

struct IppDelete
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

Http connect()
{
    http_t* http
        = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
    if (http) {
        // Give up when an answer takes longer than that.
        httpSetTimeout(
            http, kAnswerSeconds, [](http_t*, void*) { return 0; }, nullptr);
    }
    return Http(http);
}

QByteArray printerUri(const QString& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
        queue.toUtf8().constData());
    return QByteArray(uri);
}

} // namespace

QString PrintQueue::queueName(const QString& printerName)
{
    return printerName.section(QLatin1Char('/'), 0, 0);
}

PrintQueue::State PrintQueue::state(const QString& queue)
{
    if (queue.isEmpty())
        return State::NotFound;
    const Http http = connect();
    if (!http)
        return State::Unreachable;

    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    static const char* const attributes[] = { "printer-is-accepting-jobs", "printer-state" };
    ippAddStrings(
        request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, attributes);
    const Ipp response(cupsDoRequest(http.get(), request, "/"));

    const ipp_status_t status = response ? ippGetStatusCode(response.get()) : cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return State::NotFound;
    if (!response || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return State::Unreachable;
    ipp_attribute_t* accepting
        = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    return accepting && ippGetBoolean(accepting, 0) ? State::Accepting : State::NotAccepting;
}

int PrintQueue::lastJobId(const QString& queue)
{
    const Http http = connect();
    if (!http)
        return -1;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http.get(), &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0)
        return -1;
    int last = 0;
    for (int i = 0; i < count; ++i)
        last = qMax(last, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return last;
}

int PrintQueue::jobAfter(const QString& queue, int after, const QString& title)
{
    const Http http = connect();
    if (!http)
        return 0;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http.get(), &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id > after && QString::fromUtf8(jobs[i].title) == title)
            found = qMax(found, jobs[i].id);
    }
    if (count > 0)
        cupsFreeJobs(count, jobs);
    return found;
}

bool PrintQueue::lastRequestFailed()
{
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}
