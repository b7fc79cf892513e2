/*
 * Cuts a feed document into entries and fields by plain text search, and turns version texts into
 * numbers that can be compared. applicationInfo runs fieldValue over one entry for each row of
 * kFields; entries does not test the root itself, so a caller that cares asks beginsWithRoot
 * first. Entries and field values are views into the caller's bytes, which must outlive them,
 * while applicationInfo copies into strings. Nothing here keeps state or reports an error: a
 * missing tag gives an empty value and an unreadable number gives 0.
 */
#include "updater/Feed.h"

#include <algorithm>
#include <limits>

namespace updater::feed {

// The row order is the record's order. The row count must match the array size: an extra row fails
// to compile, but a missing one would leave a blank tag and key at the end.
const std::array<Field, 25> kFields = {{
    {"name", "Name"},
    {"ub_version", "UBVersion"},
    {"intel_version", "IntelVersion"},
    {"ppc_version", "PPCVersion"},
    {"ub_webpage", "UBWebpageURL"},
    {"intel_webpage", "IntelWebpageURL"},
    {"ppc_webpage", "PPCWebpageURL"},
    {"ub_releasenote", "UBReleasenotesURL"},
    {"intel_releasenote", "IntelReleasenotesURL"},
    {"ppc_releasenote", "PPCReleasenotesURL"},
    {"ub_download", "UBDownloadURL"},
    {"intel_download", "IntelDownloadURL"},
    {"ppc_download", "PPCDownloadURL"},
    {"ub_signature", "UBArchiveMD5"},
    {"intel_signature", "IntelArchiveMD5"},
    {"ppc_signature", "PPCArchiveMD5"},
    {"ub_notification_title", "UBNotificationTitle"},
    {"ub_notification_message", "UBNotificationMessage"},
    {"ub_notification_url", "UBNotificationURL"},
    {"intel_notification_title", "IntelNotificationTitle"},
    {"intel_notification_message", "IntelNotificationMessage"},
    {"intel_notification_url", "IntelNotificationURL"},
    {"ppc_notification_title", "PPCNotificationTitle"},
    {"ppc_notification_message", "PPCNotificationMessage"},
    {"ppc_notification_url", "PPCNotificationURL"},
}};

namespace {

// Folds A to Z only, whatever the locale, so the bytes of multi-byte UTF-8 characters compare
// exactly.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

constexpr std::string_view kRoot = "<upvane>";
constexpr std::string_view kMarker = "<application>";

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= text.size() ? from : std::string_view::npos;
    if (needle.size() > text.size()) return std::string_view::npos;
    const char first = needle[0];
    if (lower(first) == first && !(first >= 'a' && first <= 'z')) {
        // A first byte without case ("<" of every tag): the library's search finds it fast.
        for (std::size_t i = text.find(first, from); i != std::string_view::npos;
             i = text.find(first, i + 1)) {
            // Later hits lie further right, so once the needle no longer fits, none of them can
            // match.
            if (i + needle.size() > text.size()) break;
            if (equalsIgnoringCase(text.substr(i, needle.size()), needle)) return i;
        }
        return std::string_view::npos;
    }
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (lower(text[i]) != lower(first)) continue;
        if (equalsIgnoringCase(text.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

// A byte order mark, a blank or an XML declaration in front makes this false, as does an attribute
// inside the tag.
bool beginsWithRoot(std::string_view document) {
    return document.size() >= kRoot.size() &&
           equalsIgnoringCase(document.substr(0, kRoot.size()), kRoot);
}

std::vector<std::string_view> entries(std::string_view document) {
    std::vector<std::string_view> found;
    std::size_t at = findIgnoringCase(document, kMarker);
    while (at != std::string_view::npos) {
        // Searching on from behind the marker guarantees progress. "<application>A<application>B"
        // gives "A" and "B"; two adjacent markers give an empty entry, which is kept.
        const std::size_t start = at + kMarker.size();
        const std::size_t next = findIgnoringCase(document, kMarker, start);
        found.push_back(document.substr(
            start, next == std::string_view::npos ? std::string_view::npos : next - start));
        at = next;
    }
    return found;
}

std::string_view fieldValue(std::string_view entry, std::string_view tag) {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t at = findIgnoringCase(entry, open);
    if (at == std::string_view::npos) return {};
    std::string_view value = entry.substr(at + open.size());
    // Cutting at a repeated opening tag first keeps an unclosed field from swallowing its
    // duplicate: "<name>A<name>B</name>" gives "A". With neither a second opening nor a closing
    // tag, the value runs to the end of the entry.
    if (const std::size_t again = findIgnoringCase(value, open); again != std::string_view::npos)
        value = value.substr(0, again);
    if (const std::size_t end = findIgnoringCase(value, close); end != std::string_view::npos)
        value = value.substr(0, end);
    return value;
}

std::vector<std::pair<std::string, std::string>> applicationInfo(std::string_view entry) {
    std::vector<std::pair<std::string, std::string>> record;
    record.reserve(kFields.size());
    // A missing tag still adds its pair, with an empty value, so the record has the same keys in
    // the same places for every entry.
    for (const Field& f : kFields)
        record.emplace_back(std::string(f.key), std::string(fieldValue(entry, f.tag)));
    return record;
}

namespace {

std::int32_t leadingNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() &&
           (field[i] == ' ' || field[i] == '\t' || field[i] == '\n' || field[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    // One above the largest 32-bit value, because the negative range reaches one further:
    // -2147483648 must survive, while the same digits without a sign end as 2147483647.
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t n = 0;
    // Clamping after each digit keeps n * 10 far inside 64 bits, however long the digit run is.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        n = std::min<std::int64_t>(n * 10 + (field[i] - '0'), limit);
    if (negative)
        return std::int32_t(std::max<std::int64_t>(-n, std::numeric_limits<std::int32_t>::min()));
    return std::int32_t(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

Version parseVersion(std::string_view text) {
    std::int32_t numbers[3] = {0, 0, 0};
    std::size_t start = 0;
    for (int field = 0; field < 3 && start <= text.size(); ++field) {
        const std::size_t dot = text.find('.', start);
        numbers[field] = leadingNumber(text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return {numbers[0], numbers[1], numbers[2]};
}

// Compares numbers, not text, so 1.10.0 is newer than 1.9.5. Equal versions are not newer.
bool isNewer(const Version& offered, const Version& running) {
    if (running.major < offered.major) return true;
    if (running.major != offered.major) return false;
    if (running.minor < offered.minor) return true;
    if (running.minor != offered.minor) return false;
    return running.bug < offered.bug;
}

} // namespace updater::feed
