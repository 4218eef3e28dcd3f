// The studio main frame: a top-level window beside the program's own, with
// the procedure catalog docked on the left, the syntax results at the bottom
// and the open procedures as tabs. The document manager makes it.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CFrameWnd.h"
#include "xtp/DockingPanes.h"
#include "xtp/StatusBar.h"

#include <memory>

namespace scriptbench {

class CDPEditMainFrame : public CMDIFrameWnd {
public:
    CDPEditMainFrame();
    ~CDPEditMainFrame() override;

    // The pointer that refers to this frame; null is written there when the
    // frame is destroyed.
    void SetBackPointer(CDPEditMainFrame** back) { m_backPointer = back; }
    CDPEditMainFrame** GetBackPointer() const { return m_backPointer; }
    CXTPDockingPaneManager& GetPaneManager() { return m_paneManager; }
    CDialog* GetCatalogPane();
    CDialog* GetSyntaxResults();
    std::string GetCurrentCatalogText() const { return {}; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnNewProcedure();
    afx_msg void OnOpenFile();
    afx_msg void OnNothing() {}
    afx_msg LRESULT OnStudioPane(WPARAM wParam, LPARAM lParam);

private:
    CXTPDockingPaneManager m_paneManager;
    std::unique_ptr<CXTPStatusBar> m_statusBar;
    std::unique_ptr<CDialog> m_catalogPane;
    std::unique_ptr<CDialog> m_syntaxResults;
    CDPEditMainFrame** m_backPointer = nullptr;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
