#include "updater/ZipListing.h"

#include <algorithm>
#include <set>

namespace updater::zip {

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEntrySize = 46;
constexpr unsigned kHostUnix = 3;

std::uint32_t u16(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t u32(std::string_view b, std::size_t at) {
    return u16(b, at) | u16(b, at + 2) << 16;
}

} // namespace

std::optional<std::vector<Entry>> centralDirectory(std::string_view archive) {
    if (archive.size() < kEndSize) return std::nullopt;
    // The end record sits in the last 22 bytes plus a comment of at most 65535 bytes.
    const std::size_t lowest =
        archive.size() > kEndSize + 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
    std::size_t end = archive.size() - kEndSize;
    while (u32(archive, end) != kEndOfDirectory) {
        if (end == lowest) return std::nullopt;
        --end;
    }
    const std::uint32_t count = u16(archive, end + 10);
    const std::uint32_t size = u32(archive, end + 12);
    const std::uint32_t offset = u32(archive, end + 16);
    if (count == 0xFFFF || size == 0xFFFFFFFF || offset == 0xFFFFFFFF) return std::nullopt; // zip64
    if (std::uint64_t(offset) + size > end) return std::nullopt;

    std::vector<Entry> entries;
    std::size_t at = offset;
    const std::size_t limit = std::size_t(offset) + size;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + kEntrySize > limit || u32(archive, at) != kDirectoryEntry) return std::nullopt;
        const unsigned host = std::uint8_t(archive[at + 5]);
        const std::size_t nameLength = u16(archive, at + 28);
        const std::size_t extraLength = u16(archive, at + 30);
        const std::size_t commentLength = u16(archive, at + 32);
        const std::uint32_t external = u32(archive, at + 38);
        const std::size_t next = at + kEntrySize + nameLength + extraLength + commentLength;
        if (next > limit) return std::nullopt;
        Entry e;
        e.name = std::string(archive.substr(at + kEntrySize, nameLength));
        e.symlink = host == kHostUnix && ((external >> 16) & 0xF000) == 0xA000;
        entries.push_back(std::move(e));
        at = next;
    }
    return entries;
}

std::string refusal(const std::vector<Entry>& entries) {
    std::set<std::string_view> names;
    std::vector<std::string_view> links;
    for (const Entry& e : entries) {
        std::string_view name = e.name;
        if (name.empty()) return "an entry without a name";
        if (name.find('\0') != std::string_view::npos) return "a name holding a NUL byte";
        if (name.find('\\') != std::string_view::npos) return "a name holding a backslash";
        if (name.front() == '/') return "an absolute name";
        // A folder entry ends in "/"; its components are checked without that end.
        std::string_view path = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
        std::size_t start = 0;
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string_view part = path.substr(start, slash - start);
            if (part.empty() || part == "." || part == "..")
                return "a name with an empty, \".\" or \"..\" component";
            start = slash + 1;
        }
        if (!names.insert(path).second) return "the same name twice";
        if (e.symlink) links.push_back(path);
    }
    for (const std::string_view link : links) {
        const std::string under = std::string(link) + "/";
        const auto next = names.lower_bound(under);
        if (next != names.end() && next->substr(0, under.size()) == under)
            return "an entry under a symbolic link entry";
    }
    return {};
}

} // namespace updater::zip
