// The engineer's external tools as the tools file ("qvtools.ini", section
// "tools") keeps them: one line per tool, in menu order,
//
//     title=command"arguments
//
// The command is "NULL" when it is empty; the first double quote ends it, so
// a command cannot hold one, while the arguments are kept exactly as typed
// (further double quotes included). A value without a double quote is all
// command.
//
// The title is the key. The settings reader takes "=" as the end of a key, a
// line that begins with "[" as a section and one that begins with ";" or "#"
// as a comment, and compares keys without regard to case; so a title is
// stored with these characters escaped, "%" as "%25", "=" as "%3D", "[" as
// "%5B", "]" as "%5D", ";" as "%3B" and "#" as "%23", and read back with the
// escapes undone (any other "%" stays as it is). Two titles that differ only
// in case are one key and are refused. The value needs no escaping: the
// reader takes everything after the key's "=" as it stands.
//
// A tool's line (escaped title, "=" and value) holds at most 511 characters;
// a longer one is refused, never cut.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace devicedata {

struct ExternalToolRecord {
    std::string title;
    std::string command;
    std::string arguments;
    bool operator==(const ExternalToolRecord&) const = default;
};

// Why a list of tools cannot be saved: the offending tool and the text that
// tells the engineer.
struct ExternalToolProblem {
    int index = -1;
    std::string text;
};

class ExternalToolsFile {
public:
    // The tools file in the user folder (what every CConf of that name opens).
    ExternalToolsFile();
    // A file by path, for tests.
    explicit ExternalToolsFile(std::string fileName);

    // Every tool of the section, in file order.
    std::vector<ExternalToolRecord> Load() const;
    // The first ten titles, for the device menu.
    std::vector<std::string> MenuTitles() const;
    // The tool of that title (compared without regard to case).
    std::optional<ExternalToolRecord> Find(const std::string& title) const;

    // Trims each title and command and checks the list before anything is
    // written: empty and repeated titles, a command with a double quote, a
    // line too long. The first problem in list order, or none.
    static std::optional<ExternalToolProblem> Check(std::vector<ExternalToolRecord>& tools);
    // Replaces the section with the tools (which must have passed Check).
    // False with the reason when the file could not be written.
    bool Save(const std::vector<ExternalToolRecord>& tools, std::string& error) const;

    static std::string EscapeTitle(const std::string& title);
    static std::string UnescapeTitle(const std::string& key);
    static std::string StoredValue(const ExternalToolRecord& tool);
    // Splits a stored value into command ("NULL" reads as empty) and arguments.
    static ExternalToolRecord ParseValue(const std::string& title, const std::string& value);
    // The length of the tool's line in the file.
    static std::size_t LineLength(const ExternalToolRecord& tool);

    // The number n of the next "{New Tool n}" among the titles.
    static int NextNewToolNumber(std::vector<std::string> titles);

private:
    std::string m_file;
};

} // namespace devicedata
