#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// Reads a CSV file as spreadsheet programs in Brazil save it, one record at
// a time: fields separated by ";", quoted fields (with "" for a quote) that
// may hold the separator and line breaks, records ended by CR LF or LF. The
// text is UTF-8 (a leading byte-order mark is dropped) or Windows-1252,
// decided for each record on its own bytes: a record that is valid UTF-8 is
// read as UTF-8, any other as Windows-1252, so a file put together from
// files of both kinds reads right throughout. Only the record being read is
// held in memory.
class CsvReader
{
public:
    struct Record
    {
        // The line the record starts on, counting from 1.
        int line = 0;
        QStringList fields;
        // The record was not valid UTF-8.
        bool windows1252 = false;
    };

    // Longest record taken: a quote that is never closed must not make the
    // rest of the file one field.
    static constexpr int kMaxRecordBytes = 64 * 1024;

    explicit CsvReader(QIODevice* device, char separator = ';');

    // The next record; false at the end of the file or on an error.
    bool next(Record* record);
    // Why reading stopped early, in Portuguese; empty at a clean end.
    QString errorString() const { return m_error; }

private:
    bool fill();
    int peek();
    int get();
    bool fail(const QString& message);

    QIODevice* m_device;
    char m_separator;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_started = false;
    int m_line = 1;
    QString m_error;
};
