#pragma once

#include "cadastro/RegisterEntry.h"

#include <QList>
#include <QString>

class ClientDataSet;

// The register's file "GPSData.xml" in the program folder: read once when
// the main window is first shown, written whole when it closes.
class RegisterFile
{
public:
    static const QString nomeArquivo;
    // Shown, then the program ends, when the file cannot be read.
    static const QString mensagemDanificado;
    // %1: the file's full name.
    static const QString mensagemNaoCriado;
    // The file as a message names it: "esse é o cadastro de contribuintes".
    static const QString descricao;

    enum class LoadResult {
        // No file, or a file of 0 bytes: the register starts empty, silently.
        Empty,
        Loaded,
        // Not a sound data packet: the table is untouched, and so is the file.
        Damaged,
    };
    enum class SaveResult {
        Saved,
        // The file could not be written: show mensagemNaoCriado; the old file
        // is intact and the register is still in memory.
        NotCreated,
        // The load found the file damaged: it keeps its content.
        KeptDamaged,
        // More entries than the register may hold (RegisterLimits): nothing
        // written; show RegisterLimits::mensagemGrandeDemais().
        TooLarge,
    };

    // The program folder with or without its trailing separator.
    static QString fullName(const QString& programFolder);

    explicit RegisterFile(const QString& fileName);
    QString fileName() const { return m_fileName; }

    LoadResult load(ClientDataSet* table);
    // Settles a pending change first (saved when a field was written,
    // dropped otherwise), then replaces the file in one step: the new
    // content goes to a file next to it, which takes the old one's place
    // only once it is complete.
    SaveResult save(ClientDataSet* table);
    // mensagemNaoCriado for this file.
    QString naoCriadoText() const;
    // Why the last load or save failed (not for the user).
    QString errorString() const { return m_error; }

    // Reads a file; Empty for no file or 0 bytes. Anything but a regular file
    // (after following links) is Damaged, and is never opened in a way that
    // could block (a named pipe) or act (a device).
    static LoadResult readEntries(const QString& fileName, QList<RegisterEntry>* entries, QString* error);
    // Writes a whole file atomically; false leaves any old file as it was.
    // The new file keeps the old one's owner, group and permissions where
    // the process may set them. Refused, with nothing written, for more
    // entries than the register may hold and for anything but a regular file
    // in the file's place.
    static bool writeEntries(const QString& fileName, const QList<RegisterEntry>& entries, QString* error);
    // Whether a register of that many entries may be written (and read back).
    static bool withinLimits(const QList<RegisterEntry>& entries);

private:
    QString m_fileName;
    bool m_damaged = false;
    QString m_error;
};
