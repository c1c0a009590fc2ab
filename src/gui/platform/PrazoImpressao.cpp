#include "gui/platform/PrazoImpressao.h"

#include <QByteArray>

#include <cups/cups.h>

namespace PrazoImpressao::detail {

std::function<void()> servidorDestaThread()
{
    // A server set with cupsSetServer() lives in this thread's settings
    // only; a new thread would start from the environment's.
    const QByteArray nome(cupsServer());
    const int porta = ippPort();
    const http_encryption_t criptografia = cupsEncryption();
    return [nome, porta, criptografia] {
        cupsSetServer(nome.constData());
        ippSetPort(porta);
        cupsSetEncryption(criptografia);
    };
}

} // namespace PrazoImpressao::detail

namespace PrazoImpressao {

SemServidorNestaThread::SemServidorNestaThread()
    : m_restaurar(detail::servidorDestaThread())
{
    // A socket below a file that is no folder: no one can ever make it, and
    // connecting fails at once.
    cupsSetServer("/dev/null/cups.sock");
}

SemServidorNestaThread::~SemServidorNestaThread()
{
    m_restaurar();
}

} // namespace PrazoImpressao
