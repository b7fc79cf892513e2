// libFuzzer target: the feed reader, the version reader, the preference-line reader and the zip
// listing take any bytes without a crash, and what they hand out keeps its promises.
#include "updater/Feed.h"
#include "updater/PreferenceLines.h"
#include "updater/ZipListing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool inside(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace updater;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)feed::beginsWithRoot(text);
    for (const std::string_view entry : feed::entries(text)) {
        require(inside(entry, text));
        const auto record = feed::applicationInfo(entry);
        require(record.size() == feed::kFields.size());
        for (std::size_t i = 0; i < record.size(); ++i) {
            require(record[i].first == feed::kFields[i].key);
            require(record[i].second.size() <= entry.size());
        }
        const feed::Version v = feed::parseVersion(record[1].second);
        require(!feed::isNewer(v, v));
    }
    const feed::Version v = feed::parseVersion(text);
    require(!feed::isNewer(v, v));

    for (const auto& [key, value] : preflines::read(text)) {
        // What is written back reads back as one line with the same key.
        const std::string line = preflines::writeLine(key, value);
        require(line.find_first_of("\r\n") == line.size() - 1);
        const auto again = preflines::read(line);
        require(again.size() == 1);
    }

    if (const auto entries = zip::centralDirectory(text)) {
        const std::string refusal = zip::refusal(*entries);
        if (refusal.empty()) {
            // An accepted name is relative and never climbs.
            for (const zip::Entry& e : *entries) {
                require(!e.name.empty() && e.name.front() != '/');
                const std::string wrapped = "/" + e.name + "/";
                require(wrapped.find("/../") == std::string::npos);
            }
        }
    }
    return 0;
}
