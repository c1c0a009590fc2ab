#include "core/Formats.h"

namespace Formats {

QChar decimalSeparator()
{
    return QLatin1Char(',');
}

QChar thousandsSeparator()
{
    return QLatin1Char('.');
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
