// The lines of an ini text as the settings reader keeps them: split at line
// feeds (a carriage return stays with its line), a last line of only blanks
// without its line feed left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzsettings {

inline std::vector<std::string> IniLines(std::string_view text) {
    std::vector<std::string> lines;
    // A byte-order mark belongs to the file, not to its first line.
    std::size_t pos = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string line(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        if (nl == std::string_view::npos && line.find_first_not_of(" \t\r\n") == std::string::npos)
            break;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Whether `after` is `before` with one line changed, or one or two lines put in.
inline bool OneLineChanged(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    if (after.size() < before.size() || after.size() > before.size() + 2)
        return false;
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t kept = head + tail;
    return after.size() == before.size() ? kept + 1 >= before.size() : kept == before.size();
}

} // namespace fuzzsettings
