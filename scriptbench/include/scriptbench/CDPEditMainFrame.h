// The studio main frame: a top-level window beside the program's own, with a
// menu bar and the "File Bar", the open procedures as tabs, the procedure
// catalog docked on the left and the syntax results at the bottom. The
// document manager makes it.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CFrameWnd.h"
#include "xtp/CommandBars.h"
#include "xtp/DockingPanes.h"
#include "xtp/StatusBar.h"
#include "xtp/TabClientWnd.h"

#include <memory>

namespace scriptbench {

class CCatalogDlg;
class CDPEView;

class CDPEditMainFrame : public CMDIFrameWnd {
public:
    CDPEditMainFrame();
    ~CDPEditMainFrame() override;

    // The pointer that refers to this frame; null is written there when the
    // frame is destroyed.
    void SetBackPointer(CDPEditMainFrame** back) { m_backPointer = back; }
    CDPEditMainFrame** GetBackPointer() const { return m_backPointer; }
    CXTPDockingPaneManager& GetPaneManager() { return m_paneManager; }
    CXTPTabClientWnd& GetTabClient() { return m_tabClient; }
    CXTPCommandBars* GetCommandBars() const { return m_commandBars.get(); }
    CCatalogDlg* GetCatalogPane();
    CDialog* GetSyntaxResults();
    // The catalog selected in the catalog pane; empty without a pane.
    std::string GetCurrentCatalogText() const;
    // "<active document> - Procedure Studio", or the bare name without one.
    void RefreshTitle();
    // The script view of the active tab, or null.
    CDPEView* GetActiveScriptView() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnNewProcedure();
    afx_msg void OnOpenFile();
    afx_msg void OnEditorConfig();
    afx_msg void OnNewCatalog();
    afx_msg void OnNewProcedureGroup();
    afx_msg void OnShowPythonShell();
    afx_msg LRESULT OnMdiTabCommand(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNothing() {}
    afx_msg LRESULT OnStudioPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGotoLine(WPARAM wParam, LPARAM lParam);

private:
    void SizePane(UINT id);
    CXTPDockingPaneManager m_paneManager;
    CXTPTabClientWnd m_tabClient;
    std::unique_ptr<CXTPCommandBars> m_commandBars;
    std::unique_ptr<CXTPStatusBar> m_statusBar;
    std::unique_ptr<CCatalogDlg> m_catalogPane;
    std::unique_ptr<CDialog> m_syntaxResults;
    CDPEditMainFrame** m_backPointer = nullptr;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
