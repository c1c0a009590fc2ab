#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// Process-wide number and date formats. The decimal separator is always ","
// and dates are always dd/MM/yyyy, whatever the system's locale says; only
// the thousands separator follows the system.
namespace Formats {

QChar decimalSeparator();
QChar thousandsSeparator();
// Tests set the thousands separator to see both common systems; an empty
// QChar restores the system's.
void setThousandsSeparator(QChar separator);

QString formatDate(const QDate& date);
// Reads d/M/yyyy; an invalid QDate when the text is not such a date.
QDate parseDate(const QString& text);

} // namespace Formats
