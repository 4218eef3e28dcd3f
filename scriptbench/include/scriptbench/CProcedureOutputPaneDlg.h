// The Procedure Output Pane: one task result at a time, its catalog of logs on
// the left and the selected log's page on the right, filled in while a run
// goes on. It can save the shown result under a name and export it.
#pragma once

#include "scriptbench/CProcedureOutputCatalogDlg.h"
#include "scriptbench/CProcedureOutputHtmlDlg.h"
#include "scriptbench/CProcedureOutputRefresh.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <map>
#include <string>

class PESTaskResult;
class PESLogger;
class QAction;
class QToolBar;

namespace scriptbench {

class CProcedureOutputPaneDlg : public CDialog, public IProcedureOutputCatalogCallBack {
public:
    enum : UINT {
        kCmdOpen = 1,
        kCmdSave = 2,
        kCmdExport = 3,
        kCmdShowCommands = 4,
        kCmdOption = 5,
        kCmdShowSystemLog = 6,
        kCmdOpenInBrowser = 7
    };
    enum : UINT {
        IDC_TOGGLE = 6355,
        IDC_FIRST_ICON = 242,
        IDC_SECOND_ICON = 1317,
        IDC_FIRST_TEXT = 1460,
        IDC_SECOND_TEXT = 1068
    };
    static constexpr const char* kTitle = "Procedure Output Pane";
    // Posted by a shown result's page writer when it has written every item
    // handed over (wParam the PESTaskResult*, compared only, never followed).
    static constexpr UINT kMsgPagesWritten = 1327;

    explicit CProcedureOutputPaneDlg(CWnd* parent = nullptr);
    ~CProcedureOutputPaneDlg() override;

    bool ShowResult(PESTaskResult* result);
    bool ResetContents();
    PESTaskResult* GetCurrentResult() const { return m_result; }
    bool OnSelectLogger(PESLogger* logger, bool byProcedure, bool groupRow) override;

    // Toolbar commands; Save and Export do nothing without a shown result.
    void OnOpen();
    void OnSave();
    void OnExport();
    void OnShowCommands();
    void OnShowSystemLog();
    // The shown page in the user's web browser; when nothing can open it, a
    // message names the page's file so that it can be opened by hand.
    bool OnOpenInBrowser();
    // The file of the page shown for the last selection (summary or detail,
    // as chosen), without its anchor; empty when no result page is shown.
    std::string ShownPageFile() const;
    // The shown result's run has ended and its page was read with every
    // item on disk: what the engineer sees is final.
    bool ShowsFinishedRun() const { return m_runEnded && m_pagesComplete; }
    bool IsCommandEnabled(UINT id) const;
    void UpdateCommands();
    void ToggleCatalog();
    bool IsCatalogHidden() const { return m_catalogHidden; }

    CProcedureOutputCatalogDlg& Catalog() { return m_catalog; }
    CProcedureOutputHtmlDlg& Html() { return m_html; }
    std::string HeaderText(bool second) const;
    bool IsSecondHeaderShown() const;

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CProcedureOutputPaneDlg"; }

protected:
    void BuildLayout() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnLoggerEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTaskEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPagesWritten(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    void PostNcDestroy() override;

private:
    void UpdateTitle();
    void RecalcLayout();
    std::string StartPage() const;
    // While a run goes on the page is read again at the pace of m_refresh,
    // not for every finished pair nor every batch the writer has written.
    void RequestRefresh();
    void RefreshPage();
    void CancelRefresh();
    // Empties everything but the page view, which keeps its page.
    void ForgetResult();
    // The run ends by showing its first pair's log again: that log's anchor
    // is kept in the page while it grows, so that no whole load is needed.
    void KeepFirstPairAnchor();

    PESTaskResult* m_result = nullptr;
    bool m_catalogHidden = false;
    bool m_showSystemLog = false;
    bool m_secondShown = false;
    PESLogger* m_lastLogger = nullptr;
    bool m_lastByProcedure = true;
    bool m_lastGroupRow = true;
    HWND m_ownHwnd = nullptr;
    OutputPageRefresh m_refresh;
    bool m_refreshQueued = false;
    // Set while a finished pair is added: its selection waits for the pace.
    bool m_followingRun = false;
    // The page the next reload shows (empty: the shown one, read again).
    std::string m_wantedPage;
    PESTaskResult* m_wantedResult = nullptr;
    // The shown result's run has ended (its end message was handled).
    bool m_runEnded = false;
    // The shown page was read after the run's last item was on disk.
    bool m_pagesComplete = false;
    PESTaskResult* m_keptAnchorOf = nullptr; // compared only
    CProcedureOutputCatalogDlg m_catalog;
    CProcedureOutputHtmlDlg m_html;
    CButton m_toggle, m_firstIcon, m_secondIcon;
    CStatic m_firstText, m_secondText;
    QToolBar* m_toolbar = nullptr;
    std::map<UINT, QAction*> m_actions;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
