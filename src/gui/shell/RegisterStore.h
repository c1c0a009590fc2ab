#pragma once

#include "cadastro/RegisterLocation.h"

#include <QString>

class ClientDataSet;
class QWidget;

// The register's file as the main window keeps it: read once, when the
// window is first shown; written whole when it closes or the session ends.
// A damaged file is never written over. A folder of the user's that is
// not there yet is made on the first save.
class RegisterStore
{
public:
    RegisterStore(ClientDataSet* table, const RegisterLocation& location);

    QString fileName() const { return m_location.fileName; }
    QString holidaysFileName() const { return m_location.holidaysFileName; }

    // Reads the file into the table the first time. False when it finds the
    // file damaged: the message has been shown, the table and the file are
    // untouched; later calls do nothing.
    bool load(QWidget* parent);
    // Writes the table (a pending change settled first); when it cannot, the
    // message is shown, the old file stays, and false comes back.
    bool save(QWidget* parent);
    // The same without a word, for the end of the session.
    bool saveQuietly();

private:
    // Nothing to write: never read, or read as damaged.
    bool keepsFile() const { return m_damaged || !m_loaded; }

    ClientDataSet* m_table;
    RegisterLocation m_location;
    bool m_loaded = false;
    bool m_damaged = false;
};
