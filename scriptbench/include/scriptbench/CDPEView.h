// The view of a script document: a Scintilla editor over its whole client
// area. It loads and stores the document text, routes the edit commands to the
// editor, starts the syntax check on a pool of its own and drives completion
// while the user types.
#pragma once

#include "scriptbench/CScintillaWnd.h"
#include "scriptbench/CompletionPopup.h"
#include "scriptbench/CompletionWorker.h"
#include "scriptbench/EditorSearch.h"
#include "scriptbench/ErrandPool.h"

#include "mfc/CFindReplaceDialog.h"
#include "mfc/CView.h"
#include "workpool/Workpool.h"

#include <atomic>
#include <memory>
#include <string>

namespace scriptbench {

class CDPDoc;
class CDlgIntelligence;
class CDPEView;
class SyntaxReport;

// Posts the end of the syntax check to the view (message 1124).
class CPoolNotify : public workpool::PoolStateNotify {
public:
    explicit CPoolNotify(CDPEView* view) : m_view(view) {}
    void OnPoolComplete() override;
    void SetView(CDPEView* view) { m_view = view; }

private:
    CDPEView* m_view;
};

class CDPEView : public CView {
    DECLARE_DYNCREATE(CDPEView)
public:
    static constexpr UINT kEditorId = 10000;

    CDPEView();
    ~CDPEView() override;

    CDPDoc* GetDocument() const;
    CScintillaWnd& GetEditor() { return m_editor; }
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The document's text from and to a file (the document's Serialize).
    bool LoadFile(const std::string& path);
    bool StoreFile(const std::string& path);

    bool IsChecking() const { return m_pool->IsRunning(); }
    CDlgIntelligence* GetCompletionList() const { return m_completion.List(); }
    CFindReplaceDialog* GetFindDialog() const { return m_search.Dialog(); }

    // Splits the line up to the caret into the expression the completion
    // service completes and the word typed so far.
    static void SplitCompletionContext(const std::string& lineToCaret, std::string& expression,
                                       std::string& typedWord);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnFind();
    afx_msg void OnReplace();
    afx_msg void OnFindNext();
    afx_msg LRESULT OnFindReplace(WPARAM, LPARAM lParam);
    afx_msg void OnCheckSyntax();
    afx_msg LRESULT OnSyntaxChecked(WPARAM, LPARAM);
    afx_msg void OnEditorModified(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnCompletionChosen(WPARAM, LPARAM);
    afx_msg LRESULT OnCompletionAnswer(WPARAM ticket, LPARAM);

private:
    // How long a closing view waits for a check that runs.
    static constexpr int kCheckStopWaitMs = 200;

    void Complete(const SCModifiedNotify& notify);
    long TypedWordStart() const;

    CScintillaWnd m_editor;
    EditorSearch m_search{m_editor};
    std::unique_ptr<workpool::Workpool> m_pool;
    std::unique_ptr<CPoolNotify> m_poolNotify;
    // Written on the pool thread before the pool's notification, taken on
    // the user-interface thread after message 1124.
    std::shared_ptr<SyntaxReport> m_checkReport;
    // Completion requests run on their own pool thread, never on this one.
    ErrandPool m_errands;
    std::atomic<HWND> m_answerTo{nullptr}; // read on the pool thread
    CompletionWorker m_worker{m_errands, [this](unsigned ticket) {
                                  if (HWND view = m_answerTo.load())
                                      ::PostMessage(view, kMsgCompletionAnswer, ticket, 0);
                              }};
    CompletionPopup m_completion{m_editor, this, &m_worker};
    bool m_loading = false;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
