#pragma once

#include <QString>

#include <functional>

// Where a command writes: standard output and standard error in UTF-8,
// whatever the locale, or strings that a test reads.
class Console
{
public:
    // The process's own streams.
    Console();
    // Two sinks instead; `terminal` stands for standard error being a terminal.
    Console(std::function<void(const QString&)> out, std::function<void(const QString&)> err,
        bool terminal = false);

    void out(const QString& text) const;
    void err(const QString& text) const;
    // Whether standard error is a terminal, where a progress line may go.
    bool errIsTerminal() const { return m_terminal; }

private:
    std::function<void(const QString&)> m_out;
    std::function<void(const QString&)> m_err;
    bool m_terminal = false;
};
