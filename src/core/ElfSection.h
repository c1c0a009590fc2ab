#pragma once

#include <QByteArray>

class QIODevice;

// Finds one section of an ELF file (32 or 64 bit, either byte order) by its
// name, trusting nothing the file says: every offset and size is checked
// against the file before it is used.
namespace ElfSection {

// At most maxSize bytes of the contents of the first section called 'name',
// less when the file ends before the section does; empty when the device is
// not an ELF file, has no such section, or its headers point outside it.
QByteArray read(QIODevice& file, const QByteArray& name, qint64 maxSize);

} // namespace ElfSection
