#include "cli/Console.h"

#include <cstdio>

#include <unistd.h>

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString escape(const QString& text, bool keepLineFeeds)
{
    QString shown;
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control || (keepLineFeeds && c == QLatin1Char('\n')))
            shown += c;
        else
            shown += QStringLiteral("\\x")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

QString Console::escaped(const QString& text)
{
    return escape(text, false);
}

Console::Console()
    : m_out([](const QString& text) { write(stdout, text); })
    , m_err([](const QString& text) { write(stderr, text); })
    , m_terminal(::isatty(STDERR_FILENO) == 1)
{
}

Console::Console(
    std::function<void(const QString&)> out, std::function<void(const QString&)> err, bool terminal)
    : m_out(std::move(out))
    , m_err(std::move(err))
    , m_terminal(terminal)
{
}

void Console::out(const QString& text) const
{
    m_out(escape(text, true));
}

void Console::err(const QString& text) const
{
    m_err(escape(text, true));
}

void Console::progress(const QString& text) const
{
    m_err(text);
}
