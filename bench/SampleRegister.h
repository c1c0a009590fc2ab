#pragma once

#include "cadastro/RegisterEntry.h"

#include <QList>

// Entries like the ones users keep: a company, a person, a works site in
// turn, with accented text over three lines.
QList<RegisterEntry> sampleEntries(int count);
