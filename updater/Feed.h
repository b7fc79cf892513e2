// The update feed's text format: the root test, the application entries, the 25 fields of an
// entry and the version numbers. Plain C++ over bytes, so the fuzz target builds without Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace updater::feed {

// One field of an entry: its tag name (written "<tag>value</tag>") and its record key.
struct Field {
    std::string_view tag;
    std::string_view key;
};

// The 25 fields in the order they are read.
extern const std::array<Field, 25> kFields;

// True when the document begins with "<upvane>" (letter case ignored), as its very first bytes.
bool beginsWithRoot(std::string_view document);

// The entries of the document in order: the text after each "<application>" marker up to the
// next marker or the end. Text before the first marker is not an entry.
std::vector<std::string_view> entries(std::string_view document);

// The value of one field in an entry: the text after the first opening tag up to the next
// opening tag of the same field (or the entry's end), cut before the first closing tag; empty
// when the opening tag is missing. Tags match ignoring letter case; the value is not trimmed.
std::string_view fieldValue(std::string_view entry, std::string_view tag);

// The entry record: the 25 (key, value) pairs in field order.
std::vector<std::pair<std::string, std::string>> applicationInfo(std::string_view entry);

// A version triple; a feed version reads as the numbers at the start of its first three
// dot-separated fields (leading blanks skipped, an optional sign, clamped to 32 bits, 0 when a
// field has no number), so "1.6b2" is 1.6.0 and "v2" is 0.0.0.
struct Version {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t bug = 0;
};
Version parseVersion(std::string_view text);

// True when `offered` is greater than `running` in the order major, minor, bug.
bool isNewer(const Version& offered, const Version& running);

// ASCII case-insensitive equality and search, the feed's rule for names and tags.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from = 0);

} // namespace updater::feed
