// Completion in the shell: while [Python_Editor] Intelligence is on, the
// typed lines (no output, no prompts) are the completion parser's module and
// the list offers what may follow the expression before the caret. The
// question goes to the view's errand pool: a statement that keeps the
// interpreter busy never keeps the window waiting.
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDlgIntelligence.h"
#include "scriptbench/CShellView.h"

#include "corelib/CConf.h"

#include "scriptbench/ScintillaApi.h"

namespace scriptbench {

namespace {
using Sci = QsciScintillaBase;

// The caret's line before the caret, without its prompt.
std::string TextBeforeCaret(const CScintillaWnd& editor, long caret) {
    const long line = editor.SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long start = editor.SendEditor(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    std::string text(static_cast<size_t>(caret - start) + 1, '\0');
    if (caret > start)
        editor.Editor()->SendScintilla(Sci::SCI_GETTEXTRANGE, start, caret, text.data());
    text.resize(static_cast<size_t>(caret - start));
    return CShellView::WithoutPrompt(text);
}
} // namespace

void CShellView::Complete(const SCModifiedNotify& notify) {
    // Only what the engineer types asks for names, never the output.
    if (!m_active)
        return;
    CConf settings("canvas.ini");
    if (!settings.GetBoolValue("Python_Editor", "Intelligence", false))
        return;
    const bool inserted = (notify.modificationType & Sci::SC_MOD_INSERTTEXT) != 0;
    const long caret = inserted ? notify.position + notify.length : notify.position;
    const int caretLine =
        static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
    CompletionRequest request;
    request.owner = this;
    if (notify.linesAdded > 0 || !CompletionWorker::ParserHolds(this)) {
        std::string source;
        for (int line = 0; line <= caretLine; ++line)
            if (!m_outputLines.count(line))
                source += WithoutPrompt(LineText(line)) + "\n";
        request.source = std::move(source);
    }
    std::string prefix;
    CDPEView::SplitCompletionContext(TextBeforeCaret(m_editor, caret), request.expression, prefix);
    request.line = caretLine;
    m_completion.Request(std::move(request), prefix, caret);
}

LRESULT CShellView::OnCompletionAnswer(WPARAM ticket, LPARAM) {
    m_completion.Answer(static_cast<unsigned>(ticket));
    return 0;
}

LRESULT CShellView::OnCompletionChosen(WPARAM, LPARAM) {
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    std::string context, prefix;
    CDPEView::SplitCompletionContext(TextBeforeCaret(m_editor, caret), context, prefix);
    m_completion.InsertChosen(caret - static_cast<long>(prefix.size()));
    return 1;
}

} // namespace scriptbench
