#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Linux executables have no version resource, so the program carries its own
// in an ELF section of the executable, laid out like the Windows one so that
// the reader asks the same questions. Every node is
//
//   u16 length       bytes from the node's start to the end of its children
//   u16 valueLength  text: UTF-16 units with the terminating zero; binary: bytes
//   u16 type         1 text, 0 binary
//   key              UTF-16, zero-terminated, padded to a 4-byte boundary
//   value            padded to a 4-byte boundary
//   children         each starting on a 4-byte boundary
//
// little-endian throughout. The root "VS_VERSION_INFO" holds "VarFileInfo",
// whose "Translation" lists language / code page pairs (u16 each), and
// "StringFileInfo" with one table of key = text nodes per pair, named like
// 041604E4.
namespace VersionResource {

inline constexpr char kSectionName[] = ".gps_version";
inline constexpr char16_t kRootKey[] = u"VS_VERSION_INFO";
// Lengths are 16-bit, so no block is ever longer than this.
inline constexpr std::size_t kMaxBlockSize = 0xFFFF;

struct Entry
{
    std::u16string_view key;
    std::u16string_view value;
};

namespace detail {

constexpr std::size_t align4(std::size_t n)
{
    return (n + 3) & ~std::size_t(3);
}

constexpr std::size_t headerSize(std::u16string_view key)
{
    return align4(6 + 2 * (key.size() + 1));
}

constexpr std::size_t textSize(std::u16string_view text)
{
    return 2 * (text.size() + 1);
}

constexpr char16_t hexDigit(unsigned v)
{
    return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + (v - 10));
}

// "041604E4": language first, then code page, four upper-case hex digits each.
constexpr std::array<char16_t, 8> tableName(std::uint16_t language, std::uint16_t codePage)
{
    std::array<char16_t, 8> name {};
    for (int i = 0; i < 4; ++i) {
        name[i] = hexDigit((language >> (12 - 4 * i)) & 0xF);
        name[4 + i] = hexDigit((codePage >> (12 - 4 * i)) & 0xF);
    }
    return name;
}

struct Layout
{
    std::size_t table;
    std::size_t stringFileInfo;
    std::size_t translation;
    std::size_t varFileInfo;
    std::size_t root;
};

template <std::size_t K> constexpr Layout layout(const Entry (&entries)[K])
{
    Layout l {};
    l.table = headerSize(u"00000000");
    for (const Entry& e : entries)
        l.table += align4(headerSize(e.key) + textSize(e.value));
    l.stringFileInfo = headerSize(u"StringFileInfo") + align4(l.table);
    l.translation = headerSize(u"Translation") + 4;
    l.varFileInfo = headerSize(u"VarFileInfo") + align4(l.translation);
    l.root = headerSize(kRootKey) + align4(l.stringFileInfo) + align4(l.varFileInfo);
    return l;
}

template <std::size_t N> struct Writer
{
    std::array<unsigned char, N> out {};
    std::size_t pos = 0;

    constexpr void u16(std::size_t v)
    {
        out[pos++] = static_cast<unsigned char>(v & 0xFF);
        out[pos++] = static_cast<unsigned char>((v >> 8) & 0xFF);
    }
    constexpr void text(std::u16string_view s)
    {
        for (char16_t c : s)
            u16(c);
        u16(0);
    }
    constexpr void pad()
    {
        while (pos % 4 != 0)
            out[pos++] = 0;
    }
    constexpr void header(std::size_t length, std::size_t valueLength, int type, std::u16string_view key)
    {
        u16(length);
        u16(valueLength);
        u16(static_cast<std::size_t>(type));
        text(key);
        pad();
    }
};

} // namespace detail

// Size of the block that build() makes from these entries.
template <std::size_t K> constexpr std::size_t blockSize(const Entry (&entries)[K])
{
    return detail::layout(entries).root;
}

// The whole block, at compile time: the language and code page as the
// translation, then one string table for that pair holding the entries in
// order. The translation comes first so that a block cut short still gives
// the strings before the cut.
template <std::size_t N, std::size_t K>
constexpr std::array<unsigned char, N> build(
    std::uint16_t language, std::uint16_t codePage, const Entry (&entries)[K])
{
    static_assert(N <= kMaxBlockSize, "a version block is at most 64 KiB");
    const detail::Layout l = detail::layout(entries);
    const std::array<char16_t, 8> name = detail::tableName(language, codePage);

    detail::Writer<N> w;
    w.header(l.root, 0, 0, kRootKey);
    w.header(l.varFileInfo, 0, 1, u"VarFileInfo");
    w.header(l.translation, 4, 0, u"Translation");
    w.u16(language);
    w.u16(codePage);
    w.pad();
    w.header(l.stringFileInfo, 0, 1, u"StringFileInfo");
    w.header(l.table, 0, 1, std::u16string_view(name.data(), name.size()));
    for (const Entry& e : entries) {
        w.header(detail::headerSize(e.key) + detail::textSize(e.value), e.value.size() + 1, 1, e.key);
        w.text(e.value);
        w.pad();
    }
    return w.out;
}

// The value stored under a path such as "\StringFileInfo\041604E4\Comments"
// (an empty path names the root): the raw bytes of the value, a text value
// still in UTF-16 with its terminating zero. Empty when the path does not
// exist, or when a node on the way or the value itself does not lie wholly
// inside the block; nothing outside the block is ever read.
std::optional<QByteArray> queryValue(const QByteArray& block, const QString& path);

// A text value up to its terminating zero (or its end).
QString textValue(const QByteArray& value);

} // namespace VersionResource
