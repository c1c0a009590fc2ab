#include "gui/print/PrintQueue.h"

#include "gui/platform/PrazoImpressao.h"

#include <QRegularExpression>

#include <cups/cups.h>

#include <array>
#include <cmath>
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

struct DestFree
{
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;

// The options that set a resolution: the driver's own and the IPP one.
const char* const kResolutionOptions[] = { "Resolution", "printer-resolution" };

PrintQueue::Resolution resolutionAt(ipp_attribute_t* attribute, int index)
{
    ipp_res_t units = IPP_RES_PER_INCH;
    int vertical = 0;
    const int horizontal = ippGetResolution(attribute, index, &vertical, &units);
    if (units == IPP_RES_PER_CM)
        return { int(std::lround(horizontal * 2.54)), int(std::lround(vertical * 2.54)) };
    return { horizontal, vertical };
}

QByteArray printerUri(const QString& queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s",
        queue.toUtf8().constData());
    return QByteArray(uri);
}

// The queue's answer to a Get-Printer-Attributes for two attributes.
Ipp printerAttributes(http_t* http, const QString& queue, const std::array<const char*, 2>& attributes)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(
        request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(queue).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(attributes.size()),
        nullptr, attributes.data());
    return Ipp(cupsDoRequest(http, request, "/"));
}

PrintQueue::State askState(const QString& queue)
{
    using State = PrintQueue::State;
    const Http http = connect();
    if (!http)
        return State::Unreachable;

    const Ipp response
        = printerAttributes(http.get(), queue, { "printer-is-accepting-jobs", "printer-state" });

    const ipp_status_t status = response ? ippGetStatusCode(response.get()) : cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return State::NotFound;
    if (!response || status > IPP_STATUS_OK_EVENTS_COMPLETE)
        return State::Unreachable;
    ipp_attribute_t* accepting
        = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    return accepting && ippGetBoolean(accepting, 0) ? State::Accepting : State::NotAccepting;
}

// What the print system adds to `found`: the destination's saved options
// and the queue's default when the job chose nothing, and what it offers.
PrintQueue::Resolutions askResolutions(const QString& printerName, PrintQueue::Resolutions found)
{
    const Http http = connect();
    if (!http)
        return found;
    const QString queue = PrintQueue::queueName(printerName);

    if (!found.current.isKnown()) {
        const QByteArray name = queue.toUtf8();
        const QByteArray instance = printerName.section(QLatin1Char('/'), 1).toUtf8();
        const Dest dest(cupsGetNamedDest(
            http.get(), name.constData(), instance.isEmpty() ? nullptr : instance.constData()));
        for (const char* option : kResolutionOptions) {
            if (found.current.isKnown() || !dest)
                break;
            found.current = PrintQueue::parseResolution(
                QString::fromUtf8(cupsGetOption(option, dest->num_options, dest->options)));
        }
    }

    const Ipp response = printerAttributes(
        http.get(), queue, { "printer-resolution-default", "printer-resolution-supported" });
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return found;
    ipp_attribute_t* standard
        = ippFindAttribute(response.get(), "printer-resolution-default", IPP_TAG_RESOLUTION);
    if (!found.current.isKnown() && standard)
        found.current = resolutionAt(standard, 0);
    if (ipp_attribute_t* supported
        = ippFindAttribute(response.get(), "printer-resolution-supported", IPP_TAG_RESOLUTION)) {
        for (int i = 0; i < ippGetCount(supported); ++i)
            found.supported << resolutionAt(supported, i);
    }
    return found;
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
    return PrazoImpressao::executar<State>([queue] { return askState(queue); }).value_or(State::Unreachable);
}

int PrintQueue::lastJobId(const QString& queue)
{
    return PrazoImpressao::executar<int>([queue] {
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
    }).value_or(-1);
}

int PrintQueue::jobAfter(const QString& queue, int after, const QString& title)
{
    return PrazoImpressao::executar<int>([queue, after, title] {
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
    }).value_or(0);
}

bool PrintQueue::lastRequestFailed()
{
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

PrintQueue::Resolution PrintQueue::parseResolution(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,5})(?:\\s*x\\s*(\\d{1,5}))?\\s*(dpi|dpcm)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const int horizontal = match.captured(1).toInt();
    const int vertical = match.captured(2).isEmpty() ? horizontal : match.captured(2).toInt();
    if (match.captured(3).compare(QLatin1String("dpcm"), Qt::CaseInsensitive) == 0)
        return { int(std::lround(horizontal * 2.54)), int(std::lround(vertical * 2.54)) };
    return { horizontal, vertical };
}

PrintQueue::Resolutions PrintQueue::resolutions(const QString& printerName, const QStringList& jobOptions)
{
    Resolutions found;
    for (int i = 0; i + 1 < jobOptions.size() && !found.current.isKnown(); i += 2) {
        for (const char* name : kResolutionOptions) {
            if (jobOptions.at(i) == QLatin1String(name))
                found.current = parseResolution(jobOptions.at(i + 1));
        }
    }
    if (queueName(printerName).isEmpty())
        return found;
    return PrazoImpressao::executar<Resolutions>([printerName, found] {
        return askResolutions(printerName, found);
    }).value_or(found);
}
