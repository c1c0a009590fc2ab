#pragma once

#include <QString>

#include <functional>

// Where a command writes: standard output and standard error in UTF-8,
// whatever the locale, or strings that a test reads. What is written may
// hold what a file or the user gave: every control character but the line
// feed is shown escaped ("\x1B"), so that none of it can act on the
// terminal.
class Console
{
public:
    // The text with every control character escaped, line feeds too: a
    // value quoted inside a message stays on its line.
    static QString escaped(const QString& text);

    // The process's own streams.
    Console();
    // Two sinks instead; `terminal` stands for standard error being a terminal.
    Console(std::function<void(const QString&)> out, std::function<void(const QString&)> err,
        bool terminal = false);

    void out(const QString& text) const;
    void err(const QString& text) const;
    // The program's own line on the terminal, drawn with its own control
    // sequences: nothing in it may come from a file or the user.
    void progress(const QString& text) const;
    // Whether standard error is a terminal, where a progress line may go.
    bool errIsTerminal() const { return m_terminal; }

private:
    std::function<void(const QString&)> m_out;
    std::function<void(const QString&)> m_err;
    bool m_terminal = false;
};
