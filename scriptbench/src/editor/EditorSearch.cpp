// Find, replace and replace all in a studio editor.
#include "scriptbench/EditorSearch.h"

#include "scriptbench/CScintillaWnd.h"

namespace scriptbench {

// Runs one modeless find or replace dialog for an editor and carries out what its notifications
// ask for. OpenFind and OpenReplace put the dialog in m_dialog; OnFindReplace answers its buttons
// and clears the pointer when it closes. The text and flags kept from the last request let
// FindNext repeat the search without a dialog.
EditorSearch::~EditorSearch() {
    if (m_dialog && m_dialog->GetSafeHwnd())
        m_dialog->DestroyWindow();
}

void EditorSearch::OpenFind(CWnd* owner) {
    if (m_dialog) {
        m_dialog->SetFocus();
        return;
    }
    m_dialog = new CFindReplaceDialog;
    m_dialog->Create(TRUE, "", nullptr, FR_DOWN, owner);
    m_findOnly = true;
}

void EditorSearch::OpenReplace(CWnd* owner) {
    if (m_dialog && !m_findOnly) {
        m_dialog->SetFocus();
        return;
    }
    if (m_dialog)
        m_dialog->DestroyWindow();
    m_dialog = new CFindReplaceDialog;
    m_dialog->Create(FALSE, "", "", FR_DOWN, owner);
    m_findOnly = false;
}

void EditorSearch::OnFindReplace(LPARAM lParam) {
    CFindReplaceDialog* dlg = CFindReplaceDialog::GetNotifier(lParam);
    if (dlg == nullptr)
        return;
    if (dlg->IsTerminating()) {
        // OpenReplace may have put a new dialog in place of the one that ends here; only the
        // current one may clear the pointer.
        if (dlg == m_dialog)
            m_dialog = nullptr;
        return;
    }
    // Match case together with whole word gives 4 + 2 = 6.
    const int flags = (dlg->MatchCase() ? 4 : 0) + (dlg->MatchWholeWord() ? 2 : 0);
    const bool down = dlg->SearchDown() != FALSE;
    m_lastText = dlg->GetFindString().str();
    m_lastFlags = flags;
    const std::string replacement = dlg->GetReplaceString().str();
    if (dlg->FindNext()) {
        m_editor.Find(flags, down, m_lastText);
    } else if (dlg->ReplaceCurrent()) {
        if (m_editor.Find(flags, down, m_lastText))
            m_editor.ReplaceFound(replacement);
    } else if (dlg->ReplaceAll()) {
        // Each search starts after the text just put in, so an inserted text
        // is never found again; the first failed search ends the loop.
        while (m_editor.Find(flags, down, m_lastText))
            m_editor.ReplaceFound(replacement);
    }
}

void EditorSearch::FindNext() {
    if (!m_lastText.empty())
        m_editor.Find(m_lastFlags, true, m_lastText);
}

} // namespace scriptbench
