// The line format of the updater's preference file: "<key>value</key>", one entry a line.
// Plain C++ over bytes, so the fuzz target builds without Qt.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace updater::preflines {

// Key and value of one line (without its line end). Key: after the first "<" up to the next
// "<" or ">" (or the end); empty without a "<". Value: after the first ">" up to the next ">"
// or "</" (or the end); empty without a ">".
std::pair<std::string, std::string> readLine(std::string_view line);

// Every non-empty line of `content` (line ends "\n", "\r\n" or "\r"), in file order; a caller
// that keeps a dictionary lets a later line of a key replace the earlier one.
std::vector<std::pair<std::string, std::string>> read(std::string_view content);

// One line with its "\n". A line end inside the key or value becomes a blank, so one entry
// always stays one line.
std::string writeLine(std::string_view key, std::string_view value);

} // namespace updater::preflines
