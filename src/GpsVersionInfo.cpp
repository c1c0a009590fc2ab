// The executable's own version data. This file is compiled straight into the
// executable rather than into a library: the linker drops library objects
// that nothing refers to, and nothing refers to this one. "retain" keeps the
// section even when unused sections are collected.

#include "core/VersionResource.h"

#ifndef GPS_FILE_VERSION
#error "GPS_FILE_VERSION must be defined by the build"
#endif

namespace {

constexpr VersionResource::Entry kVersao[] = {
    { u"CompanyName", u"Projeto GPS Linux" },
    { u"FileDescription", u"Preenchimento e impressão da GPS" },
    { u"FileVersion", u"" GPS_FILE_VERSION },
    { u"InternalName", u"gps" },
    { u"LegalCopyright", u"Copyright © Projeto GPS Linux. Distribuição livre." },
    { u"LegalTradeMarks", u"" },
    { u"OriginalFilename", u"gps" },
    { u"ProductName", u"GPS - Guia da Previdência Social" },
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
