// The completion list of one studio editor: made on first need as a child
// of the editor, shown at the caret with the names the completion service
// proposes, driven by Enter, Up and Down while it is shown, and the chosen
// name put in place of the typed word.
#pragma once

#include "mfc/CWnd.h"

#include <memory>
#include <string>

namespace scriptbench {

class CDlgIntelligence;
class CScintillaWnd;

class CompletionPopup {
public:
    // owner receives the list's message 1224 when a name is chosen.
    CompletionPopup(CScintillaWnd& editor, CWnd* owner);
    ~CompletionPopup();
    CompletionPopup(const CompletionPopup&) = delete;
    CompletionPopup& operator=(const CompletionPopup&) = delete;

    // Shows the names at the caret with the typed word's best match
    // selected; without names the list hides and the editor has the focus.
    void Show(const std::string& names, const std::string& typed, long caret);
    // Enter, Up and Down go to the list while it is shown: true when taken.
    bool HandleKey(UINT key);
    // Replaces the text from start to the caret with the chosen name.
    void InsertChosen(long start);
    // Destroys the list's window (the editor is going).
    void Destroy();
    CDlgIntelligence* List() const { return m_list.get(); }

private:
    CDlgIntelligence* Ensure();

    CScintillaWnd& m_editor;
    CWnd* m_owner;
    std::unique_ptr<CDlgIntelligence> m_list;
};

} // namespace scriptbench
