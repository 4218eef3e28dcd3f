// Reading a procedure script's entry function. The parse itself runs in the
// embedded interpreter (ast for the signature, tokenize for the colon that ends
// it); the cutting into pieces happens here on byte offsets of the text.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "taskcore/ScriptSignatureReader.h"

#include "corelib/StrFormat.h"
#include "python/PyScriptTools.h"
#include "taskcore/PythonHelper.h"

#include <log4cpp/Category.hh>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

std::string NormaliseLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// Lines of `text` as [start, end) ranges including their line ends.
std::vector<std::pair<std::size_t, std::size_t>> SplitLines(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back(start, i + 1);
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.emplace_back(start, text.size());
    }
    return lines;
}

std::string ItemText(PyObject* tuple, Py_ssize_t index) {
    return PythonHelper::PyUnicode_AsString(PyTuple_GetItem(tuple, index));
}

long ItemLong(PyObject* tuple, Py_ssize_t index) {
    return PyLong_AsLong(PyTuple_GetItem(tuple, index));
}

void ReadParams(PyObject* list, std::vector<ScriptSignatureReader::Param>& params) {
    if (list == nullptr || !PyList_Check(list)) {
        return;
    }
    for (Py_ssize_t i = 0; i < PyList_Size(list); ++i) {
        PyObject* item = PyList_GetItem(list, i);
        ScriptSignatureReader::Param param;
        param.name = ItemText(item, 0);
        param.typeName = ItemText(item, 1);
        param.valueKind = static_cast<int>(ItemLong(item, 2));
        param.defaultText = ItemText(item, 3);
        params.push_back(param);
    }
}

void ReadNamed(PyObject* pair, std::string& name, std::string& type) {
    if (pair == nullptr || pair == Py_None) {
        return;
    }
    name = ItemText(pair, 0);
    type = ItemText(pair, 1);
}

void TrimTrailingBlanks(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
}

// The docstring's content, indent and quote from the raw text between the
// signature's colon and the end of the docstring statement.
void ReadDocstring(std::string raw, ScriptSignatureReader::Result& result) {
    std::size_t start = 0;
    while (start < raw.size() && raw[start] == '\n') {
        ++start;
    }
    raw = raw.substr(start);
    result.indent = (!raw.empty() && raw[0] == '\t') ? "\t" : "    ";
    const std::string single = "'''";
    const std::string dbl = "\"\"\"";
    const auto firstSingle = raw.find(single);
    if (firstSingle != std::string::npos) {
        const auto lastSingle = raw.rfind(single);
        result.quote = single;
        raw = lastSingle > firstSingle ? raw.substr(firstSingle + 3, lastSingle - firstSingle - 3)
                                       : std::string();
    } else {
        result.quote = dbl;
        const auto firstDouble = raw.find(dbl);
        const auto lastDouble = raw.rfind(dbl);
        if (firstDouble != std::string::npos && lastDouble > firstDouble) {
            raw = raw.substr(firstDouble + 3, lastDouble - firstDouble - 3);
        }
    }
    TrimTrailingBlanks(raw);
    result.docstring = raw;
}

