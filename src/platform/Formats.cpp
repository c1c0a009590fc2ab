#include "platform/Formats.h"

#include <QLocale>

namespace {
QChar g_thousands;
}

namespace Formats {

QChar decimalSeparator()
{
    return QLatin1Char(',');
}

QChar thousandsSeparator()
{
    if (!g_thousands.isNull())
        return g_thousands;
    const QString group = QLocale::system().groupSeparator();
    // A system whose group separator is the decimal comma (or none at all)
    // would make amounts unreadable; fall back to the Brazilian point.
    if (group.size() != 1 || group.at(0) == decimalSeparator())
        return QLatin1Char('.');
    return group.at(0);
}

void setThousandsSeparator(QChar separator)
{
    g_thousands = separator;
}

QString formatDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate parseDate(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    return date;
}

} // namespace Formats
