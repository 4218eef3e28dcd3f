// The completion list of one studio editor: made on first need as a child
// of the editor, shown at the caret with the names the completion service
// proposes, driven by Enter, Up and Down while it is shown, and the chosen
// name put in place of the typed word. The names come from the view's
// completion worker: the list waits for them without the window waiting.
#pragma once

#include "scriptbench/CompletionWorker.h"

#include "mfc/CWnd.h"

#include <memory>
#include <string>

namespace scriptbench {

class CDlgIntelligence;
class CScintillaWnd;

class CompletionPopup {
public:
    // owner receives the list's message 1224 when a name is chosen; worker
    // answers the questions.
    CompletionPopup(CScintillaWnd& editor, CWnd* owner, CompletionWorker* worker = nullptr);
    ~CompletionPopup();
    CompletionPopup(const CompletionPopup&) = delete;
    CompletionPopup& operator=(const CompletionPopup&) = delete;

    // Shows the names at the caret with the typed word's best match
    // selected; without names the list hides and the editor has the focus.
    void Show(const std::string& names, const std::string& typed, long caret);
    // Asks for the names that complete request at caret. The names shown
    // last serve again at once while the expression is the one they answer
    // and the parser learns nothing new; otherwise the list hides until the
    // worker answers, so that Enter never takes a name for another place.
    void Request(CompletionRequest request, const std::string& typed, long caret);
    // The worker's answer to ticket: shown when it answers the newest
    // request and the caret is still where that was asked.
    void Answer(unsigned ticket);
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
    CompletionWorker* m_worker;
    std::unique_ptr<CDlgIntelligence> m_list;
    struct Asked {
        unsigned ticket = 0;
        long caret = -1;
        std::string typed;
        std::string expression;
    } m_asked;
    // The names last answered and the expression they answer.
    std::optional<std::pair<std::string, std::string>> m_known;
};

} // namespace scriptbench
