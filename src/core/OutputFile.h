#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// A file the program writes where it is told to: the whole of it or
// nothing. The new content goes to an unnamed file in the folder the name
// lies in, as the system resolves that folder, and takes the name only once
// complete, so a full disk leaves any older file as it was. Only a regular
// file is ever replaced, and it keeps its owner, group and permissions
// (where the process may set them): a device, a named pipe, a socket or a
// folder at the name is refused untouched. So is a file asked to be kept
// (the register, the batch's input) under whatever name it is reached.
class OutputFile
{
public:
    enum class Links {
        // A symbolic link at the name is refused: neither it nor what it
        // leads to is touched, wherever it was put and by whom.
        Refuse,
        // The file the link leads to is written, in its own folder; a link
        // that leads nowhere is refused. For a file of the program's own.
        Follow,
    };

    enum class Problem {
        None,
        // The folder cannot be reached, is not a folder, takes no new file
        // or the writing failed: see systemError().
        System,
        // Something other than a regular file stands at the name.
        Folder,
        Link,
        LinkToNothing,
        Device,
        Pipe,
        Socket,
        // The name leads to one of the files to keep: see keptIndex().
        Kept,
        // Nothing was written before commit().
        Nothing,
    };

    explicit OutputFile(const QString& fileName, Links links = Links::Refuse);
    // Without commit(), nothing of the new content stays.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Files this one must never take the place of: the same file under any
    // name (another spelling, a hard link, a link to it), or, when there is
    // none yet, the same name in the same folder.
    void setKept(const QStringList& fileNames) { m_kept = fileNames; }

    bool open();
    // Where the content goes, open for writing after open().
    QFile* device() { return &m_file; }
    // Puts the new file in place; the checks of open() are made again
    // first, in case the name was taken meanwhile.
    bool commit();
    // Drops what was written.
    void cancel();

    Problem problem() const { return m_problem; }
    // The system's error number, for Problem::System.
    int systemError() const { return m_errno; }
    // Which of setKept()'s files the name leads to, for Problem::Kept.
    int keptIndex() const { return m_keptIndex; }
    // What went wrong, in English (not for the user).
    QString errorString() const;

private:
    bool fail(Problem problem, int error = 0);
    bool check();
    bool create();
    bool keepOwnerAndMode();

    QString m_fileName;
    Links m_links;
    QStringList m_kept;
    QFile m_file;
    // The folder, held open so that every step is made in the same one.
    int m_folder = -1;
    QByteArray m_name;
    int m_fd = -1;
    // The file already has a name of its own (where the system keeps no
    // unnamed files): taken away again unless committed.
    QByteArray m_temporaryName;
    // The regular file at the name, when there is one.
    bool m_replacing = false;
    uint m_owner = 0;
    uint m_group = 0;
    uint m_mode = 0;
    Problem m_problem = Problem::None;
    int m_errno = 0;
    int m_keptIndex = -1;
    QString m_error;
};
