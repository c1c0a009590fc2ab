#pragma once

#include <QList>
#include <QString>

class QWidget;

// The file dialog as a seam: a test gives the next file name without a
// dialog appearing and sees what the user would have been offered.
class FileDialog
{
public:
    // What the dialog was opened with.
    struct Shown
    {
        QString caption;
        // The folder and file name offered.
        QString proposedPath;
        QString filter;
    };

    // Qt's own dialog (not the desktop's), in Portuguese, asking where to
    // save; confirms before replacing a file. The chosen file's full name, or
    // empty when the user cancelled.
    static QString getSaveFileName(
        QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter);
    // The same dialog asking for an existing file to open, in `folder`.
    static QString getOpenFileName(
        QWidget* parent, const QString& caption, const QString& folder, const QString& filter);

    // Test mode: no dialog appears; each call takes the next queued name,
    // then cancels.
    static void setTestMode(bool on);
    static bool testMode();
    // An empty name stands for Cancel.
    static void setNextFileName(const QString& fileName);
    static QList<Shown> shown();
};
