// Reading show tables by their column header. Each platform prints its own
// column order and adds columns of its own (moves, age, flags), so a table's
// header line says where each field is. Also here: the lines around tables
// that are never entries, and the shapes that make a line an entry at all.
#pragma once

#include "ParseSkip.h"
#include "TextLines.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace columntable {

inline char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

inline bool istartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A title a parser knows ("Hardware Addr") and the field it stands for.
struct Title {
    std::string_view text;
    int field;
};

// The columns of one header line, left to right.
class Header {
public:
    static constexpr int kUnknown = -1;

    // Titles are matched word by word without regard to case, the longest
    // known title first, so "MAC Address" is one column and "Secure NTFY" two.
    static Header read(std::string_view line, std::span<const Title> titles) {
        Header h;
        const auto w = textlines::words(line);
        std::size_t i = 0;
        while (i < w.size()) {
            std::size_t bestLen = 0;
            int bestField = kUnknown;
            for (const Title& t : titles) {
                const std::size_t n = matchedWords(w, i, t.text);
                if (n > bestLen) {
                    bestLen = n;
                    bestField = t.field;
                }
            }
            h.m_columns.push_back({bestField, static_cast<std::size_t>(w[i].data() - line.data())});
            i += bestLen ? bestLen : 1;
        }
        return h;
    }

