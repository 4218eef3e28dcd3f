// A small RTF reader: groups keep their own character state, destinations
// that hold no body text (font and colour tables, styles, document
// information, pictures, "\*" groups) are skipped.
#include "RtfText.h"

#include <QString>

#include <cctype>
#include <set>
#include <vector>

namespace scriptbench {

namespace {
// Turns RTF source into an HTML fragment in one pass from left to right. ToHtml keeps a stack with
// one State per open group: an opening brace copies the current state, a closing brace returns to
// the outer one, and control words change the top. Writer wraps each run of text in tags taken
// from the state handed to it, or drops the run when that state is skipped. Since a run opens and
// closes its own tags, they nest correctly whatever order the control words come in.
struct State {
    bool bold = false, italic = false, underline = false, skip = false;
    int unicodeSkip = 1;
};

// Meeting one of these words marks the current group as skipped; groups nested in it inherit the
// mark with the copied state.
const std::set<std::string> kSkipped = {
    "fonttbl",   "colortbl",  "stylesheet",        "info",      "pict",     "header", "footer", "object",
    "themedata", "listtable", "listoverridetable", "generator", "xmlnstbl", "rsidtbl"};

class Writer {
public:
    // Escaping must come before the tags are added, or the tags themselves would be escaped. Bold
    // "a<b" becomes <b>a&lt;b</b>.
    void Text(const QString& text, const State& state) {
        if (text.isEmpty() || state.skip)
            return;
        QString escaped = text.toHtmlEscaped();
        if (state.underline)
            escaped = "<u>" + escaped + "</u>";
        if (state.italic)
            escaped = "<i>" + escaped + "</i>";
        if (state.bold)
            escaped = "<b>" + escaped + "</b>";
        m_html += escaped;
    }
    // Nothing is escaped here, so pass markup only, not text from the file.
    void Raw(const char* html, const State& state) {
        if (!state.skip)
            m_html += html;
    }
    std::string Html() const { return m_html.toStdString(); }

private:
    QString m_html;
};
} // namespace

std::string RtfText::ToHtml(const std::string& rtf) {
    Writer out;
    std::vector<State> stack{State()};
    size_t i = 0;
    int pendingSkip = 0; // characters to drop after a \u
    // For single characters: while fallback characters are still due, each call uses one up
    // instead of writing it.
    const auto append = [&](const QString& text) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        out.Text(text, stack.back());
    };
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
        } else if (c == '}') {
            // The bottom state is kept even when closing braces outnumber opening ones, because
            // stack.back() is used throughout.
            if (stack.size() > 1)
                stack.pop_back();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= rtf.size())
                break;
            const char n = rtf[i];
            if (n == '\\' || n == '{' || n == '}') {
                append(QString(QChar(n)));
                ++i;
            } else if (n == '*') {
                stack.back().skip = true;
                ++i;
            } else if (n == '\'') {
                // A byte of the file's code page, taken as Latin-1.
                const std::string hex = rtf.substr(i + 1, 2);
                // Steps over the quote and two digits. On a cut-off file this may pass the end,
                // which the loop condition catches.
                i += 3;
                char* end = nullptr;
                const long value = std::strtol(hex.c_str(), &end, 16);
                // Only text that strtol reads to its end is written: "e9" gives 233, while "zz" is
                // dropped.
                if (end && *end == '\0')
                    append(QString(QChar(static_cast<char16_t>(value))));
            } else if (std::isalpha(static_cast<unsigned char>(n))) {
                std::string word;
                while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
                    word += rtf[i++];
                std::string number;
                // The first character is taken without a digit test because it may be the minus
                // sign.
                if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i]))))
                    do
                        number += rtf[i++];
                    while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])));
                // One space ends a control word and belongs to it; a second one is text.
                if (i < rtf.size() && rtf[i] == ' ')
                    ++i;
                const bool hasNumber = !number.empty() && number != "-";
                // A missing number counts as 1, so \b switches bold on and \b0 switches it off.
                const int value = hasNumber ? std::atoi(number.c_str()) : 1;
                State& state = stack.back();
                if (kSkipped.count(word))
                    state.skip = true;
                else if (word == "par" || word == "line")
                    out.Raw("<br />", state);
                else if (word == "tab")
                    append("\t");
                else if (word == "b")
                    state.bold = value != 0;
                else if (word == "i")
                    state.italic = value != 0;
                else if (word == "ul")
                    state.underline = value != 0;
                else if (word == "ulnone")
                    state.underline = false;
                else if (word == "plain")
                    state.bold = state.italic = state.underline = false;
                else if (word == "uc")
                    state.unicodeSkip = value;
                else if (word == "u") {
                    // The number is a signed 16-bit value: -4064 becomes 61472.
                    const int code = value < 0 ? value + 65536 : value;
                    out.Text(QString(QChar(static_cast<char16_t>(code))), state);
                    pendingSkip = state.unicodeSkip;
                }
            } else {
                ++i; // a control symbol of no meaning here
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            // The current character is none of the stop characters, so the run holds at least one
            // and i moves on.
            size_t end = i;
            while (end < rtf.size() && rtf[end] != '\\' && rtf[end] != '{' && rtf[end] != '}' &&
                   rtf[end] != '\r' && rtf[end] != '\n')
                ++end;
            QString text = QString::fromLatin1(rtf.data() + i, static_cast<qsizetype>(end - i));
            while (pendingSkip > 0 && !text.isEmpty()) {
                text.remove(0, 1);
                --pendingSkip;
            }
            out.Text(text, stack.back());
            i = end;
        }
    }
    return out.Html();
}

} // namespace scriptbench
