// The main window: an MDI frame with the ribbon, the six status panes, the
// docking panes and the tab client. It follows the workspace through its
// event subscriber, runs the frame timers, routes commands and window
// messages (the workspace-bound View commands first, then the message
// dispatcher, then the framework) and closes the program in order.
#pragma once

#include "shell/StatusLine.h"

#include "corelib/EventDispatcher.h"
#include "mfc/CFrameWnd.h"
#include "xtp/Xtp.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class QProgressBar;
class MessageReceiver;
class QVPESRunParamTypeDataBase;
class CTopologyView;
class CPropertyBar;
class DeviceList;
namespace session {
class SessionWindows;
}

// The frame's subscriber to the in-process events it follows.
class MainfrmSubscriber : public EventSubscriber {
public:
    explicit MainfrmSubscriber(CMainFrame* frame) : m_frame(frame) {}
    int IsDoable(PublishData data) override;
    int OnPublishBefore(PublishData data) override;
    void OnPublishAfter(PublishData data) override;

private:
    CMainFrame* m_frame;
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The event ids the subscriber registers for, in order (266 twice).
    static const std::vector<int>& SubscribedEvents();
    // True until the frame is first shown.
    static bool IsFirstWorkspace();
    MainfrmSubscriber* GetSubscriber() const { return m_pSubscriber.get(); }
    static void SetFirstWorkspace(bool first);

    CXTPCommandBars* GetCommandBars() const { return commandBars_.get(); }
    CXTPStatusBar& GetStatusBar() { return statusBar_; }
    CXTPTabClientWnd& GetTabClient() { return tabClient_; }
    CXTPDockingPaneManager& GetDockingPaneManager() { return paneManager_; }
    CXTPDockingPane* FindPane(UINT nID) const { return paneManager_.FindPane(nID); }
    void SelectPane(UINT nID);
    void ShowDockingPane(UINT nID, bool show);
    // The page view shown in the active design-map window, or null.
    CTopologyView* GetActiveMapView() const;
    // The property pane; it lives as long as the frame.
    CPropertyBar* GetPropertyBar() const { return m_pPropertyBar.get(); }
    bool IsPaneOpen(UINT nID) const;

    // Status line.
    void SetStatusText(const char* text);
    // Keeps the text for the next 0x431 without showing it yet.
    void StoreStatusText(const char* text) { m_strStatusText = text ? text : ""; }
    CString GetStatusText() const { return m_strStatusText; }
    void ShowProgress(int done, int total);
    int GetProgressPos() const;
    int GetBusyCount() const { return m_progress.Busy(); }
    bool IsTimerRunning(UINT_PTR id) const;
    CString GetPaneText(UINT paneId) const;
    bool IsApplianceShown() const { return m_bAppliance; }
    void SetLiveDataCount(int n) { m_nLiveData = n; }
    int GetLiveDataCount() const { return m_nLiveData; }
    // Closing the workspace windows before a workspace closes.
    void CloseWorkspaceWindows();
    void SaveDockingLayout();
    void SetCurrentMapName(const char*) {}
    // Used by the close: forgets the timer ids, and destroys the window
    // through the framework's close.
    void ClearTimerIds();
    void DestroyFromClose();
    // The lines of the network-server connection log.
    const std::vector<std::string>& ConnectionLog() const { return m_connectionLog; }
    // The fatal-error exit; tests replace it to watch it.
    static void SetFatalExit(std::function<void(int)> exitFn);

