/*
 * Resolves the register file's full path through RegisterFile::fullName, by default for the
 * running executable's folder.
 */
#include "shell/RegisterLocation.h"

#include "register/RegisterFile.h"

#include <QCoreApplication>

namespace RegisterLocation {

QString fileName(const QString& programFolder)
{
    return RegisterFile::fullName(programFolder);
}

QString fileName()
{
    return fileName(QCoreApplication::applicationDirPath());
}

} // namespace RegisterLocation
