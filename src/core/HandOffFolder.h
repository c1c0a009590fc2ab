#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A folder of ours for a file that another program reads after we hand it
// over: the mail program and the slip's PDF. It is made in the user's
// runtime folder when the session has one (the user's alone, emptied when
// the session ends), else in the temporary folder, readable by the user
// alone, and it goes with this object. One that outlived its program (a
// crash, a lost display) goes at a later start, once a day has passed: no
// program of ours still hands it over by then.
class HandOffFolder
{
public:
    // The start of the folders' names: "emissor-gps-email-".
    static QString prefix();
    // The start of the names the program gave them before it had a name of
    // its own ("gps-email-"), in the temporary folder, where it left them.
    static QString formerPrefix();
    // $XDG_RUNTIME_DIR when it names a folder by an absolute path (the XDG
    // rules say to ignore a relative one), else the temporary folder.
    static QString base();
    // Removes the folders of ours in `base` last changed more than a day
    // before `now`: named as ours (with a random part of six characters),
    // owned by this user, not links, holding nothing but PDFs. Returns how
    // many went.
    static int removeStale(const QString& base, const QDateTime& now);

    explicit HandOffFolder(const QString& base = HandOffFolder::base());

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString errorString() const { return m_dir.errorString(); }

private:
    QTemporaryDir m_dir;
};
