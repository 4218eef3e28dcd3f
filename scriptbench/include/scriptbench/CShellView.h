// The Python shell's document and view. The view is a Scintilla editor used
// as a console: everything before the input start is the transcript, the
// engineer types after it and Enter hands the caret's line to the
// interpreter task on the view's own one-thread pool.
#pragma once

#include "scriptbench/CScintillaWnd.h"
#include "scriptbench/CommandHistory.h"
#include "scriptbench/CompletionPopup.h"
#include "scriptbench/CompletionWorker.h"
#include "scriptbench/EditorSearch.h"
#include "scriptbench/ErrandPool.h"
#include "scriptbench/ShellChannel.h"

#include "mfc/CDocument.h"
#include "mfc/CView.h"
#include "workpool/Workpool.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>

class PESLogger;

namespace scriptbench {

class CDlgIntelligence;
class CIDLEPoolNotify;

class CShellDoc : public CDocument {
    DECLARE_DYNCREATE(CShellDoc)
public:
    BOOL OnNewDocument() override { return TRUE; }
};

class CShellView : public CView {
    DECLARE_DYNCREATE(CShellView)
public:
    static constexpr UINT kEditorId = 10002;
    static constexpr std::size_t kMaxLine = 4095;
    static constexpr const char* kRestartLine = "\r\n===================RESTRAT===================\r\n";

    CShellView();
    ~CShellView() override;

    CScintillaWnd& GetEditor() { return m_editor; }
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Ends the interpreter and starts a fresh one without the banner.
    void Restart();
    // Writes every typed line (no output, no prompts) to path.
    bool SaveInput(const std::string& path) const;
    // Editor lines that hold interpreter output.
    const std::set<int>& OutputLines() const { return m_outputLines; }
    long InputStart() const { return m_inputStart; }
    // Pages for lines when a page has room for rowsPerPage rows.
    static int PrintPageCount(int lines, int rowsPerPage);
    // text without a leading ">>> ".
    static std::string WithoutPrompt(std::string text);
    // Whether the interpreter's text ends with the prompt of a new statement.
    static bool EndsWithPrompt(const std::string& text);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnShellOutput(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditorModified(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnCompletionChosen(WPARAM, LPARAM);
    afx_msg LRESULT OnCompletionAnswer(WPARAM ticket, LPARAM);
    afx_msg void OnFind();
    afx_msg void OnReplace();
    afx_msg void OnFindNext();
    afx_msg LRESULT OnFindReplace(WPARAM, LPARAM lParam);
    afx_msg void OnRestart();
    afx_msg void OnFileClose();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    void PostNcDestroy() override;

private:
    PESLogger* ShellLog() const;
    void StartInterpreter(bool banner);
    // Closing flag, input ready, and the wait for the task's end.
    void StopInterpreter();
    bool CaretInInput() const;
    std::string LineText(int line) const;
    void OnEnter();
    void RecallHistory(bool older);
    void Complete(const SCModifiedNotify& notify);
    void Print(bool preview);

    CScintillaWnd m_editor;
    EditorSearch m_search{m_editor};
    std::shared_ptr<ShellChannel> m_channel = std::make_shared<ShellChannel>();
    long m_inputStart = 0;
    std::set<int> m_outputLines;
    CommandHistory m_history{1000};
    bool m_active = false;
    int m_enterCount = 0;
    std::unique_ptr<CIDLEPoolNotify> m_poolNotify;
    workpool::Workpool* m_pool = nullptr;
    // Completion and the stop of a running statement need the interpreter
    // lock: they run on this pool's thread, never on the window's.
    ErrandPool m_errands;
    std::atomic<HWND> m_answerTo{nullptr}; // read on the errand thread
    CompletionWorker m_worker{m_errands, [this](unsigned ticket) {
                                  if (HWND view = m_answerTo.load())
                                      ::PostMessage(view, kMsgCompletionAnswer, ticket, 0);
                              }};
    CompletionPopup m_completion{m_editor, this, &m_worker};

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
