#pragma once

#include <QChar>
#include <QDate>
#include <QString>

// The slip is a Brazilian form: amounts are always written 1.234,56 and
// dates dd/MM/yyyy, whatever the machine's locale says.
namespace Formats {

QChar decimalSeparator();
QChar thousandsSeparator();

QString formatDate(const QDate& date);
// Reads d/M/yyyy; an invalid QDate when the text is not such a date.
QDate parseDate(const QString& text);

} // namespace Formats
