// Reading a filter script into statements and running it over a
// configuration's lines.
#include "remarkscan/FilterScript.h"

#include <algorithm>
#include <map>

namespace remarkscan {

namespace {

// Turns a filter script into a tree of statements and runs that tree over a configuration to give
// a tree of picked lines and findings. The FilterScript constructor reads the script line by line
// and gathers errors with their line numbers, nesting the statements of a block in its body. Run
// cuts the configuration into numbered lines with indents and hands them to Runner, whose Scope
// works one list of statements over one range of lines and calls itself for a block's body over
// the header's section. SplitLines reads both inputs.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CRLF is one line end: without the skip its LF would add an empty line and throw off
            // the numbers that errors and nodes carry.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string LineError(int line, const std::string& what) {
    return "Line " + std::to_string(line) + ": " + what;
}

// "/pattern/" or "/pattern/i" at the start of rest: the pattern with "\/"
// read as "/", whether it ignores case, and what follows. False when the
// slashes are missing.
bool ReadPattern(const std::string& rest, std::string& pattern, bool& icase, std::string& after) {
    if (rest.empty() || rest[0] != '/')
        return false;
    pattern.clear();
    size_t i = 1;
    for (; i < rest.size(); ++i) {
        // Only a backslash right before a slash is dropped; others stay for the regular
        // expression, so /0\/0\d/ gives 0/0\d.
        if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == '/') {
            pattern += '/';
            ++i;
        } else if (rest[i] == '/') {
            break;
        } else {
            pattern += rest[i];
        }
    }
    if (i >= rest.size())
        return false;
    ++i;
    icase = i < rest.size() && rest[i] == 'i';
    if (icase)
        ++i;
    // After the closing slash and an optional i there must be a blank or the end: "/a/ words"
    // passes, "/a/words" does not.
    if (i < rest.size() && rest[i] != ' ' && rest[i] != '\t')
        return false;
    after = Trim(rest.substr(i));
    return true;
}

std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

struct ConfigLine {
    int number;
    std::string text;
    QString matched; // the text as the patterns read it
    // Leading spaces and tabs, each counted as one; 0 for a blank line, which SectionEnd skips
    // before it compares indents.
    int indent;
    bool blank;
};

bool Matches(const ConfigLine& line, const QRegularExpression& regex) {
    return regex.match(line.matched).hasMatch();
}

std::vector<ConfigLine> ReadConfiguration(const std::string& configuration) {
    std::vector<ConfigLine> lines;
    int n = 0;
    for (const std::string& text : SplitLines(configuration)) {
        const size_t first = text.find_first_not_of(" \t");
        // Numbers start at 1 and count blank lines too, so a line's number is its vector index
        // plus one.
        lines.push_back({++n, text, QString::fromStdString(text),
                         first == std::string::npos ? 0 : static_cast<int>(first),
                         first == std::string::npos});
    }
    return lines;
}

using Statement = FilterScript::Statement;
using Kind = FilterScript::Kind;

class Runner {
public:
    explicit Runner(const std::vector<ConfigLine>& lines) : m_lines(lines) {}

