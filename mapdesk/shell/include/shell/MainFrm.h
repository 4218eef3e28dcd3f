// The main window: an MDI frame with the ribbon, the six status panes, the
// docking panes and the tab client. It follows the workspace through its
// event subscriber, runs the frame timers, routes commands and window
// messages (the workspace-bound View commands first, then the message
// dispatcher, then the framework) and closes the program in order.
#pragma once

#include "shell/QVShortcutBar.h"
#include "shell/StatusLine.h"

#include "corelib/EventDispatcher.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVGuid2.h"
#include "mfc/CFrameWnd.h"
#include "xtp/Xtp.h"

#include <cstdint>
#include <functional>
#include <memory>

class CMultiDocTemplate;
#include <string>
#include <vector>

class CGlobalTipConfigEvent;
class FrameCommandTargets;
class CMainFrame;
class QProgressBar;
class QPoint;
class QString;
class MessageReceiver;
class QVPESRunParamTypeDataBase;
class CTopologyView;
class CXTPControlPicker;
class CWorkspacePane;
class ObjectBrowser;
class ObjectBrowserManager;
class CNetworkBase;
class CPropertyBar;
class CQVCJRecentFileListCtrl;
class DeviceList;
class Site;
class QVGuid2;
namespace mapcommands::events {
class CEventChildFrame;
} // namespace mapcommands::events
class CThumbnailWnd;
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

    // The system menu's recent-file list (MainFrmRecentFiles.cpp): the
    // menu's place for it and the list control that takes that place once
    // the ribbon exists.
    static void AppendRecentFileList(CMenu& menu);
    void InstallRecentFileList();
    CQVCJRecentFileListCtrl* GetRecentFileListCtrl() const { return m_pRecentFileList.get(); }
    // The floating map toolbar that fits the active view, at its anchor
    // (MainFrmMapToolBars.cpp); run with every update pass of the bars.
    void UpdateFloatingMapToolBar();
    bool MapToolBarAnchor(QPoint& anchor) const;
    // The bar buttons 33866 and 33867: the reduced bar in place of the
    // map's bar, and the map's bar again.
    static constexpr UINT kCmdCollapseMapToolBar = 33866;
    static constexpr UINT kCmdExpandMapToolBar = 33867;
    CXTPStatusBar& GetStatusBar() { return statusBar_; }
    CQVTabClientWnd2& GetTabClient() { return tabClient_; }
    CXTPDockingPaneManager& GetDockingPaneManager() { return paneManager_; }
    CXTPDockingPane* FindPane(UINT nID) const { return paneManager_.FindPane(nID); }
    void SelectPane(UINT nID);
    void ShowDockingPane(UINT nID, bool show);
    // The page view shown in the active design-map window, or null.
    CTopologyView* GetActiveMapView() const;
    // The property pane; it lives as long as the frame.
    CPropertyBar* GetPropertyBar() const { return m_pPropertyBar.get(); }
    bool IsPaneOpen(UINT nID) const;

    // Docking panes, status bar and shortcut bar (MainFrmPanes.cpp,
    // MainFrmPaneCommands.cpp, MainFrmStatus.cpp, MainFrmShortcutBar.cpp).
    void SetPaneTitle(UINT nID, const char* text);
    // The text a pane shows whose module this platform lacks.
    static QString PaneNotAvailableText(UINT paneId);
    // The docking-pane notification (0x2AAD): code 1 attaches the window of
    // a pane about to be shown; 1 on success.
    afx_msg LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam);
    // The shortcut bar's notification (0x27E7): code 1 an item is being
    // selected, code 2 a right click; 1 for those, 0 otherwise.
    afx_msg LRESULT OnShortcutBarNotify(WPARAM wParam, LPARAM lParam);
    CQVShortcutBar* GetShortcutBar() const { return m_pShortcutBar.get(); }
    bool CreateShortcutBar();
    void ShowAllShortcutItems();
    void HideShortcutItems();
    void UpdateShortcutBarItems(bool showFirst, bool allowExpand);
    // Shows pane 165 with that item visible and selected.
    void ShowShortcutItem(UINT itemId);
    afx_msg LRESULT OnShowPathPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStatusTextMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowPaneMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTrafficPathPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabGroupMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewVerticalGroupMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewHorizontalGroupMessage(WPARAM wParam, LPARAM lParam);
    // Status-pane widths after every resize; the date pane and the
    // synchronisation state again.
    void LayoutStatusBar();
    afx_msg void OnSize(UINT nType, int cx, int cy);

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
    // Closing the workspace windows before a workspace closes; the result
    // is the studio's reset of its output pane.
    bool CloseWorkspaceWindows();
    void SaveDockingLayout();
    // The profile key of the command-bar layout, loaded at creation and saved at close.
    static constexpr const char* kCommandBarsProfile = "CommandBarsPos";
    void SetCurrentMapName(const char*) {}
    // Used by the close: forgets the timer ids, and destroys the window
    // through the framework's close.
    void ClearTimerIds();
    void DestroyFromClose();
    // The lines of the network-server connection log.
    const std::vector<std::string>& ConnectionLog() const { return m_connectionLog; }
    // The session's side of the frame: the server token's callbacks, the
    // connection-status window and the benchmark window.
    session::SessionWindows* GetSessionWindows() const { return m_pSessionWindows.get(); }
    // The Workspace pane, once its window exists; it shows the object
    // browser's trees.
    CWorkspacePane* GetWorkspacePane() const;
    // The object browser behind the Workspace pane, which the frame owns
    // from its creation on; null while there is none.
    ObjectBrowser* GetObjectBrowser() const;
    // The device selected in the Workspace pane; empty when none is.
    std::string SelectedTreeDevice() const;
    // A device command on a device named by another module, or on the tree's
    // device: routers and switches go to the device-command dispatcher, the
    // rest by command.
    LRESULT RunDeviceCommand(UINT id, const std::string& name);
    // Message 34755: RunDeviceCommand with wParam the command id and lParam
    // a lent DeviceCommandTarget naming the device (or 0: none).
    static constexpr UINT kMsgRunDeviceCommand = 0x87C3;
    using DeviceCommandTarget = ValuePayload<0x44434D44, std::string>; // "DCMD"
    LRESULT OnRunDeviceCommand(WPARAM wParam, LPARAM lParam);
    // Message 1151: wParam a lent PathDrawingId, the drawn path's id; its
    // drawing leaves the active map. 1 when there was a map to take it from.
    static constexpr UINT kMsgRemovePathDrawing = 0x47F;
    using PathDrawingId = ValuePayload<0x50445257, QVGuid2>; // "PDRW"
    LRESULT OnRemovePathDrawing(WPARAM wParam, LPARAM lParam);
    // The traffic path dialog with its source from a device or an address
    // and its destination given; on OK the path is calculated and drawn.
    void DiscoverPathFromDevice(const std::string& destination, const std::string& mask,
                                const std::string& sourceDevice);
    void DiscoverPathFromIp(const std::string& destination, const std::string& mask,
                            const std::string& source);

    // Workspace notices (MainFrmWorkspaceNotices.cpp): the workspace tree
    // changed (also called directly by the context operations), and the
    // server-side topology changed.
    static constexpr UINT kMsgWorkspaceTreeChanged = 0x475;
    static constexpr UINT kMsgServerTopologyChanged = 0x495;
    static constexpr const char* kTopologyModified = "The server-side topology has been modified. Would you "
                                                     "like to sync up your mapdesk with the server now?";
    static constexpr const char* kTopologySyncFailed =
        "The workspace could not be synced with the server's topology; it keeps the devices it had.";
    afx_msg LRESULT OnWorkspaceTreeChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerTopologyChanged(WPARAM wParam, LPARAM lParam);
    // The procedure anchor of the open workspace: its "Python" folder.
    static constexpr int kWorkspaceProcedureAnchor = 3;
    // The fatal-error exit; tests replace it to watch it.
    static void SetFatalExit(std::function<void(int)> exitFn);

    // Runs a command of the frame's command groups as its button would.
    BOOL RunFrameCommand(UINT nID);
    // The ribbon's minimised state as the ribbon commands leave it.
    void NoteRibbonMinimized(bool minimized) { m_ribbonMinimized = minimized; }
    // The windows the docking panes show, made with the panes.
    const std::vector<std::unique_ptr<CWnd>>& PaneWindows() const { return m_paneWindows; }
    // Message 2693's note and the status panes' texts by pane id.
    void SetPaneTextById(UINT paneId, const std::string& text);

    // Routing.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnFrameTargetsCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Handlers.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg LRESULT OnStatusProgress(WPARAM wParam, LPARAM lParam);
    // The property pane's title (wParam the text), a refresh of its page for
    // a change kind (lParam).
    afx_msg LRESULT OnSetPropertyPaneTitle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPropertyBarChanged(WPARAM wParam, LPARAM lParam);
    // A device group (0x680) or a site (0x685) onto its own map.
    afx_msg LRESULT OnMapDeviceGroupFile(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapSiteFile(WPARAM wParam, LPARAM lParam);
    static constexpr UINT kMsgMapDeviceGroupFile = 0x680;
    static constexpr UINT kMsgMapSiteFile = 0x685;
    bool MapGroupOnItsMap(const DeviceList& group, bool save);
    bool MapSiteOnItsMap(const Site& site, bool save);
    afx_msg LRESULT OnStatusSet(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionPane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartTimer5206(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStartTimer5207(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplianceDisconnected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionLost(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionRestored(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConnectionReset(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFatalError(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommandReference(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRestartRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAcceptedZero(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAcceptedOne(WPARAM wParam, LPARAM lParam);
    // Files dropped onto the window are imported (ImportDroppedFiles).
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    void FitStatusTextPane();
    afx_msg LRESULT OnSaveWorkspaceMessage(WPARAM wParam, LPARAM lParam);
    bool RunTopologyBuild(CNetworkBase& network);
    afx_msg LRESULT OnWorkspaceModuleMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkspaceModuleRelay(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnWorkspaceSynchronized(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQuerySynchronize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImportData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompareConfigFilesMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdateDataReload(WPARAM wParam, LPARAM lParam);
    // Mapping the workspace's groups (MainFrmGroupMapping.cpp): wParam a
    // std::vector<DeviceList> or 0 to ask, lParam the target view or 0.
    afx_msg LRESULT OnMapDeviceGroups(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapSwitchGroups(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapSites(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapLinkGroups(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapLinkGroupFile(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDocumentDeviceGroup(WPARAM wParam, LPARAM lParam);
    static constexpr const char* kNoDeviceInWorkspace =
        "There is no device in the current workspace, please add devices to the current workspace.";
    static constexpr const char* kMapDeviceGroupFailed =
        "The system failed to create the D-graph to map the device group!";
    static constexpr const char* kMapSwitchGroupFailed =
        "The system failed to create the D-graph to map the switch group!";
    static constexpr const char* kMapLinkGroupFailed =
        "The system failed to create the D-graph to map the link group!";
    static constexpr const char* kNoDeviceGroups = "The workspace holds no device groups.";
    static constexpr const char* kNoSites = "The workspace holds no sites.";
    static constexpr const char* kNoLinkGroups = "The workspace holds no link groups.";
    static constexpr const char* kRebuildQuestion =
        "Are you sure you want to rebuild the topology? It may take long time.";
    static constexpr const char* kRebuildPrivilege =
        "Rebuild Topology operation requires higher privilege level than your current account has. Please "
        "contact your Quorvane administrator for more details.";
    static constexpr const char* kTopologyFailed =
        "The system failed to build the topology of the workspace.";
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
    // The map-view requests of the modules (0x424, 0x425).
    afx_msg LRESULT OnMapViewRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapViewRequestOfKind(WPARAM wParam, LPARAM lParam);
    LRESULT AnswerMapViewRequest(UINT message, WPARAM wParam, LPARAM lParam);
    // The map view that shows a path, asked by 0x425 with a path's id
    // (MainFrmPathViews.cpp): null when none serves.
    CTopologyView* FindPathView(std::uint64_t pathId, bool activeWhenNone) const;
    // The zoom box is usable only while a map window is active.
    void EnableZoomBox(bool enable);
    // The ribbon (MainFrmRibbon.cpp): the zoom box of the quick-access bar
    // with its rates, and the command icons as (icon, command) pairs.
    CXTPControlComboBox* GetZoomBox() const { return m_pZoomBox; }
    static constexpr const char* kZoomRates[] = {"500%", "300%", "200%", "150%", "120%",
                                                 "100%", "50%",  "25%",  "5%"};
    static const std::vector<std::pair<UINT, UINT>>& CommandIconTable();
    // The colours shown by the drawing group's colour pickers (text 34243,
    // fill 32867, line 32866); the map view sets them to what was picked.
    void SetTextColorButton(COLORREF color);
    void SetBackColorButton(COLORREF color);
    void SetFillColorButton(COLORREF color);
    // The four colour pickers (32866, 32867, 34243, 32868); null where the
    // ribbon has none.
    CXTPControlPicker* GetColorPopup(int index) const { return m_pColorPopups[index]; }
    bool IsZoomBoxEnabled() const { return m_bZoomBoxEnabled; }
    bool m_bZoomBoxEnabled = false;
    // Presses on the MDI tabs (0x2868): a left press sets the zoom box by
    // the tab's window, a right press offers the tab menu (save the map,
    // close, close all). 1 when the menu was shown.
    afx_msg LRESULT OnTabClientMouse(WPARAM wParam, LPARAM lParam);
    static constexpr UINT kCmdTabClose = 57602;
    static constexpr UINT kCmdTabCloseAll = 34218;
    static constexpr UINT kCmdTabSaveMap = 32824;

    // Map and device messages (MainFrmMapMessages.cpp).
    afx_msg LRESULT OnChangeDeviceName(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowDeviceProperty(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForwardToMapView(WPARAM wParam, LPARAM lParam);
    void ShowDevicePropertyOnBar(const std::string& host);
    // The map centre's working map (a design map, 1), shown and told to
    // refresh (command 34139 posted to its window); null when none is made.
    // Command 33354 does the same for a layer-2 working map (2).
    CView* PrepareWorkingMap(int kind = 1);
    static constexpr UINT kCmdLayer2WorkingMap = 33354;
    static constexpr UINT kCmdRefreshWorkingMap = 34139;

    // Private messages and connection notices (MainFrmMessages.cpp,
    // MainFrmFrameMessages.cpp), the close's module steps (MainFrmClose.cpp)
    // and the help and dropped files of the routing (MainFrmRouting.cpp).
    afx_msg LRESULT OnLiveDataResult(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnL2CacheMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSyncNotice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectRibbonGroup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowIpSlaLabels(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunMapUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeviceTypesChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDeviceSymbolsReloaded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapCenterText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDockNewWindow(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMapBrowserItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchIndexChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSearchPaneState(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnForwardToFocus(WPARAM wParam, LPARAM lParam);
    // 0 a command-line window, 1 a Visio map window: into a tab group by its setting.
    void DockNewWindow(int kind);
    // The synchronisation indicator (pane 2754 of shared workspaces).
    void SetSyncState(int state);
    int GetSyncState() const { return m_nSyncState; }
    // The scheduled map update's run (message 1187).
    LRESULT OnScheduledUpdate();
    void StopAllMapMonitors();
    bool IsAnyMapMonitoring() const;
    void CloseCliWindows();
    void WinHelpInternal(DWORD_PTR data, UINT command);
    static constexpr UINT kHelpContents = 3;
    // Files dropped onto the frame are ignored while the workspace data may
    // not be released; otherwise the application's dropped-file operation
    // imports them.
    bool MayImportDroppedFiles();

    // Module operations (frame/MainFrmModuleOperations.cpp).
    // Hands the frame and the module mediators to the outside module centres
    // while the frame is created, and the command-line callback after the
    // docking panes exist (MainFrmMediators.cpp).
    void HandOverMediators();
    void HandOverCliCallback();
    // Message 0x49D: the instant monitor of the open map view that runs the
    // monitor at lParam, written into the slot at wParam.
    afx_msg LRESULT OnGetInstantMonitor(WPARAM wParam, LPARAM lParam);
    // Live access for a map's devices (names joined by line feeds) and for
    // one device; an empty device says that none is selected.
    void SendMapDevicesToLiveAccess(const std::string& devices, const std::string& mapName,
                                    const std::string& mapPath);
    void SendDeviceToLiveAccess(const std::string& device);
    // Logs out of the session and switches live access on again.
    void ReloadAccessSettings();
    // The save dialog, then one real device name of the workspace a line.
    void ExportDeviceNames();
    static std::string DeviceNamesText();
    // Cuts a text longer than maxLength to maxLength - 3 bytes (never within
    // a character) followed by "..."; maxLength 3 or less keeps it.
    static std::string ShortenText(const std::string& text, int maxLength);
    // The application's key filter before dispatching a key-down: declines.
    bool FilterShortcutKey(MSG* pMsg);
    // The offline refusal of a shared workspace (true when refused), the
    // device-import checks, and the monitor privilege.
    bool RefuseWhenOffline();
    afx_msg LRESULT OnAccepted435(WPARAM wParam, LPARAM lParam);

    afx_msg LRESULT OnOptionsSheet(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPostedObject(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHideTooltip(WPARAM wParam, LPARAM lParam);

    // Whether something on the routing runs the command: a command handler
    // or a handler of its control's execute notification.
    bool HasCommandHandler(UINT nID);
    static constexpr UINT kControlExecuted = 100;
    // The start page child, made on first use (MainFrmStartPage.cpp); the
    // Windows command shows it and has it load its page afresh.
    void ShowStartPage();
    CFrameWnd* GetStartPageFrame() const { return m_pStartPageFrame; }
    // The event console (MainFrmEventConsole.cpp): the open console's frame
    // (null while none exists; its view clears it when it goes), the command
    // that shows or hides it and the message that always shows it.
    mapcommands::events::CEventChildFrame* GetEventFrame() const { return m_pEventFrame; }
    bool IsEventConsoleShown() const;
    afx_msg void OnEventConsole();
    afx_msg void OnUpdateEventConsole(CCmdUI* pCmdUI);
    afx_msg LRESULT OnShowEventConsole(WPARAM wParam, LPARAM lParam);
    // The map browser (MainFrmMapBrowser.cpp): at most one window, made on
    // first use and brought forward afterwards; null while none exists (the
    // window clears it when it goes).
    void ShowMapBrowserWindow();
    CThumbnailWnd* GetThumbnailWnd() const { return m_pThumbnailWnd; }
    // Passes the page refresh on to the start page while it is open.
    void RelayStartPageRefresh();
    // Shows or hides the command's control on the bars (nothing when no bar
    // holds it).
    void SetControlVisible(UINT nID, bool visible);

    // Opening another workspace (32918) and closing the open one (33134)
    // (MainFrmWorkspaceOpen.cpp). A local session opens one of the local
    // workspaces through the Open Workspace dialog; a server session leaves
    // the choice to the workspace module.
    static constexpr const char* kNoLocalWorkspaces = "There is no local workspace to open.";
    static constexpr const char* kOpenWorkspaceFailed = "The workspace could not be opened: ";
    static constexpr const char* kCloseWorkspaceFailed = "The workspace could not be closed: ";
    // Closes the open workspace and opens the local one of that id, each
    // step announced with the workspace events; false (with QVLastError
    // saying why) when a step failed.
    bool CloseWorkspaceAnnounced();
    bool OpenLocalWorkspaceAnnounced(const QVGuid2& id);

protected:
    friend class MainfrmSubscriber;
    friend class FrameCloseHost;
    BOOL CreateRibbonBar();
    // The drawing group's colour, width, dash and arrow pickers; null for
    // a command that is a plain button.
    CXTPControlPicker* AddDrawingPicker(CXTPRibbonGroup* group, UINT command);
    void LoadCommandIcons();
    // The icons of commands taken from icon resources and from the device
    // symbols (MainFrmIcons.cpp).
    void RegisterResourceCommandIcons();
    void RegisterDeviceTypeCommandIcons();

public:
    // A device command and the device type whose symbol it shows.
    struct DeviceTypeIcon {
        UINT command;
        int deviceType;
    };
    // The device commands' icons as the device types registered now give them.
    static std::vector<DeviceTypeIcon> DeviceTypeCommandIcons();

protected:
    BOOL CreateStatusBar();
    BOOL CreateDockingPanes();
    BOOL AttachPaneWindow(CXTPDockingPane* pane);
    CXTPDockingPane* CreatePaneAt(UINT id, const CRect& rc, XTPDockingPaneDirection dir, UINT iconId,
                                  UINT tabbedOnto = 0, UINT beside = 0);
    CWnd* MakePaneWindow(UINT paneId, const QString& text);
    void WorkspaceOpened();
    void WorkspaceClosed();
    void RegisterWorkspaceProcedureAnchor();
    void UpdateDatePane();
    // Message 2693: a remote request's note on its "Remote_" map (MainFrmRemoteRequest.cpp).
    void OnRemoteDeviceRequest(WPARAM wParam);
    bool IsFrameInFront() const;
    bool IsCursorOverRibbon() const;

    std::unique_ptr<CXTPCommandBars> commandBars_;
    CXTPStatusBar statusBar_;
    CQVTabClientWnd2 tabClient_;
    std::unique_ptr<CQVShortcutBar> m_pShortcutBar;
    CXTPDockingPaneManager paneManager_;
    QProgressBar* m_progressBar = nullptr;
    // The object browser and its event subscriber; declared before the pane
    // windows, so that it outlives the Workspace pane that shows its trees.
    std::unique_ptr<ObjectBrowserManager> m_pObjectBrowserManager;
    std::vector<std::unique_ptr<CWnd>> m_paneWindows;

    CString m_strStatusText;
    int m_nLiveData = 0;
    shell::ProgressCounter m_progress;
    int m_progressMax = shell::kProgressSteps;
    bool m_bAppliance = false;
    int m_nSyncState = -1; // none shown yet
    bool m_ribbonMinimized = false;
    CXTPControlComboBox* m_pZoomBox = nullptr; // owned by the quick-access bar
    CFrameWnd* m_pStartPageFrame = nullptr;    // cleared by its view when it goes
    // The event console's frame, cleared by its view when it goes.
    mapcommands::events::CEventChildFrame* m_pEventFrame = nullptr;
    CThumbnailWnd* m_pThumbnailWnd = nullptr; // cleared by the window when it goes
    bool CreateEventConsole();
    std::unique_ptr<CMultiDocTemplate> m_startPageTemplate;
    CXTPControlPicker* m_pColorPopups[4] = {}; // owned by the ribbon
    UINT_PTR m_nTimerAnimation = 0;
    UINT_PTR m_nTimerConnection = 0;
    UINT_PTR m_nTimerDate = 0;
    UINT_PTR m_nTimer5206 = 0;
    UINT_PTR m_nTimer5207 = 0;
    UINT_PTR m_nTimerStartup = 0;
    UINT_PTR m_nTimerCommandBars = 0;
    std::unique_ptr<CPropertyBar> m_pPropertyBar;
    std::unique_ptr<MainfrmSubscriber> m_pSubscriber;
    std::unique_ptr<MessageReceiver> m_pMessageReceiver;
    std::vector<std::string> m_connectionLog;
    std::unique_ptr<session::SessionWindows> m_pSessionWindows; // the session's callback and windows
    std::unique_ptr<CQVCJRecentFileListCtrl> m_pRecentFileList;
    std::unique_ptr<CGlobalTipConfigEvent> m_pTipEvent; // handed to the global tips' configuration
    // The groups of the frame's commands, offered each command after the
    // frame's own routing.
    std::unique_ptr<FrameCommandTargets> m_pCommandTargets;

    DECLARE_MESSAGE_MAP()
};