// The indent of the entry function's body: that of its first line of code
// below the signature (blank and comment lines do not count). A body on the
// signature's own line has none of its own and keeps `fallback`.
std::string BodyIndent(const std::string& afterSignature, const std::string& fallback) {
    std::size_t lineStart = afterSignature.find('\n');
    while (lineStart != std::string::npos) {
        ++lineStart;
        const std::size_t lineEnd = afterSignature.find('\n', lineStart);
        const std::string line = afterSignature.substr(
            lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        // A form feed among the leading blanks counts as none, as in the
        // tokenizer: a line of form feeds is blank, and it is left out of the indent.
        const std::size_t code = line.find_first_not_of(" \t\r\f");
        if (code != std::string::npos && line[code] != '#') {
            std::string indent = line.substr(0, code);
            std::erase(indent, '\f');
            return indent.empty() ? fallback : indent;
        }
        lineStart = lineEnd;
    }
    return fallback;
}

// The width of a line's leading blanks, tabs to the next multiple of eight
// as the tokenizer counts them.
std::size_t IndentWidth(const std::string& text, std::size_t pos, std::size_t end) {
    std::size_t width = 0;
    for (; pos < end && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\f'); ++pos) {
        width = text[pos] == '\t' ? (width / 8 + 1) * 8 : width + 1;
    }
    return width;
}

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// For each line from `first` on: whether the text may end after it. A part
// that parses ends outside any string, bracket or line continuation, and not
// inside a statement that needs more: a block header without its block (a
// line ending in a colon), a decorator without its def, a `try` without its
// `except` or `finally`. A quick scan of quotes, comments, brackets and the
// first word of each statement finds these lines, so that no parse is spent
// on the others.
std::vector<bool> PossibleEnds(const std::string& text,
                               const std::vector<std::pair<std::size_t, std::size_t>>& lines,
                               std::size_t first) {
    std::vector<bool> ends(lines.size(), false);
    int depth = 0;
    std::string quote;              // the open string's quote, empty outside strings
    bool statementStart = true;     // the line begins a statement
    std::vector<std::size_t> tries; // indents of the `try`s still waiting for a handler
    bool decorated = false;         // the last statement is a decorator
    for (std::size_t i = first; i < lines.size(); ++i) {
        bool broken = false; // the line holds a fault no later line can mend
        bool continued = false;
        char last = 0; // the last character of code on the line
        const std::size_t lineEnd = lines[i].second;
        std::size_t pos = lines[i].first;
        if (statementStart && quote.empty()) {
            const std::size_t indent = IndentWidth(text, pos, lineEnd);
            std::size_t word = pos;
            while (word < lineEnd && (text[word] == ' ' || text[word] == '\t' || text[word] == '\f')) {
                ++word;
            }
            std::size_t wordEnd = word;
            while (wordEnd < lineEnd && IsWordChar(text[wordEnd])) {
                ++wordEnd;
            }
            const std::string head = text.substr(word, wordEnd - word);
            const bool blank =
                word >= lineEnd || text[word] == '#' || text[word] == '\n' || text[word] == '\r';
            if (!blank) {
                // A statement at or left of an open `try` closes it: its handler,
                // or a fault the parse itself reports at this line.
                while (!tries.empty() && tries.back() >= indent) {
                    const bool handler = tries.back() == indent && (head == "except" || head == "finally");
                    tries.pop_back();
                    if (handler) {
                        break;
                    }
                }
                if (head == "try") {
                    tries.push_back(indent);
                }
                decorated = text[word] == '@'; // a decorator needs the def it decorates
            }
        }
        for (; pos < lineEnd; ++pos) {
            const char c = text[pos];
            if (c == '\n' || c == '\r') {
                break;
            }
            if (!quote.empty()) {
                if (c == '\\') {
                    if (pos + 1 < lineEnd && text[pos + 1] != '\n' && text[pos + 1] != '\r') {
                        ++pos;
                    } else if (quote.size() == 1) {
                        continued = true; // a string continued on the next line
                    }
                } else if (text.compare(pos, quote.size(), quote) == 0) {
                    pos += quote.size() - 1;
                    quote.clear();
                    last = '"';
                }
                continue;
            }
            if (c == '#') {
                break;
            }
            if (c == '\'' || c == '"') {
                quote = text.compare(pos, 3, std::string(3, c)) == 0 ? std::string(3, c) : std::string(1, c);
                pos += quote.size() - 1;
            } else if (c == '(' || c == '[' || c == '{') {
                ++depth;
            } else if (c == ')' || c == ']' || c == '}') {
                if (--depth < 0) {
                    broken = true;
                    depth = 0;
                }
            } else if (c == '\\') {
                continued = true;
            } else if (c != ' ' && c != '\t' && c != '\f') {
                continued = false;
            }
            if (c != ' ' && c != '\t' && c != '\f' && c != '\\') {
                last = depth == 0 ? c : '('; // a colon inside brackets ends no header
            }
        }
        if (quote.size() == 1 && !continued) {
            quote.clear(); // an unterminated string ends with its line
            broken = true;
        }
        statementStart = !continued && depth == 0 && quote.empty();
        ends[i] = !broken && statementStart && last != ':' && !decorated && tries.empty();
    }
    return ends;
}

// The line of the pending SyntaxError, or 0; the error stays pending.
long SyntaxErrorLine() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    long line = 0;
    if (value != nullptr) {
        PyObject* number = PyObject_GetAttrString(value, "lineno");
        if (number != nullptr && PyLong_Check(number)) {
            line = PyLong_AsLong(number);
        }
        Py_XDECREF(number);
        PyErr_Clear();
    }
    PyErr_Restore(type, value, traceback);
    return line > 0 ? line : 0;
}

} // namespace

