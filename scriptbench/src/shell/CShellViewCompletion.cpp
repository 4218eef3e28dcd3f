// Completion in the shell: while [Python_Editor] Intelligence is on, the
// typed lines (no output, no prompts) are the completion parser's module and
// the list offers what may follow the expression before the caret.
#include "scriptbench/CDPEView.h"
#include "scriptbench/CDlgIntelligence.h"
#include "scriptbench/CShellView.h"
#include "scriptbench/Codesense.h"

#include "corelib/CConf.h"
#include "taskcore/PythonHelper.h"

#include "scriptbench/ScintillaApi.h"
#include <Python.h>

namespace scriptbench {

namespace {
using Sci = QsciScintillaBase;
const char* const kCurrentModule = "__curr__";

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
    PythonHelper::GilLock lock;
    Codesense* service = Codesense::Instance();
    if (service == nullptr) {
        PyErr_Clear();
        return;
    }
    const bool inserted = (notify.modificationType & Sci::SC_MOD_INSERTTEXT) != 0;
    const long caret = inserted ? notify.position + notify.length : notify.position;
    const int caretLine =
        static_cast<int>(m_editor.SendEditor(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
    if (notify.linesAdded > 0) {
        std::string source;
        for (int line = 0; line <= caretLine; ++line)
            if (!m_outputLines.count(line))
                source += WithoutPrompt(LineText(line)) + "\n";
        service->Parse(kCurrentModule, source);
        CDPEView::ForgetParsedSource();
    }
    std::string context, prefix;
    CDPEView::SplitCompletionContext(TextBeforeCaret(m_editor, caret), context, prefix);
    const std::string answer = service->Complete(kCurrentModule, context, caretLine);
    m_completion.Show(answer, prefix, caret);
    PyErr_Clear();
}

LRESULT CShellView::OnCompletionChosen(WPARAM, LPARAM) {
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    std::string context, prefix;
    CDPEView::SplitCompletionContext(TextBeforeCaret(m_editor, caret), context, prefix);
    m_completion.InsertChosen(caret - static_cast<long>(prefix.size()));
    return 1;
}

} // namespace scriptbench
