// The tools file: reading, checking and writing the engineer's external tools.
#include "devicedata/ExternalToolsFile.h"

#include "devicedata/ExternalToolsIds.h"

#include "corelib/CConf.h"
#include "corelib/QVLastError.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace devicedata {

using namespace tools;

namespace {

// Stands in the file for an empty command: StoredValue writes it and ParseValue turns it back into
// an empty string.
constexpr const char* kNull = "NULL";

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    // Text of blanks only has to leave here, since substr with npos as its start would throw.
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string s) {
    // Taking each character as unsigned char keeps bytes above 127 from reaching tolower as
    // negative values, which is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The characters a key cannot hold as they are, with their escapes.
struct Escape {
    char c;
    const char* code;
};
// The percent sign is in the table itself so that a title already holding an escape survives:
// "50%3D" is stored as "50%253D" and reads back as "50%3D".
constexpr Escape kEscapes[] = {{'%', "%25"}, {'=', "%3D"}, {'[', "%5B"},
                               {']', "%5D"}, {';', "%3B"}, {'#', "%23"}};

} // namespace

ExternalToolsFile::ExternalToolsFile() : m_file(kFile) {}

ExternalToolsFile::ExternalToolsFile(std::string fileName) : m_file(std::move(fileName)) {}

std::string ExternalToolsFile::EscapeTitle(const std::string& title) {
    std::string out;
    for (char c : title) {
        const auto e =
            std::find_if(std::begin(kEscapes), std::end(kEscapes), [c](const Escape& x) { return x.c == c; });
        if (e != std::end(kEscapes))
            out += e->code;
        else
            out += c;
    }
    return out;
}

std::string ExternalToolsFile::UnescapeTitle(const std::string& key) {
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        // An escape needs two more characters after the percent sign; a shorter tail is copied as
        // it stands.
        if (key[i] == '%' && i + 2 < key.size()) {
            const std::string code = "%" + std::string(1, static_cast<char>(std::toupper(key[i + 1]))) +
                                     std::string(1, static_cast<char>(std::toupper(key[i + 2])));
            const auto e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                        [&](const Escape& x) { return code == x.code; });
            if (e != std::end(kEscapes)) {
                out += e->c;
                // Together with the loop's own step this passes all three characters, so a decoded
                // percent sign is not read again as the start of another escape.
                i += 2;
                continue;
            }
        }
        // Sequences outside the table, such as "%41", stay unchanged.
        out += key[i];
    }
    return out;
}

// Joins command and arguments with one quote: ping and -t become ping"-t. The quote is written
// even when there are no arguments.
std::string ExternalToolsFile::StoredValue(const ExternalToolRecord& tool) {
    return (tool.command.empty() ? std::string(kNull) : tool.command) + "\"" + tool.arguments;
}

// Splits at the first quote, so arguments may hold quotes of their own but a command may not,
// which Check enforces. A value without a quote is all command.
ExternalToolRecord ExternalToolsFile::ParseValue(const std::string& title, const std::string& value) {
    ExternalToolRecord tool{title, {}, {}};
    const auto quote = value.find('"');
    tool.command = quote == std::string::npos ? value : value.substr(0, quote);
    if (quote != std::string::npos)
        tool.arguments = value.substr(quote + 1);
    if (tool.command == kNull)
        tool.command.clear();
    return tool;
}

// Measures the escaped form plus one separator: title "A=B" with ping and -t gives 5 + 1 + 7 = 13.
std::size_t ExternalToolsFile::LineLength(const ExternalToolRecord& tool) {
    return EscapeTitle(tool.title).size() + 1 + StoredValue(tool).size();
}

std::vector<ExternalToolRecord> ExternalToolsFile::Load() const {
    CConf conf(m_file);
    std::vector<ExternalToolRecord> tools;
    for (const std::string& key : conf.GetIniSectionAllKey(kSection))
        tools.push_back(ParseValue(UnescapeTitle(key), conf.GetStringValue(kSection, key)));
    return tools;
}

std::vector<std::string> ExternalToolsFile::MenuTitles() const {
    std::vector<std::string> titles;
    // Keys past kMaxTools are left out of the menu, although Load still returns them.
    for (const std::string& key : CConf(m_file).GetIniSectionAllKey(kSection))
        if (titles.size() < static_cast<std::size_t>(kMaxTools))
            titles.push_back(UnescapeTitle(key));
    return titles;
}

// Reads the whole section on each call and returns a copy of the first title that matches
// regardless of case.
std::optional<ExternalToolRecord> ExternalToolsFile::Find(const std::string& title) const {
    for (ExternalToolRecord& tool : Load())
        if (Lower(tool.title) == Lower(title))
            return tool;
    return std::nullopt;
}

// Trims titles and commands in place, so the caller should save this same vector. Stops at the
// first problem and returns its zero-based index; the entries after it are still untrimmed.
std::optional<ExternalToolProblem> ExternalToolsFile::Check(std::vector<ExternalToolRecord>& tools) {
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < tools.size(); ++i) {
        ExternalToolRecord& tool = tools[i];
        tool.title = Trim(tool.title);
        tool.command = Trim(tool.command);
        const int index = static_cast<int>(i);
        if (tool.title.empty())
            return ExternalToolProblem{index, kEmptyTitle};
        // The file's keys are one whatever their case.
        if (std::find(seen.begin(), seen.end(), Lower(tool.title)) != seen.end())
            return ExternalToolProblem{index, kDuplicateTitle};
        // Stored after trimming and lowercasing, so " Ping " and "ping" collide and the later one
        // is reported.
        seen.push_back(Lower(tool.title));
        if (tool.command.find('"') != std::string::npos)
            return ExternalToolProblem{index, kQuoteInCommand};
        if (LineLength(tool) > static_cast<std::size_t>(kMaxLine))
            return ExternalToolProblem{index, kLineTooLong};
    }
    return std::nullopt;
}

// Does no checking of its own, so the list should have passed Check. The error text is set only
// when false is returned.
bool ExternalToolsFile::Save(const std::vector<ExternalToolRecord>& tools, std::string& error) const {
    CConf conf(m_file);
    // The section goes first because SetValue only writes the tools in the list; removed or
    // renamed ones would otherwise keep their old keys.
    if (!conf.RemoveSection(kSection)) {
        error = QVLastError::Instance()->GetLastErrorText();
        return false;
    }
    for (const ExternalToolRecord& tool : tools)
        if (!conf.SetValue(kSection, EscapeTitle(tool.title), StoredValue(tool))) {
            error = QVLastError::Instance()->GetLastErrorText();
            return false;
        }
    return true;
}

// Takes the titles by value because it sorts them. For otherwise equal titles numbered 1, 2 and 4,
// n moves to 2, then 3, and 3 is returned.
int ExternalToolsFile::NextNewToolNumber(std::vector<std::string> titles) {
    std::sort(titles.begin(), titles.end());
    const std::string mark = kNewToolMark;
    int n = 1;
    for (const std::string& title : titles) {
        const auto at = title.find(mark);
        if (at == std::string::npos)
            continue;
        const std::string rest = title.substr(at + mark.size());
        // Text without a number gives 0 from atoi, which cannot match because n starts at 1.
        if (std::atoi(rest.substr(0, rest.find('}')).c_str()) == n)
            ++n;
    }
    return n;
}

} // namespace devicedata
