// Automatic indentation of the studio editors: after Enter the new line takes
// the indentation of the block it belongs to. The rules read the text through
// a window of a few thousand characters, never the whole document.
#include "scriptbench/CScintillaWnd.h"

#include "scriptbench/ScintillaApi.h"

#include <cctype>
#include <sstream>

namespace scriptbench {

namespace {
using Sci = QsciScintillaBase;

// Works out and sets the indentation of a line after a typed character. AutoIndent is the entry:
// it picks the case by the character, asks IndentOfBlock for the column and applies it with
// SetLineIndentation. IndentOfBlock walks upwards to the nearest line that GetIndentState gives a
// state, which it finds by matching styled pieces of the line against the rules. A rule whose text
// begins with a letter is a list of words; any other non-empty rule is a single character.
bool IsOneCharacterRule(const CScintillaWnd::IndentRule& rule) {
    return !rule.words.empty() && !std::isalpha(static_cast<unsigned char>(rule.words[0]));
}

// A character rule matches anywhere in the run, since neighbouring operators can share one: ":" is
// found in "):". A word rule needs the whole run to equal one listed word, so "if" matches the
// rule "if else" and "iff" does not.
bool RuleMatches(const CScintillaWnd::IndentRule& rule, const std::string& run) {
    if (rule.words.empty())
        return false;
    if (IsOneCharacterRule(rule))
        return run.find(rule.words[0]) != std::string::npos;
    std::istringstream words(rule.words);
    for (std::string w; words >> w;)
        if (w == run)
            return true;
    return false;
}
} // namespace

// A slice of the document fetched with one text-range request and refilled
// only when a position falls outside it.
class CScintillaWnd::TextWindow {
public:
    // The window does not notice edits, so each scan makes its own and drops it before the text
    // changes.
    explicit TextWindow(const CScintillaWnd& wnd) : m_wnd(wnd) {}

    char At(long pos) {
        if (pos < m_start || pos >= m_end)
            Fill(pos);
        return pos >= m_start && pos < m_end ? m_text[static_cast<size_t>(pos - m_start)] : '\0';
    }

private:
    void Fill(long pos) {
        m_length = m_wnd.SendEditor(Sci::SCI_GETLENGTH);
        // The window starts 500 characters before the position, or is pushed back to end with the
        // text. In 10000 characters, position 2000 gives 1500 to 5500 and position 9000 gives 6000
        // to 10000.
        long start = pos + 3500 > m_length ? m_length - kSize : pos - 500;
        if (start < 0)
            start = 0;
        const long end = std::min(start + kSize, m_length);
        // One byte more than the text, for the terminating zero the request writes.
        m_text.assign(static_cast<size_t>(std::max(0L, end - start)) + 1, '\0');
        if (end > start)
            m_wnd.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, m_text.data());
        m_start = start;
        m_end = end;
    }

    static constexpr long kSize = 4000;
    const CScintillaWnd& m_wnd;
    std::string m_text;
    long m_start = 0;
    long m_end = 0;
    long m_length = 0;
};

