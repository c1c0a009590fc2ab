#pragma once

#include <QString>

// Where the register file lives, decided once when the program starts.
//
// A copy that runs from its build folder, or from any folder a user unpacked
// it into, keeps the file next to its executable, as the program always has.
// An installed copy (its executable in the bin folder of the prefix the build
// installs into) usually cannot write there, so it keeps the file in the
// user's data folder, $XDG_DATA_HOME/gps (~/.local/share/gps by default), and
// makes that folder when it first saves. Who runs it, root included, does not
// change the choice.
struct RegisterLocation
{
    enum class Kind {
        NextToProgram,
        UserData,
    };

    Kind kind = Kind::NextToProgram;
    // Without a trailing separator.
    QString folder;
    // The register file's full name in that folder.
    QString fileName;
    // The user's local holidays, beside the register.
    QString holidaysFileName;

    // The rule itself. Folders are compared as the file system resolves them,
    // so a link to the installed bin folder (/bin for /usr/bin) still counts
    // as installed.
    static RegisterLocation decide(
        const QString& programFolder, const QString& installedBinFolder, const QString& userDataFolder);
    // The file next to a program in that folder.
    static RegisterLocation nextToProgram(const QString& programFolder);

    // This process, from its own executable: decided on the first call, the
    // same answer afterwards. Needs no application object.
    static RegisterLocation current();
    // The folder of this process's executable.
    static QString programFolder();
    // Where the build installs the executable.
    static QString installedBinFolder();
    // $XDG_DATA_HOME/gps, or ~/.local/share/gps when XDG_DATA_HOME is unset,
    // empty or relative.
    static QString userDataFolder();

    // For the user's data folder: makes it, and any missing folder above it,
    // readable by the user alone. True when the folder is there afterwards;
    // the next to the program case never makes anything.
    bool makeFolder() const;
};
