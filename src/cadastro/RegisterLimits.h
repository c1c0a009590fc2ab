#pragma once

#include <QString>
#include <QtGlobal>

// How much the register may hold, shared by the table, the writer and the
// reader: every register the program can hold is written in a file that it
// reads back, and any file it reads loads in a second or two.
namespace RegisterLimits {

// Entries in the register, far above any real one; inserting stops here.
constexpr int kMaxEntries = 100000;
// ROW elements a file may hold: the entries and, in files of the engine
// that carry a change log, their older versions and deleted rows.
constexpr int kMaxRows = 2 * kMaxEntries;
// Numbers in a change log: one triple per row at most.
constexpr int kMaxChangeLogNumbers = 3 * kMaxRows;
// The longest attribute value a file may hold: a change log of that many
// numbers, each with its separator.
constexpr qsizetype kMaxAttributeBytes = qsizetype(kMaxChangeLogNumbers) * 8;

// The size of the longest file the writer makes for kMaxEntries entries (every
// character of every field written as the longest reference), which is the
// largest file the reader takes.
qint64 maxFileSize();

// Told by the entry page when the register is full.
QString mensagemCheio();
// Told when a register over the bound is to be written; nothing is written.
QString mensagemGrandeDemais();

} // namespace RegisterLimits
