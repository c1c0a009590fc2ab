#pragma once

#include <QString>

// Where the program keeps its register: the one place that decides it, for
// the window and for the commands alike.
namespace RegisterLocation {

// The register of a program that lives in `programFolder`.
QString fileName(const QString& programFolder);
// The register of the running executable.
QString fileName();

} // namespace RegisterLocation