    // The statements over lines [begin, end): the picked lines in order,
    // then the scope's missing findings.
    std::vector<DesignNoteNode> Scope(const std::vector<Statement>& statements, size_t begin,
                                      size_t end) const {
        // The scope's "not" statements are gathered first, so they hold for statements written
        // before them as well. They test lines of this scope only: a block's body has its own
        // list, and a block without a body lists its section unfiltered.
        std::vector<const Statement*> excludes;
        for (const Statement& s : statements)
            if (s.kind == Kind::Not)
                excludes.push_back(&s);
        auto excluded = [&](size_t i) {
            return std::any_of(excludes.begin(), excludes.end(),
                               [&](const Statement* s) { return Matches(m_lines[i], s->regex); });
        };
        // Keyed by index, so the result follows the configuration whatever the order of the
        // statements, and a line picked twice stays one node that gathers its children.
        std::map<size_t, DesignNoteNode> picked;
        std::vector<DesignNoteNode> missing;
        auto pick = [&](size_t i) -> DesignNoteNode& {
            DesignNoteNode& node = picked[i];
            node.line = m_lines[i].number;
            node.text = m_lines[i].text;
            return node;
        };
        for (const Statement& s : statements) {
            switch (s.kind) {
            case Kind::Not:
                break;
            case Kind::Match:
                for (size_t i = begin; i < end; ++i)
                    if (!m_lines[i].blank && !excluded(i) && Matches(m_lines[i], s.regex))
                        pick(i);
                break;
            case Kind::Forbid:
                // A finding hangs under the line that broke the rule and has line number 0, as it
                // is no line of the configuration itself; two forbids on one line leave two
                // findings.
                for (size_t i = begin; i < end; ++i)
                    if (!m_lines[i].blank && !excluded(i) && Matches(m_lines[i], s.regex))
                        pick(i).children.push_back({0, FilterScript::kFound + s.message, true, {}});
                break;
            case Kind::Require: {
                // One match anywhere in the range is enough. An empty range finds nothing, so a
                // header with no section still gets the missing finding.
                bool found = false;
                for (size_t i = begin; i < end && !found; ++i)
                    found = !m_lines[i].blank && !excluded(i) && Matches(m_lines[i], s.regex);
                if (!found)
                    missing.push_back({0, FilterScript::kMissing + s.message, true, {}});
                break;
            }
            case Kind::Block:
                for (size_t i = begin; i < end; ++i) {
                    if (m_lines[i].blank || excluded(i) || !Matches(m_lines[i], s.regex))
                        continue;
                    const size_t sectionEnd = SectionEnd(i, end);
                    std::vector<DesignNoteNode> inner;
                    if (s.body.empty()) {
                        for (size_t k = i + 1; k < sectionEnd; ++k)
                            if (!m_lines[k].blank)
                                inner.push_back({m_lines[k].number, m_lines[k].text, false, {}});
                    } else {
                        inner = Scope(s.body, i + 1, sectionEnd);
                    }
                    // A body that picked nothing and found nothing leaves the header out, which is
                    // how sections that pass a require disappear; a block without a body shows its
                    // header even when the section is empty.
                    if (s.body.empty() || !inner.empty())
                        Merge(pick(i).children, std::move(inner));
                }
                break;
            }
        }
        std::vector<DesignNoteNode> nodes;
        for (auto& [index, node] : picked)
            nodes.push_back(std::move(node));
        for (DesignNoteNode& m : missing)
            nodes.push_back(std::move(m));
        return nodes;
    }

private:
    // The end of the section that line i heads: the lines after it indented
    // deeper, and blank lines between them.
    size_t SectionEnd(size_t i, size_t end) const {
        // last moves only on lines that belong, so trailing blank lines stay outside. With indents
        // 0, 1, blank, 1, 0 and i at 0, last ends at 3 and the section ends before 4; with no
        // deeper line the result is i + 1, an empty section.
        size_t last = i;
        for (size_t k = i + 1; k < end; ++k) {
            if (m_lines[k].blank)
                continue;
            if (m_lines[k].indent <= m_lines[i].indent)
                break;
            last = k;
        }
        return last + 1;
    }
    // Adds nodes to a line's children, keeping configuration order and each
    // line once; findings stay at the end.
    static void Merge(std::vector<DesignNoteNode>& into, std::vector<DesignNoteNode> more) {
        for (DesignNoteNode& n : more) {
            auto same = std::find_if(into.begin(), into.end(), [&](const DesignNoteNode& o) {
                return !n.finding && !o.finding && o.line == n.line;
            });
            if (same != into.end())
                Merge(same->children, std::move(n.children));
            else
                into.push_back(std::move(n));
        }
        // Findings compare equal to one another, so the stable sort leaves them in the order they
        // were added.
        std::stable_sort(into.begin(), into.end(), [](const DesignNoteNode& a, const DesignNoteNode& b) {
            if (a.finding != b.finding)
                return !a.finding;
            return !a.finding && a.line < b.line;
        });
    }

