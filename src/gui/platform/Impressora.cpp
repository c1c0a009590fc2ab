#include "gui/platform/Impressora.h"

#include "gui/platform/PrazoImpressao.h"

#include <QElapsedTimer>

#include <cups/cups.h>

#include <memory>

namespace {

// Upper bounds for a server that does not answer; a healthy local scheduler
// answers the whole check in a few milliseconds, and one behind a slow link
// or a busy proxy may take a second or more per answer.
constexpr int kConnectTimeoutMs = 5000;
constexpr double kSilenceTimeoutS = 5.0;

std::function<bool()>& fakeCheck()
{
    static std::function<bool()> check;
    return check;
}

// Called by libcups when the server has been silent for kSilenceTimeoutS:
// giving up at once turns a frozen server into a failed request.
int giveUp(http_t*, void*)
{
    return 0;
}

struct HttpCloser
{
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter
{
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

struct DestFreer
{
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFreer>;

struct DestInfoFreer
{
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, DestInfoFreer>;

// The plain libcups calls wait a minute for a silent server; this connection
// gives up quickly, and every request of the check goes through it.
Connection connectBounded()
{
    const char* server = cupsServer();
    if (!server || !*server)
        return nullptr;
    Connection http(
        httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs, nullptr));
    if (http)
        httpSetTimeout(http.get(), kSilenceTimeoutS, giveUp, nullptr);
    return http;
}

QString defaultName(http_t* http)
{
    // A null name asks for the default: PRINTER / LPDEST, then the lpoptions
    // files, then the server's own default.
    const Dest dest(cupsGetNamedDest(http, nullptr, nullptr));
    if (!dest || !dest->name)
        return {};
    QString name = QString::fromUtf8(dest->name);
    if (dest->instance && *dest->instance)
        name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
    return CortarNomeImpressora(name);
}

bool checkDefault()
{
    const Connection http = connectBounded();
    if (!http)
        return false;
    const QString name = defaultName(http.get());
    if (name.isEmpty())
        return false;

    // Find the printer again by the name alone, as a program printing to it
    // would, and have the server describe it in full.
    const int slash = name.indexOf(QLatin1Char('/'));
    const QByteArray queue = name.left(slash).toUtf8();
    const QByteArray instance = slash >= 0 ? name.mid(slash + 1).toUtf8() : QByteArray();
    const Dest dest(
        cupsGetNamedDest(http.get(), queue.constData(), slash >= 0 ? instance.constData() : nullptr));
    if (!dest)
        return false;
    const DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
    return info != nullptr;
}

RespostaImpressao askServer()
{
    QElapsedTimer took;
    took.start();
    const Connection http = connectBounded();
    if (!http) {
        // Refused at once (no socket, nobody listening): Qt finds that out
        // as fast. libcups keeps no reason that tells it from a timeout.
        return took.elapsed() < kConnectTimeoutMs / 2 ? RespostaImpressao::SemServidor
                                                      : RespostaImpressao::Silencio;
    }
    // Any reply counts, "no default printer" too: only silence does not.
    const Ipp response(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    return response ? RespostaImpressao::Respondeu : RespostaImpressao::Silencio;
}

} // namespace

QString CortarNomeImpressora(const QString& entrada)
{
    // The port follows the last separator; a printer's own name may hold one.
    for (const QLatin1String separator : { QLatin1String(" on "), QLatin1String(" em ") }) {
        const int at = entrada.lastIndexOf(separator);
        if (at >= 0)
            return entrada.left(at);
    }
    return entrada;
}

QString NomeImpressoraPadrao()
{
    return PrazoImpressao::executar<QString>([] {
        const Connection http = connectBounded();
        return http ? defaultName(http.get()) : QString();
    }).value_or(QString());
}

bool ImpressoraPadraoValida()
{
    if (fakeCheck())
        return fakeCheck()();
    return PrazoImpressao::executar<bool>(checkDefault).value_or(false);
}

RespostaImpressao ConsultarSistemaImpressao()
{
    return PrazoImpressao::executar<RespostaImpressao>(askServer).value_or(RespostaImpressao::Silencio);
}

void setImpressoraPadraoValidaForTest(std::function<bool()> check)
{
    fakeCheck() = std::move(check);
}
