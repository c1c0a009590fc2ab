#pragma once

#include <csignal>
#include <sys/resource.h>

// Files limited to `bytes` while it lives, as on a disk that fills up: a
// write past it fails instead of ending the process.
class DiscoCheio
{
public:
    explicit DiscoCheio(rlim_t bytes)
    {
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit limite = m_antes;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoCheio()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    DiscoCheio(const DiscoCheio&) = delete;
    DiscoCheio& operator=(const DiscoCheio&) = delete;

private:
    rlimit m_antes {};
    void (*m_sinal)(int) = nullptr;
};