void ScriptSignatureReader::ReplaceAll(const std::string& needle, std::string& text,
                                       const std::string& replacement) {
    text = StlHelper::replaceString(text, needle, replacement);
}

namespace {

// What the Python reader gives for one text, in plain values: taken with the
// interpreter lock, used without it.
struct ReaderAnswer {
    bool parsed = false;
    bool withoutEntry = false; // valid Python without a usable entry function
    long errorLine = 0;
    long defStart = 0, sigEnd = 0, docEnd = -1, fnEnd = 0;
    ScriptSignatureReader::Result out;
};

void AskReader(const std::string& text, const std::string& entryName, ReaderAnswer& answer) {
    PyObject* reader = taskcore::detail::ScriptTool("read_signature");
    PyObject* parsed = nullptr;
    if (reader != nullptr) {
        PyObject* source =
            PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
        if (source != nullptr) {
            parsed = PyObject_CallFunction(reader, "Os", source, entryName.c_str());
            Py_DECREF(source);
        }
    }
    if (parsed == nullptr) {
        if (PyErr_ExceptionMatches(PyExc_SyntaxError)) {
            answer.errorLine = SyntaxErrorLine();
        }
        std::string info;
        if (PythonHelper::PyErr_GetInfo(info)) {
            log4cpp::Category::getInstance("taskcore").debug("script parse failed: %s", info.c_str());
        }
        PyErr_Clear();
        return;
    }
    if (parsed == Py_None || !PyTuple_Check(parsed) || PyTuple_Size(parsed) != 8) {
        Py_DECREF(parsed);
        PyErr_Clear();
        answer.withoutEntry = true;
        return;
    }
    answer.defStart = ItemLong(parsed, 0);
    answer.sigEnd = ItemLong(parsed, 1);
    answer.docEnd = ItemLong(parsed, 2);
    answer.fnEnd = ItemLong(parsed, 3);
    ReadParams(PyTuple_GetItem(parsed, 4), answer.out.params);
    ReadNamed(PyTuple_GetItem(parsed, 5), answer.out.varArgsName, answer.out.varArgsType);
    ReadParams(PyTuple_GetItem(parsed, 6), answer.out.kwOnlyParams);
    ReadNamed(PyTuple_GetItem(parsed, 7), answer.out.kwArgsName, answer.out.kwArgsType);
    Py_DECREF(parsed);
    PyErr_Clear();
    answer.parsed = true;
}

} // namespace

bool ScriptSignatureReader::ParseText(const std::string& input, const std::string& entryName, Result& result,
                                      long* errorLine) {
    if (errorLine != nullptr) {
        *errorLine = 0;
    }
    const std::string text = NormaliseLineEnds(input);
    // Shared with the work: on the window thread it may outlive this call.
    auto answer = std::make_shared<ReaderAnswer>();
    auto shared = std::make_shared<std::pair<std::string, std::string>>(text, entryName);
    if (!PythonHelper::WithLock([answer, shared] { AskReader(shared->first, shared->second, *answer); })) {
        log4cpp::Category::getInstance("taskcore").warn("script not parsed: the interpreter is busy");
        m_busy = true;
        return false;
    }
    if (!answer->parsed) {
        if (errorLine != nullptr) {
            *errorLine = answer->errorLine;
        }
        if (answer->withoutEntry) {
            m_validWithoutEntry = true;
        }
        return false;
    }
    const std::size_t defStart = static_cast<std::size_t>(answer->defStart);
    const std::size_t sigEnd = static_cast<std::size_t>(answer->sigEnd);
    const long docEnd = answer->docEnd;
    const std::size_t fnEnd = static_cast<std::size_t>(answer->fnEnd);
    Result out = std::move(answer->out);

    const std::size_t size = text.size();
    if (defStart > size || sigEnd > size || fnEnd > size || sigEnd < defStart) {
        return false;
    }
    out.prefix = text.substr(0, defStart);
    out.signature = text.substr(defStart, sigEnd - defStart);
    std::size_t bodyStart = sigEnd;
    if (docEnd >= 0 && static_cast<std::size_t>(docEnd) <= size &&
        static_cast<std::size_t>(docEnd) >= sigEnd) {
        out.hasDocstring = true;
        ReadDocstring(text.substr(sigEnd, static_cast<std::size_t>(docEnd) - sigEnd), out);
        bodyStart = static_cast<std::size_t>(docEnd);
    }
    const std::size_t bodyEnd = std::max(fnEnd, bodyStart);
    out.indent = BodyIndent(text.substr(sigEnd, bodyEnd - sigEnd), out.indent);
    out.body = text.substr(bodyStart, bodyEnd - bodyStart);
    out.suffix = text.substr(bodyEnd);
    out.found = true;
    result = out;
    return true;
}

