// The design-filter language (docs/design-filters.md): a filter script is
// read into statements once, its mistakes reported by line, and then run over
// the lines of a device configuration, giving the tree of lines it picks out
// and the findings it flags.
#pragma once

#include <QRegularExpression>

#include <memory>
#include <string>
#include <vector>

namespace remarkscan {

// One node of a filter's result: a configuration line picked out (line is
// its number, counted from 1) with the lines picked out below it, or a
// finding the filter flags (line 0).
struct DesignNoteNode {
    int line = 0;
    std::string text;
    bool finding = false;
    std::vector<DesignNoteNode> children;
};

// The result of one filter on one configuration: the picked lines and
// findings of the top level in configuration order.
struct DesignNoteTree {
    std::vector<DesignNoteNode> nodes;
    bool Empty() const { return nodes.empty(); }
    // Every finding, depth first, as flagged.
    std::vector<std::string> Findings() const;
};

class FilterScript {
public:
    enum class Kind { Match, Not, Block, Require, Forbid };
    struct Statement {
        Kind kind = Kind::Match;
        int line = 0;        // in the script, from 1
        std::string pattern; // as written between the slashes
        QRegularExpression regex;
        std::string message;         // require and forbid: the words of the finding
        std::vector<Statement> body; // block
    };

    // Reads a script; Errors() then lists its mistakes ("Line 3: ...").
    explicit FilterScript(const std::string& script);
    const std::vector<std::string>& Errors() const { return m_errors; }
    bool Valid() const { return m_errors.empty(); }
    // Runs the script over a configuration text. Null when the script has errors.
    std::unique_ptr<DesignNoteTree> Run(const std::string& configuration) const;

    static constexpr const char* kMissing = "Missing: ";
    static constexpr const char* kFound = "Not allowed: ";

private:
    std::vector<Statement> m_statements;
    std::vector<std::string> m_errors;
};

} // namespace remarkscan