    const std::vector<ConfigLine>& m_lines;
};

} // namespace

std::vector<std::string> DesignNoteTree::Findings() const {
    std::vector<std::string> out;
    // The lambda is handed itself as self because it can't use its own name within its
    // initializer.
    auto walk = [&out](const std::vector<DesignNoteNode>& nodes, auto& self) -> void {
        for (const DesignNoteNode& n : nodes) {
            if (n.finding)
                out.push_back(n.text);
            self(n.children, self);
        }
    };
    walk(nodes, walk);
    return out;
}

FilterScript::FilterScript(const std::string& script) {
    // The open blocks, innermost last; the bottom is the script itself.
    std::vector<std::vector<Statement>*> open{&m_statements};
    std::vector<int> openLines;
    int number = 0;
    int statements = 0;
    for (const std::string& raw : SplitLines(script)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find_first_of(" \t");
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        if (word == "end") {
            // The error is noted, yet the block is closed all the same, so one slip doesn't bring
            // a second error about a missing "end".
            if (!rest.empty())
                m_errors.push_back(LineError(number, "nothing may follow \"end\""));
            if (open.size() == 1) {
                m_errors.push_back(LineError(number, "\"end\" without \"block\""));
            } else {
                open.pop_back();
                openLines.pop_back();
            }
            continue;
        }
        Statement s;
        s.line = number;
        if (word == "match")
            s.kind = Kind::Match;
        else if (word == "not")
            s.kind = Kind::Not;
        else if (word == "block")
            s.kind = Kind::Block;
        else if (word == "require")
            s.kind = Kind::Require;
        else if (word == "forbid")
            s.kind = Kind::Forbid;
        else {
            m_errors.push_back(LineError(number, "unknown statement \"" + word + "\""));
            continue;
        }
        bool icase = false;
        std::string after;
        if (!ReadPattern(rest, s.pattern, icase, after)) {
            m_errors.push_back(LineError(number, "\"" + word + "\" needs a pattern between slashes: /.../"));
            continue;
        }
        if (s.pattern.empty()) {
            m_errors.push_back(LineError(number, "the pattern is empty"));
            continue;
        }
        const bool takesWords = s.kind == Kind::Require || s.kind == Kind::Forbid;
        if (!after.empty() && !takesWords) {
            m_errors.push_back(LineError(number, "unexpected text after the pattern: " + after));
            continue;
        }
        // Without words the pattern itself names the rule in the finding.
        s.message = after.empty() ? s.pattern : Unquote(after);
        QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
        if (icase)
            options |= QRegularExpression::CaseInsensitiveOption;
        s.regex = QRegularExpression(QString::fromStdString(s.pattern), options);
        if (!s.regex.isValid()) {
            m_errors.push_back(
                LineError(number, "bad pattern /" + s.pattern + "/: " + s.regex.errorString().toStdString()));
            continue;
        }
        s.regex.optimize();
        ++statements;
        open.back()->push_back(std::move(s));
        if (open.back()->back().kind == Kind::Block) {
            // The pointer into the parent's vector holds because only the innermost list grows:
            // the parent gets no new statement, and so doesn't reallocate, until this block's
            // "end".
            open.push_back(&open.back()->back().body);
            openLines.push_back(number);
        }
    }
    for (int line : openLines)
        m_errors.push_back(LineError(line, "\"block\" without \"end\""));
    if (statements == 0 && m_errors.empty())
        m_errors.push_back("The script has no statement.");
}

// Null means the script is not valid; a valid script that picks nothing gives a tree without
// nodes.
std::unique_ptr<DesignNoteTree> FilterScript::Run(const std::string& configuration) const {
    if (!Valid())
        return nullptr;
    const std::vector<ConfigLine> lines = ReadConfiguration(configuration);
    auto tree = std::make_unique<DesignNoteTree>();
    tree->nodes = Runner(lines).Scope(m_statements, 0, lines.size());
    return tree;
}

} // namespace remarkscan
