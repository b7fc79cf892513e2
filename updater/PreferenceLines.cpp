/*
 * Reads and writes preference text without touching a file. read splits the content into lines and
 * passes each non-empty one to readLine, and writeLine builds the text for one entry. A malformed
 * line is not rejected: it yields a pair whose key or value may be empty.
 */
#include "updater/PreferenceLines.h"

#include <algorithm>

namespace updater::preflines {

std::pair<std::string, std::string> readLine(std::string_view line) {
    std::string key;
    if (const std::size_t open = line.find('<'); open != std::string_view::npos) {
        const std::string_view rest = line.substr(open + 1);
        key = std::string(rest.substr(0, rest.find_first_of("<>")));
    }
    std::string value;
    if (const std::size_t close = line.find('>'); close != std::string_view::npos) {
        const std::string_view rest = line.substr(close + 1);
        // A failed find returns npos, the largest value, so min picks whichever end mark exists,
        // and with neither the rest of the line is taken. For "<a>b</a>" the rest is "b</a>", cut
        // at 1 to "b".
        value = std::string(rest.substr(0, std::min(rest.find('>'), rest.find("</"))));
    }
    return {std::move(key), std::move(value)};
}

std::vector<std::pair<std::string, std::string>> read(std::string_view content) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = content.size();
        if (end > start) lines.push_back(readLine(content.substr(start, end - start)));
        // When the last line has no line end, this moves start past the content and ends the loop.
        start =
            end + ((end + 1 < content.size() && content[end] == '\r' && content[end + 1] == '\n')
                       ? 2
                       : 1);
    }
    return lines;
}

namespace {

// Replaces byte for byte, so "\r\n" becomes two blanks.
std::string oneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

} // namespace

std::string writeLine(std::string_view key, std::string_view value) {
    const std::string k = oneLine(key);
    return "<" + k + ">" + oneLine(value) + "</" + k + ">\n";
}

} // namespace updater::preflines