// Later rules override earlier ones: an end word cancels a keyword start, and a block mark
// overrides both. Among block marks the last match on the line wins, so "} else {" is a block
// start where the braces are the marks.
CScintillaWnd::IndentState CScintillaWnd::GetIndentState(int line) const {
    if (line < 0)
        return kStateNone;
    const long start = SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendEditor(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // Scintilla styles lazily; without this the styles read below could be out of date.
    SendEditor(Sci::SCI_COLOURISE, 0, end);
    TextWindow text(*this);
    auto runs = [&](int style) {
        std::vector<std::string> out;
        std::string run;
        // The step at p == end adds no character; it closes a run that reaches the end of the
        // line.
        for (long p = start; p <= end && out.size() < 20; ++p) {
            const bool inStyle =
                p < end && SendEditor(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(p)) == style;
            if (inStyle) {
                run += text.At(p);
            } else if (!run.empty()) {
                out.push_back(run);
                run.clear();
            }
        }
        return out;
    };
    IndentState state = kStateNone;
    if (!m_statementIndent.words.empty())
        for (const std::string& run : runs(m_statementIndent.style))
            if (RuleMatches(m_statementIndent, run))
                state = kStateKeywordStart;
    if (!m_statementEnd.words.empty())
        for (const std::string& run : runs(m_statementEnd.style))
            if (RuleMatches(m_statementEnd, run))
                state = kStateNone;
    if (!m_blockEnd.words.empty() || !m_blockStart.words.empty()) {
        for (const std::string& run : runs(m_blockEnd.style)) {
            if (RuleMatches(m_blockEnd, run))
                state = kStateBlockEnd;
            if (RuleMatches(m_blockStart, run))
                state = kStateBlockStart;
        }
    }
    return state;
}

int CScintillaWnd::IndentOfBlock(int line) const {
    if (line < 0)
        return 0;
    const int unit = static_cast<int>(SendEditor(Sci::SCI_GETINDENT));
    int indent = static_cast<int>(SendEditor(Sci::SCI_GETLINEINDENTATION, static_cast<unsigned long>(line)));
    if (m_statementIndent.words.empty() && m_blockStart.words.empty() && m_blockEnd.words.empty())
        return indent;
    for (int l = line; l >= 0 && l >= line - m_statementLookback; --l) {
        const IndentState state = GetIndentState(l);
        if (state == kStateNone)
            continue;
        indent = static_cast<int>(SendEditor(Sci::SCI_GETLINEINDENTATION, static_cast<unsigned long>(l)));
        if (state == kStateBlockStart && !m_indentOpening)
            indent += unit;
        if (state == kStateBlockEnd && m_indentClosing)
            indent = std::max(0, indent - unit);
        // With a unit of 4, a keyword line at 4 gives 8 when it is the line asked about, but 4
        // when found further up: only the line directly after the keyword is set deeper.
        if (state == kStateKeywordStart && l == line)
            indent += unit;
        break;
    }
    return indent;
}

void CScintillaWnd::SetLineIndentation(int line, int indent) {
    if (line < 0)
        return;
    indent = std::max(0, indent);
    const long oldEnd = SendEditor(Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    long anchor = SendEditor(Sci::SCI_GETANCHOR);
    long caret = SendEditor(Sci::SCI_GETCURRENTPOS);
    SendEditor(Sci::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line), indent);
    const long newEnd = SendEditor(Sci::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    const long delta = newEnd - oldEnd;
    // A position at or after the old indentation moves with the text; one inside it stays, unless
    // the shrunk indentation no longer reaches it. Going from 108 to 104, a caret at 110 becomes
    // 106 and one at 107 becomes 104.
    auto keep = [&](long& pos) {
        if (pos >= oldEnd)
            pos += delta;
        else if (delta < 0 && pos > newEnd)
            pos = newEnd;
    };
    keep(anchor);
    keep(caret);
    SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

bool CScintillaWnd::OnlySpaceBefore(int start, int caret) const {
    TextWindow text(*this);
    for (long p = start; p < caret - 1; ++p) {
        const char c = text.At(p);
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

void CScintillaWnd::AutoIndent(int ch) {
    if (!GetWidget())
        return;
    const int unit = static_cast<int>(SendEditor(Sci::SCI_GETINDENT));
    // The editor has inserted the character already; the rules see the
    // position it was typed at (Enter: the start of the new line).
    long caret = SendEditor(Sci::SCI_GETSELECTIONSTART);
    if (ch != '\r' && ch != '\n')
        --caret;
    const int line =
        static_cast<int>(SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
    const long lineStart = SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));

    if (IsOneCharacterRule(m_blockEnd) && ch == m_blockEnd.words[0]) {
        if (!m_indentClosing && OnlySpaceBefore(static_cast<int>(lineStart), static_cast<int>(caret)))
            SetLineIndentation(line, IndentOfBlock(line - 1) - unit);
        return;
    }
    if (!IsOneCharacterRule(m_blockEnd) && ch == ' ')
        return;
    if (IsOneCharacterRule(m_blockStart) && ch == m_blockStart.words[0]) {
        // IndentOfBlock adds a unit for the keyword line above; taking it off again sets the
        // opening mark under the keyword.
        if (!m_indentOpening && GetIndentState(line - 1) == kStateKeywordStart &&
            OnlySpaceBefore(static_cast<int>(lineStart), static_cast<int>(caret)))
            SetLineIndentation(line, IndentOfBlock(line - 1) - unit);
        return;
    }
    if ((ch == '\r' || ch == '\n') && caret == lineStart) {
        // A closing word is known only once its line is finished, so the line just left is moved
        // first; the call after this one then reads its corrected indentation.
        if (!m_indentClosing && !m_blockEnd.words.empty() && !IsOneCharacterRule(m_blockEnd) &&
            GetIndentState(line - 1) == kStateBlockEnd)
            SetLineIndentation(line - 1, IndentOfBlock(line - 2) - unit);
        SetLineIndentation(line, IndentOfBlock(line - 1));
    }
}

} // namespace scriptbench
