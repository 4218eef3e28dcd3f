// The main frame as the message receiver's host: the receiver reaches the
// frame's status line, docking panes and open maps, the context operations
// and the outside modules through it. It holds the frame by its handle, so a
// message that arrives while the frame goes finds nothing. Work whose module
// this platform lacks goes to that module's stand-in, which says so once and
// fails.
#pragma once

#include "centres/ReceiverHost.h"

#include "win32/Win32Types.h"

class CMainFrame;

class FrameReceiverHost : public centres::ReceiverHost {
public:
    explicit FrameReceiverHost(HWND frame) : m_frame(frame) {}

    // --- the frame and its panes (FrameReceiverHost.cpp) ---
    CWnd* GetFrame() override;
    int GetBusyCount() const override { return m_busy; }
    void SetBusyCount(int count) override { m_busy = count; }
    void SetStatusText(const std::string& text) override;
    std::string GetStatusText() const override;
    void* GetPane(int paneId) override;
    bool ShowPane(int paneId) override;
    bool ClosePane(int paneId) override;
    bool SelectPane(int paneId) override;
    bool IsPaneOpen(int paneId) override;
    bool IsPaneUnselected(int paneId) override;
    // Option 0x20 keeps the pane out of the frame's dock areas (it floats).
    bool SetPaneOption(int paneId, unsigned bit, bool on) override;
    void SetPaneTitle(int paneId, const std::string& title) override;
    std::string GetLayer2PaneText(int paneId) override;
    bool IsDesignCentreReady() override;
    bool ShowMonitorPane() override;

    // --- the open map (FrameReceiverHost.cpp) ---
    // The page view of the active design map, and the notes put on it.
    CView* GetActiveMapView() override;
    // The map centre's working map, made ready by the main frame.
    CView* PrepareWorkingMap() override;
    canvas::CNetMap* GetMapOfView(CView* view) override;
    std::string GetPortSpaceMark() override;
    bool DropDevice(CView* view, const std::string& device, int x, int y) override;
    int CountDeviceNotes(CView* view, const std::string& device) override;
    void AddDeviceNote(CView* view, const std::string& device, const std::string& caption,
                       const std::string& text, int x, int y, std::uint64_t objectId) override;
    bool DrawRouteIllustration(CView* view, const std::string& leftDevice, const std::string& rightDevice,
                               const std::string& leftInterface, const std::string& rightAddress) override;
    bool MapToScreen(CView* view, int& left, int& top, int& right, int& bottom) override;
    bool ClearDeviceBackColors(CView* view) override;

    // --- context operations and outside modules (FrameReceiverOperations.cpp) ---
    bool HasAccessSettings(const std::string& device) override;
    bool ApplyRouteChangeColors(CView* view, std::intptr_t changes) override;
    bool RefreshRouteNextLabels(CView* view) override;
    bool VerifySwitch(CView* view, const std::string& text, std::intptr_t value) override;
    bool ShowPathOnMap(std::intptr_t path, bool flag) override;
    bool ShowPreviewMap(const std::string& path) override;
    bool ClearDesignReaderObject() override;
    bool ShowFileContent(const std::string& path, bool flag1, bool flag2, int number, bool flag3) override;
    bool CompareDeviceConfigFiles(const std::string& device, int subType, std::intptr_t context,
                                  const std::string& path) override;
    bool ImportConfigFilesFromFolder(const std::vector<std::pair<std::string, int>>& devices,
                                     const std::string& folder) override;
    bool ViewDeviceConfigFile(const std::string& device, int type) override;
    bool OpenReceivedFile(std::intptr_t objectType, const std::string& path) override;
    bool BuildDeviceContextMenu(CMenu* menu, int deviceType) override;
    void ExecuteDeviceCommand(unsigned id, const std::string& device, int type, std::intptr_t extra) override;
    bool ShowAccessSettingsGrid(CWnd* parent) override;
    bool CheckUnknownDevicesByText(const std::string& text) override;
    bool CheckUnknownDevicesById(std::intptr_t id) override;
    bool SendDeviceToLiveAccess(const std::string& device) override;
    bool SendMapDevicesToLiveAccess(const std::string& devices) override;
    bool PingDevice(const std::string& device, int type) override;
    bool PingAddress(const std::string& address, int type) override;
    bool TraceRouteDevice(const std::string& device, int type) override;
    bool RunLiveAccessTask(const std::string& device, int type, const std::string& first,
                           const std::string& second, int number, const std::string& last) override;
    bool ActivateLiveAccess() override;
    bool OpenCliSession(const std::string& target, int type, const std::string& command) override;
    bool OpenCliWindow(const std::string& device, int type, const std::string& address) override;
    bool OpenCliToAddress(const std::string& address) override;
    bool PassTextToCli(const std::string& text) override;
    bool UpdateMonitorOnMap(std::uint64_t monitor, std::intptr_t value) override;
    bool AddMonitorToMap(std::uint64_t monitor, std::intptr_t map) override;
    bool DragMonitorItem(std::uint64_t monitor, std::intptr_t name) override;
    bool RemoveMonitorFromMap(std::uint64_t monitor, std::intptr_t map) override;

private:
    CMainFrame* Frame() const;
    HWND m_frame;
    int m_busy = 0;
};