    bool empty() const { return m_columns.empty(); }
    std::size_t size() const { return m_columns.size(); }
    // The column's place from the left, or -1.
    int indexOf(int field) const {
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            if (m_columns[i].field == field) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    bool has(int field) const { return indexOf(field) >= 0; }
    bool isLast(int field) const { return !m_columns.empty() && m_columns.back().field == field; }
    // Where the column's title starts in its line.
    std::size_t startOf(int field) const {
        const int i = indexOf(field);
        return i < 0 ? std::string_view::npos : m_columns[static_cast<std::size_t>(i)].start;
    }

private:
    struct Column {
        int field;
        std::size_t start;
    };

    // How many words of w from i spell the title; 0 when they do not.
    static std::size_t matchedWords(const std::vector<std::string_view>& w, std::size_t i,
                                    std::string_view title) {
        std::size_t n = 0;
        while (!title.empty()) {
            const std::size_t gap = title.find(' ');
            const std::string_view part = title.substr(0, gap);
            if (i + n >= w.size() || !iequals(w[i + n], part)) {
                return 0;
            }
            ++n;
            title = gap == std::string_view::npos ? std::string_view() : title.substr(gap + 1);
        }
        return n;
    }

    std::vector<Column> m_columns;
};

// "10.1.1.1", and "10.1.1.300" too: a mistyped address is still meant as one.
inline bool looksLikeIpv4(std::string_view w) {
    int groups = 0;
    std::size_t digits = 0;
    for (char c : w) {
        if (isDigit(c)) {
            if (++digits > 3) {
                return false;
            }
        } else if (c == '.' && digits > 0) {
            ++groups;
            digits = 0;
        } else {
            return false;
        }
    }
    return groups == 3 && digits > 0;
}

// "0011.2233.4455", "00:11:22:33:44:55", "00-11-22-33-44-55", by their
// punctuation only: a bad digit does not stop a line being an entry.
inline bool looksLikeMac(std::string_view w) {
    if (w.size() == 14) {
        return w[4] == '.' && w[9] == '.';
    }
    if (w.size() == 17) {
        const char sep = w[2];
        return (sep == ':' || sep == '-') && w[5] == sep && w[8] == sep && w[11] == sep && w[14] == sep;
    }
    return false;
}

// "-------", "---------+--------+----", "=====": the rules under headers and between entries.
inline bool isSeparatorLine(std::string_view line) {
    int rule = 0;
    for (char c : line) {
        if (c == '-' || c == '=') {
            ++rule;
        } else if (c != '+' && c != ' ' && c != '\t') {
            return false;
        }
    }
    return rule >= 3;
}

// "Thu Jan  1 12:00:00.000 UTC" (IOS-XR before each output), and the
// "Load for ...", "Time source is ..." and "No time source, ..." lines of a
// timestamped exec session.
inline bool isTimestampLine(std::string_view line) {
    static constexpr std::string_view kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (textlines::startsWith(line, "Load for ") || textlines::startsWith(line, "Time source is ") ||
        textlines::startsWith(line, "No time source, ")) {
        return true;
    }
    if (line.size() < 12 || line[3] != ' ' || line.find(':') == std::string_view::npos) {
        return false;
    }
    const std::string_view day = line.substr(0, 3);
    const std::string_view month = textlines::trim(line.substr(4)).substr(0, 3);
    bool dayOk = false;
    bool monthOk = false;
    for (std::string_view d : kDays) {
        dayOk = dayOk || d == day;
    }
    for (std::string_view m : kMonths) {
        monthOk = monthOk || m == month;
    }
    return dayOk && monthOk;
}

// "Total Mac Addresses for this criterion: 5", "Total cdp entries displayed : 3", ...
inline bool isTotalLine(std::string_view line) {
    return istartsWith(line, "Total ");
}

inline std::string_view withoutTrailingComma(std::string_view w) {
    while (!w.empty() && w.back() == ',') {
        w.remove_suffix(1);
    }
    return w;
}

// The text of the line from the word on (the word a view into the line).
inline std::string_view restOfLine(std::string_view line, std::string_view word) {
    return textlines::trim(line.substr(static_cast<std::size_t>(word.data() - line.data())));
}

// The text from word `from` up to, not including, word `to` (both views into the line).
inline std::string_view textBetween(std::string_view line, std::string_view from, std::string_view to) {
    const auto a = static_cast<std::size_t>(from.data() - line.data());
    const auto b = static_cast<std::size_t>(to.data() - line.data());
    return textlines::trim(line.substr(a, b > a ? b - a : 0));
}

inline bool hasDigit(std::string_view w) {
    for (char c : w) {
        if (isDigit(c)) {
            return true;
        }
    }
    return false;
}

inline bool allLetters(std::string_view w) {
    for (char c : w) {
        if (!isLetter(c)) {
            return false;
        }
    }
    return !w.empty();
}

// Neighbour tables print "Gig 0/1" where other tables say "Gig0/1": the name
// is taken joined, so that it expands to its full form like any other. Moves
// i past the words taken.
inline std::string joinedInterface(const std::vector<std::string_view>& w, std::size_t& i) {
    if (i >= w.size()) {
        return {};
    }
    std::string name(w[i++]);
    if (allLetters(name) && i < w.size() && !w[i].empty() && isDigit(w[i][0])) {
        name.append(w[i++]);
    }
    return name;
}

// "R2(SSI1234)": a serial number in parentheses is not part of the host name.
inline std::string_view withoutSerial(std::string_view id) {
    const std::size_t paren = id.find('(');
    return paren == std::string_view::npos || paren == 0 ? id : id.substr(0, paren);
}

// A first-column value too long for its column (a CDP or LLDP device id)
// printed on a line of its own; the rest of its row follows, indented.
template <typename T> class WrappedRows {
public:
    explicit WrappedRows(ParseResult<T>& r) : m_r(r) {}

    struct Row {
        std::string_view first;
        std::size_t rest = 1; // where the other columns start among the line's words
    };

    // The row a table line gives; nothing while a lone first column waits for its rest.
    std::optional<Row> next(int lineNo, std::string_view raw, const std::vector<std::string_view>& w) {
        const bool indented = !raw.empty() && (raw.front() == ' ' || raw.front() == '\t');
        if (!m_held.empty() && indented) {
            const Row row{m_held, 0};
            m_held = {};
            return row;
        }
        flush();
        if (w.size() == 1 && !indented) {
            m_held = w[0];
            m_heldLine = lineNo;
            m_heldRaw = raw;
            return std::nullopt;
        }
        return Row{w.empty() ? std::string_view() : w[0], 1};
    }

    // A held value whose row never came is reported.
    void flush() {
        if (!m_held.empty()) {
            textlines::skip(m_r, m_heldLine, m_heldRaw, "device id without the rest of its row");
        }
        m_held = {};
    }

private:
    ParseResult<T>& m_r;
    std::string_view m_held;
    std::string_view m_heldRaw;
    int m_heldLine = 0;
};

} // namespace columntable
