// The "Procedure Shell" frame: a top-level window with its menu (6728), a
// status bar, the shell view as its client and a docked "Output Pane" that
// shows what shell statements write to the run log. It owns the shell's
// log, kept in the temporary result "tempcli", and the page ("Shell.html")
// those entries are written to.
#pragma once

#include "mfc/CFrameWnd.h"
#include "xtp/CommandBars.h"
#include "xtp/DockingPanes.h"
#include "xtp/StatusBar.h"

#include <memory>

class PESLogger;
class PESShellHtmlFormatter;
class PESTaskResult;

namespace scriptbench {

class CProcedureOutputHtmlDlg;
class CShellView;
class PESWriteLogCallBackShell;

class CShellFrame : public CFrameWnd {
public:
    static constexpr const char* kResultName = "tempcli";
    static constexpr const char* kTitle = "Procedure Shell";

    CShellFrame();
    ~CShellFrame() override;

    // The pointer that refers to this frame; null is written there when the
    // frame is destroyed.
    void SetBackPointer(CShellFrame** back) { m_backPointer = back; }
    PESLogger* GetShellLog() const { return m_log; }
    PESTaskResult* GetShellResult() const { return m_result; }
    CShellView* GetShellView() const;
    CProcedureOutputHtmlDlg* GetOutputView();
    CXTPDockingPaneManager& GetPaneManager() { return m_paneManager; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnShellPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShellLog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowOutputPane();
    afx_msg void OnEditorConfig();
    afx_msg void OnRunningOptions();
    afx_msg void OnSaveInput();
    void PostNcDestroy() override;

private:
    std::string ShellPage() const;

    CXTPDockingPaneManager m_paneManager;
    std::unique_ptr<CXTPCommandBars> m_commandBars;
    std::unique_ptr<CXTPStatusBar> m_statusBar;
    std::unique_ptr<CProcedureOutputHtmlDlg> m_outputView;
    std::unique_ptr<PESWriteLogCallBackShell> m_callback;
    std::unique_ptr<PESShellHtmlFormatter> m_page;
    PESTaskResult* m_result = nullptr; // the result manager's
    PESLogger* m_log = nullptr;        // owned by m_result
    CShellFrame** m_backPointer = nullptr;
    HWND m_hwnd = nullptr; // kept for the clean-up after the window has gone

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