    // Routing.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Handlers.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg LRESULT OnStatusProgress(WPARAM wParam, LPARAM lParam);
    // The property pane's title (wParam the text), a refresh of its page for
    // a change kind (lParam), and the active map view into *lParam.
    afx_msg LRESULT OnSetPropertyPaneTitle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPropertyBarChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetActiveMapView(WPARAM wParam, LPARAM lParam);
    // A device group (0x680) or a site (0x685) onto its own map.
    afx_msg LRESULT OnMapDeviceGroupFile(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapSiteFile(WPARAM wParam, LPARAM lParam);
    static constexpr UINT kMsgMapDeviceGroupFile = 0x680;
    static constexpr UINT kMsgMapSiteFile = 0x685;
    bool MapGroupOnItsMap(const DeviceList& group, bool save);
    afx_msg LRESULT OnStatusSet(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartTimer5206(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartTimer5207(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplianceDisconnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionLost(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLocalBenchmark();
    afx_msg void OnChangePassword();
    afx_msg LRESULT OnConnectionRestored(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionReset(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFatalError(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandReference(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRestartRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAcceptedZero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAcceptedOne(WPARAM wParam, LPARAM lParam);
    // Files dropped onto the window are imported (ImportDroppedFiles).
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    afx_msg void OnViewPane(UINT nID);
    afx_msg void OnUpdateViewPane(CCmdUI* pCmdUI);
    afx_msg void OnMinimizeRibbon();
    afx_msg void OnExpandRibbon();
    afx_msg void OnUpdateMinimizeRibbon(CCmdUI* pCmdUI);
    afx_msg void OnUpdateExpandRibbon(CCmdUI* pCmdUI);
    afx_msg void OnFileNewMap();
    afx_msg void OnFileOpenMap();
    afx_msg void OnOpenProcedureStudio();
    afx_msg void OnActiveStudioFrame();
    afx_msg void OnShowResultManager();
    afx_msg void OnRunProceduresOnMap();
    // Map commands of the ribbon (MainFrmMapCommands.cpp).
    afx_msg void OnMapLiveBenchmark();
    afx_msg void OnMapShowCommand();
    afx_msg void OnShowCommandResults();
    afx_msg void OnDiscoverLiveNetwork();
    afx_msg void OnUpdateMapCommand(CCmdUI* pCmdUI);
    afx_msg void OnOutputPaneTitle();
    // Workspace commands (MainFrmWorkspaceCommands.cpp).
    afx_msg void OnImportConfigFiles();
    // Draws workspace devices (a site's, or those without one) onto a new
    // design map; false when no map could be made.
    bool MapDevicesOnNewMap(const std::vector<std::string>& devices);
    static constexpr const char* kMapSiteFailed = "The system failed to create the D-graph to map the site!";
    static constexpr const char* kImportNoFiles = "The folder holds no files to import.";

    // The docking pane of the procedure output, and the message with which
    // a result page asks to show one of its targets.
    static constexpr UINT kOutputPaneId = 241;
    static constexpr UINT kMsgShowRunTarget = 1195;
    void ShowRunTarget(QVPESRunParamTypeDataBase* target);

    // MDI child windows and tab clicks (MainFrmChildWindows.cpp).

    // Map and device messages (MainFrmMapMessages.cpp).

    // Private messages and connection notices (MainFrmMessages.cpp).

    // Module commands (MainFrmModuleCommands.cpp).

    // Help, link, table and tool commands (MainFrmHelpCommands.cpp).

    // Workspace, map, procedure and search commands.

protected:
    friend class MainfrmSubscriber;
    friend class FrameCloseHost;
    BOOL CreateRibbonBar();
    void LoadCommandIcons();
    BOOL CreateStatusBar();
    BOOL CreateDockingPanes();
    void AttachPaneWindow(CXTPDockingPane* pane);
    void WorkspaceOpened();
    void WorkspaceClosed();
    void UpdateDatePane();
    void OnRemoteRequest(WPARAM wParam);
    void SetPaneTextById(UINT paneId, const std::string& text);

    std::unique_ptr<CXTPCommandBars> commandBars_;
    CXTPStatusBar statusBar_;
    CXTPTabClientWnd tabClient_;
    CXTPDockingPaneManager paneManager_;
    QProgressBar* m_progressBar = nullptr;
    std::vector<std::unique_ptr<CWnd>> m_paneWindows;

    CString m_strStatusText;
    int m_nLiveData = 0;
    shell::ProgressCounter m_progress;
    int m_progressMax = shell::kProgressSteps;
    bool m_bAppliance = false;
    bool m_ribbonMinimized = false;
    UINT_PTR m_nTimerAnimation = 0;
    UINT_PTR m_nTimerConnection = 0;
    UINT_PTR m_nTimerDate = 0;
    UINT_PTR m_nTimer5206 = 0;
    UINT_PTR m_nTimer5207 = 0;
    UINT_PTR m_nTimerStartup = 0;
    UINT_PTR m_nTimerCommandBars = 0;
    std::unique_ptr<MainfrmSubscriber> m_pSubscriber;
    std::unique_ptr<CPropertyBar> m_pPropertyBar;
    std::unique_ptr<MessageReceiver> m_pMessageReceiver;
    std::vector<std::string> m_connectionLog;
    std::unique_ptr<session::SessionWindows> m_pSessionWindows; // the session's callback and windows

    DECLARE_MESSAGE_MAP()
};
