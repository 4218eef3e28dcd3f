// Line and word helpers shared by the table and configuration parsers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textlines {

inline std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (end == text.size() && line.empty()) {
            break;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Calls fn(line, offset) for each line of the text, without its line end;
// offset is where the line starts in the text. No line is copied.
template <typename Fn> void forEachLine(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        fn(line, start);
        start = next;
    }
}

// The first of the characters of `set` in s: string_view::find_first_of
// asks memchr once per character of s, far too slow for every line of a table.
inline std::size_t findAny(std::string_view s, std::string_view set, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        for (char c : set)
            if (s[i] == c)
                return i;
    return std::string_view::npos;
}

inline std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

inline std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') {
            ++j;
        }
        if (j > i) {
            out.push_back(s.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

inline bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

inline bool isNumber(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

inline int toInt(std::string_view s, int fallback = 0) {
    if (!isNumber(s) || s.size() > 9) {
        return fallback;
    }
    return std::stoi(std::string(s));
}

// "HQ-CORE1#show ip route" or a bare "router>": the device prompt echoed with the command.
// The first word is all that is looked at: a blank before any "#" or ">"
// says no.
inline bool isPromptLine(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' || line[i] == '>')
            return i > 0;
        if (line[i] == ' ' || line[i] == '\t')
            return false;
    }
    return false;
}

} // namespace textlines
