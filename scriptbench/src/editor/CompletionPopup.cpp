// The completion list of a studio editor, shared by the script view and the
// shell: where it shows, which keys it takes and how a chosen name goes in.
#include "scriptbench/CompletionPopup.h"

#include "scriptbench/CDlgIntelligence.h"
#include "scriptbench/CScintillaWnd.h"
#include "scriptbench/ScintillaApi.h"

namespace scriptbench {

using Sci = QsciScintillaBase;

// Shows completion names at the caret, either from the last known answer or from the worker.
// Request remembers the expression, caret and ticket of a question; Answer shows the result only
// if they still fit. HandleKey steers the visible list, and InsertChosen puts the selected name
// into the text.
CompletionPopup::CompletionPopup(CScintillaWnd& editor, CWnd* owner, CompletionWorker* worker)
    : m_editor(editor), m_owner(owner), m_worker(worker) {}

CompletionPopup::~CompletionPopup() {
    Destroy();
}

void CompletionPopup::Destroy() {
    if (m_list && m_list->GetSafeHwnd())
        m_list->DestroyWindow();
    m_list.reset();
}

// A list that cannot be created is dropped, so the next call tries again.
CDlgIntelligence* CompletionPopup::Ensure() {
    if (!m_list) {
        m_list = std::make_unique<CDlgIntelligence>(&m_editor, m_owner);
        if (!m_list->CreateList()) {
            m_list.reset();
            return nullptr;
        }
        m_editor.SetFocus();
    }
    return m_list.get();
}

void CompletionPopup::Show(const std::string& names, const std::string& typed, long caret) {
    if (names.empty()) {
        if (m_list)
            m_list->ShowWindow(SW_HIDE);
        m_editor.SetFocus();
        return;
    }
    if (CDlgIntelligence* list = Ensure()) {
        const int x = static_cast<int>(m_editor.SendEditor(Sci::SCI_POINTXFROMPOSITION, 0, caret));
        const int y = static_cast<int>(m_editor.SendEditor(Sci::SCI_POINTYFROMPOSITION, 0, caret));
        list->ShowNames(names, typed, x, y);
    }
}

void CompletionPopup::Request(CompletionRequest request, const std::string& typed, long caret) {
    if (!m_worker)
        return;
    // The last answer is reused only for the same expression and when no new text comes with the
    // request.
    if (!request.source && m_known && m_known->first == request.expression) {
        // Forgets the pending question, so its late answer no longer matches and cannot replace
        // this list.
        m_asked = {};
        Show(m_known->second, typed, caret);
        return;
    }
    if (m_list && m_list->IsShown())
        m_list->ShowWindow(SW_HIDE);
    // Copied before the request is moved into Ask below.
    m_asked.expression = request.expression;
    m_asked.typed = typed;
    m_asked.caret = caret;
    m_asked.ticket = m_worker->Ask(std::move(request));
}

void CompletionPopup::Answer(unsigned ticket) {
    if (!m_worker)
        return;
    bool gaveUp = false;
    std::optional<std::string> names = m_worker->Take(ticket, &gaveUp);
    // Drops an answer that was replaced or whose caret has moved since.
    if (!names || ticket != m_asked.ticket || m_editor.SendEditor(Sci::SCI_GETCURRENTPOS) != m_asked.caret)
        return;
    // A question given up is asked again with the next key.
    if (gaveUp)
        m_known.reset();
    else
        m_known.emplace(m_asked.expression, *names);
    Show(*names, m_asked.typed, m_asked.caret);
}

bool CompletionPopup::HandleKey(UINT key) {
    // With no visible list the keys are left to the editor.
    if (!m_list || !m_list->IsShown())
        return false;
    switch (key) {
    case VK_RETURN:
        m_list->Choose();
        return true;
    case VK_UP:
        m_list->SelectUp();
        return true;
    case VK_DOWN:
        m_list->SelectDown();
        return true;
    default:
        return false;
    }
}

void CompletionPopup::InsertChosen(long start) {
    if (!m_list)
        return;
    const std::string name = m_list->GetChosenName();
    const long caret = m_editor.SendEditor(Sci::SCI_GETCURRENTPOS);
    // Replaces what was typed since start: in "os.pa" with start 3 and caret 5, choosing "path"
    // gives "os.path".
    m_editor.SendEditor(Sci::SCI_SETSEL, static_cast<unsigned long>(start), caret);
    m_editor.SendEditor(Sci::SCI_REPLACESEL, 0, reinterpret_cast<long>(name.c_str()));
    m_editor.SetFocus();
}

} // namespace scriptbench
