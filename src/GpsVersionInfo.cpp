// The executable's own version data. This file is compiled straight into the
// executable rather than into a library: the linker drops library objects
// that nothing refers to, and nothing refers to this one. "retain" keeps the
// section even when unused sections are collected.

#include "core/VersionResource.h"

#if !defined(GPS_FILE_VERSION) || !defined(GPS_EXECUTABLE)
#error "GPS_FILE_VERSION and GPS_EXECUTABLE must be defined by the build"
#endif

namespace {

constexpr VersionResource::Entry kVersao[] = {
    { u"CompanyName", u"Projeto GPS Linux" },
    { u"FileDescription", u"Preenchimento e impressão da GPS" },
    { u"FileVersion", u"" GPS_FILE_VERSION },
    { u"InternalName", u"" GPS_EXECUTABLE },
    { u"LegalCopyright", u"Copyright © 2026 Projeto GPS Linux. Licença GPL-3.0-or-later." },
    { u"LegalTradeMarks", u"" },
    { u"OriginalFilename", u"" GPS_EXECUTABLE },
    { u"ProductName", u"Emissor de GPS" },
    { u"ProductVersion", u"" GPS_FILE_VERSION },
    { u"Comments", u"Preenchimento, conferência e impressão da Guia da Previdência Social" },
};

// Portuguese (Brazil), code page 1252: string table 041604E4.
constexpr std::uint16_t kLanguage = 0x0416;
constexpr std::uint16_t kCodePage = 0x04E4;

static_assert(std::string_view(VersionResource::kSectionName) == ".gps_version");
[[gnu::section(".gps_version"), gnu::used, gnu::retain]] //
constexpr auto kGpsVersionInfo
    = VersionResource::build<VersionResource::blockSize(kVersao)>(kLanguage, kCodePage, kVersao);

} // namespace
