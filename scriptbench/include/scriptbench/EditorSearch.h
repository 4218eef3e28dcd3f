// Find and replace for one studio editor: the modeless find/replace dialog
// its view opens, the last search text and flags (Find Next uses them), and
// what the dialog's buttons do to the editor.
#pragma once

#include "mfc/CFindReplaceDialog.h"

#include <string>

namespace scriptbench {

class CScintillaWnd;

class EditorSearch {
public:
    explicit EditorSearch(CScintillaWnd& editor) : m_editor(editor) {}
    ~EditorSearch();
    EditorSearch(const EditorSearch&) = delete;
    EditorSearch& operator=(const EditorSearch&) = delete;

    // Activates the open dialog, or opens a find-only one owned by owner.
    void OpenFind(CWnd* owner);
    // Activates an open replace dialog, or opens one (a find-only dialog goes).
    void OpenReplace(CWnd* owner);
    // The dialog's registered message: its buttons, or its closing.
    void OnFindReplace(LPARAM lParam);
    // Searches the last text downwards, when there is one.
    void FindNext();
    CFindReplaceDialog* Dialog() const { return m_dialog; }

private:
    CScintillaWnd& m_editor;
    CFindReplaceDialog* m_dialog = nullptr; // deletes itself when it closes
    bool m_findOnly = false;
    std::string m_lastText;
    int m_lastFlags = 0; // match case 4, whole word 2
};

} // namespace scriptbench