bool ScriptSignatureReader::Read(const std::string& script, const std::string& entryName) {
    m_result = Result();
    if (entryName.empty()) {
        return false;
    }
    if (script.empty()) {
        return true;
    }
    m_validWithoutEntry = false;
    m_busy = false;
    if (ParseText(script, entryName, m_result)) {
        return true;
    }
    if (m_validWithoutEntry || m_busy) {
        // The script parses: its entry function is missing, nested or decorated.
        return false;
    }

    // The whole script does not parse: find the entry's def line outside
    // triple-quoted strings and try from there, cutting lines off the end.
    const auto lines = SplitLines(script);
    std::size_t defLine = lines.size();
    std::string openQuote;
    for (std::size_t i = 0; i < lines.size() && defLine == lines.size(); ++i) {
        const std::string line = script.substr(lines[i].first, lines[i].second - lines[i].first);
        if (openQuote.empty() && line.rfind("def ", 0) == 0) {
            std::size_t pos = 4;
            while (pos < line.size() && line[pos] == ' ') {
                ++pos;
            }
            if (line.compare(pos, entryName.size(), entryName) == 0) {
                const std::size_t after = pos + entryName.size();
                if (after < line.size() && (line[after] == ' ' || line[after] == '(')) {
                    defLine = i;
                    break;
                }
            }
        }
        // Track triple-quoted strings across lines.
        for (std::size_t pos = 0; pos < line.size();) {
            if (openQuote.empty()) {
                if (line.compare(pos, 3, "'''") == 0 || line.compare(pos, 3, "\"\"\"") == 0) {
                    openQuote = line.substr(pos, 3);
                    pos += 3;
                    continue;
                }
            } else if (line.compare(pos, 3, openQuote) == 0) {
                openQuote.clear();
                pos += 3;
                continue;
            }
            ++pos;
        }
    }
    if (defLine == lines.size()) {
        return false;
    }
    for (std::size_t i = defLine; i > 0; --i) {
        const std::string line = script.substr(lines[i - 1].first, lines[i - 1].second - lines[i - 1].first);
        const auto text = line.find_first_not_of(" \t\r\n");
        if (text == std::string::npos) {
            continue;
        }
        if (line[text] == '@') {
            return false; // a decorated entry function
        }
        break;
    }
    const std::size_t defOffset = lines[defLine].first;
    const std::string before = script.substr(0, defOffset);
    // A line holding a NUL byte never parses: the function ends before it.
    std::size_t end = lines.size();
    for (std::size_t i = defLine; i < lines.size(); ++i) {
        if (std::memchr(script.data() + lines[i].first, '\0', lines[i].second - lines[i].first) != nullptr) {
            end = i;
            break;
        }
    }
    // Try the longest part first. A syntax error on a line of the part holds for
    // every shorter part that still contains that line, since the tokens up to
    // it stay the same: the next try ends before it. Errors at the very end
    // (an unexpected end of file) only cut the last line.
    const std::vector<bool> possible = PossibleEnds(script, lines, defLine);
    for (int attempt = 0; end > defLine && attempt < kMaxPartialParses; ++attempt) {
        while (end > defLine && !possible[end - 1]) {
            --end;
        }
        if (end == defLine) {
            break;
        }
        const std::size_t endOffset = lines[end - 1].second;
        Result partial;
        long errorLine = 0;
        if (ParseText(script.substr(defOffset, endOffset - defOffset), entryName, partial, &errorLine)) {
            partial.prefix = before;
            partial.suffix += script.substr(endOffset);
            m_result = partial;
            return true;
        }
        if (m_busy) {
            return false;
        }
        std::size_t next = end - 1;
        if (errorLine > 0 && static_cast<std::size_t>(errorLine) <= end - defLine) {
            next = std::min(next, defLine + static_cast<std::size_t>(errorLine) - 1);
        }
        end = next;
    }
    // Nothing of the function parses: an empty reading.
    m_result = Result();
    return true;
}
