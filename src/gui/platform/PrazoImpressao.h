#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

// Calls to the print system (libcups) under one overall deadline.
//
// libcups gives up on a server that stays silent, but not on one that passes
// its answer on a few bytes at a time: every read gets something, and one
// call can take minutes. So each call runs on a thread of its own, talking to
// the same print server as the thread that made it, and its caller waits for
// it until the deadline at most. A call still running then counts as no
// answer and is left to end by itself, once its server has answered, closed
// or fallen silent; it only asks, so nothing depends on when it ends.
namespace PrazoImpressao {

// For the whole of one call, however many requests it makes.
constexpr std::chrono::milliseconds kPrazo { 5000 };

namespace detail {
// The print server of the calling thread (libcups keeps it per thread), as a
// step that makes it the server of another thread.
std::function<void()> servidorDestaThread();
} // namespace detail

// While it lives, this thread's libcups talks to no print server at all, so
// every call fails at once. For a QPrinter that only draws (the preview):
// Qt asks the print system for its printers whenever a QPrinter is made, and
// a server that passes its answer on a byte at a time would hold the window
// for minutes, with no deadline of ours around Qt's call.
class SemServidorNestaThread
{
public:
    SemServidorNestaThread();
    ~SemServidorNestaThread();
    SemServidorNestaThread(const SemServidorNestaThread&) = delete;
    SemServidorNestaThread& operator=(const SemServidorNestaThread&) = delete;

private:
    std::function<void()> m_restaurar;
};

// One call on a thread of its own; any thread may ask whether it ended.
template <typename T> class Chamada
{
public:
    // Starts `chamada`. A thread that cannot be started counts as a call
    // that never ends.
    static std::shared_ptr<Chamada> iniciar(std::function<T()> chamada)
    {
        auto estado = std::shared_ptr<Chamada>(new Chamada);
        try {
            std::thread([estado, chamada = std::move(chamada), servidor = detail::servidorDestaThread()] {
                servidor();
                T resultado = chamada();
                const std::lock_guard<std::mutex> trava(estado->m_trava);
                estado->m_resultado = std::move(resultado);
                estado->m_terminou.notify_all();
            }).detach();
        } catch (const std::system_error&) {
        }
        return estado;
    }

    bool terminou() const
    {
        const std::lock_guard<std::mutex> trava(m_trava);
        return m_resultado.has_value();
    }

    // The result, once the call ended; nothing while it runs.
    std::optional<T> resultado() const
    {
        const std::lock_guard<std::mutex> trava(m_trava);
        return m_resultado;
    }

    // Waits for the end of the call until `ate` at most.
    std::optional<T> esperar(std::chrono::steady_clock::time_point ate)
    {
        std::unique_lock<std::mutex> trava(m_trava);
        m_terminou.wait_until(trava, ate, [this] { return m_resultado.has_value(); });
        return m_resultado;
    }

private:
    Chamada() = default;

    mutable std::mutex m_trava;
    std::condition_variable m_terminou;
    std::optional<T> m_resultado;
};

// Runs `chamada` and waits for it until `prazo` has passed: its result, or
// nothing when it had not ended by then.
template <typename T>
std::optional<T> executar(std::function<T()> chamada, std::chrono::milliseconds prazo = kPrazo)
{
    const auto ate = std::chrono::steady_clock::now() + prazo;
    return Chamada<T>::iniciar(std::move(chamada))->esperar(ate);
}

} // namespace PrazoImpressao
