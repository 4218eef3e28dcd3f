// What the message receiver needs of the main frame, of the open map and of
// the operations of other parts of the program: one operation for each kind
// of work a message asks for. The main frame installs the one production host
// when it builds the receiver. An operation whose module this platform lacks
// tells the engineer so once and fails; none of them pretends to succeed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CWnd;
class CView;
class CMenu;
namespace canvas {
class CNetMap;
class CCompBase;
} // namespace canvas

namespace centres {

class ReceiverHost {
public:
    virtual ~ReceiverHost() = default;

    // --- the frame ---
    // The application's main window, else the main frame object; null without either.
    virtual CWnd* GetFrame() = 0;
    virtual int GetBusyCount() const = 0;
    virtual void SetBusyCount(int count) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual std::string GetStatusText() const = 0;

    // --- docking panes (the frame's pane operations) ---
    virtual void* GetPane(int paneId) = 0;
    virtual bool ShowPane(int paneId) = 0;
    virtual bool ClosePane(int paneId) = 0;
    virtual bool SelectPane(int paneId) = 0;
    virtual bool IsPaneOpen(int paneId) = 0;
    virtual bool IsPaneUnselected(int paneId) = 0;
    // Sets or clears an option bit of the pane; false when there is no such pane.
    virtual bool SetPaneOption(int paneId, unsigned bit, bool on) = 0;
    virtual void SetPaneTitle(int paneId, const std::string& title) = 0;
    // The layer-2 map centre's window text for pane 915 or 284 (empty: none).
    virtual std::string GetLayer2PaneText(int paneId) = 0;
    virtual bool IsDesignCentreReady() = 0;

    // --- map views ---
    virtual CView* GetActiveMapView() = 0;
    // The frame makes a working map when none is open.
    virtual CView* PrepareWorkingMap() = 0;
    virtual canvas::CNetMap* GetMapOfView(CView* view) = 0;
    // The mark between a switch's name and its port's on a layer-2 map.
    virtual std::string GetPortSpaceMark() = 0;
    // Draws the workspace device onto the view's map (one undo step); false
    // when nothing was drawn.
    virtual bool DropDevice(CView* view, const std::string& device, int x, int y) = 0;
    // Number of notes the device has on the map.
    virtual int CountDeviceNotes(CView* view, const std::string& device) = 0;
    virtual void AddDeviceNote(CView* view, const std::string& device, const std::string& caption,
                               const std::string& text, int x, int y, std::uint64_t objectId) = 0;
    virtual bool DrawRouteIllustration(CView* view, const std::string& leftDevice,
                                       const std::string& rightDevice, const std::string& leftInterface,
                                       const std::string& rightAddress) = 0;
    virtual bool HasAccessSettings(const std::string& device) = 0;
    // Turns a rectangle of the view's client area into screen coordinates.
    virtual bool MapToScreen(CView* view, int& left, int& top, int& right, int& bottom) = 0;
    // Message 1096: colours the map's devices by their route-change counts.
    virtual bool ApplyRouteChangeColors(CView* view, std::intptr_t changes) = 0;
    // Message 1097: the next-hop labels of the view's selected router.
    virtual bool RefreshRouteNextLabels(CView* view) = 0;
    // Message 1098: the map's devices lose their background colours and the view is repainted.
    virtual bool ClearDeviceBackColors(CView* view) = 0;
    // Message 1155: the map's check of a switch (text, value).
    virtual bool VerifySwitch(CView* view, const std::string& text, std::intptr_t value) = 0;
    // Message 1093: draws the routing path on the map that shows it.
    virtual bool ShowPathOnMap(std::intptr_t path, bool flag) = 0;
    // Message 1150: the preview mini-map shows the map file.
    virtual bool ShowPreviewMap(const std::string& path) = 0;
    // Message 1154: the design reader forgets the object it showed last.
    virtual bool ClearDesignReaderObject() = 0;

    // --- files ---
    // Message 1089: the file viewer on the file (read-only).
    virtual bool ShowFileContent(const std::string& path, bool flag1, bool flag2, int number, bool flag3) = 0;
    // Compares a device's configuration files (name, sub type, context word, path).
    virtual bool CompareDeviceConfigFiles(const std::string& device, int subType, std::intptr_t context,
                                          const std::string& path) = 0;
    // Message 1123: the devices' configuration files of a folder.
    virtual bool ImportConfigFilesFromFolder(const std::vector<std::pair<std::string, int>>& devices,
                                             const std::string& folder) = 0;
    // Message 1128: the device's stored configuration file in the viewer.
    virtual bool ViewDeviceConfigFile(const std::string& device, int type) = 0;
    // Message 1160: a file another engineer sent (object type, path).
    virtual bool OpenReceivedFile(std::intptr_t objectType, const std::string& path) = 0;

    // --- device commands and menus ---
    virtual bool BuildDeviceContextMenu(CMenu* menu, int deviceType) = 0;
    virtual void ExecuteDeviceCommand(unsigned id, const std::string& device, int type,
                                      std::intptr_t extra) = 0;
    // Message 1100: the access-settings grid dialog over the parent window.
    virtual bool ShowAccessSettingsGrid(CWnd* parent) = 0;
    virtual bool CheckUnknownDevicesByText(const std::string& text) = 0;
    virtual bool CheckUnknownDevicesById(std::intptr_t id) = 0;

    // --- live access and command-line windows ---
    virtual bool SendDeviceToLiveAccess(const std::string& device) = 0;
    virtual bool SendMapDevicesToLiveAccess(const std::string& devices) = 0;
    virtual bool PingDevice(const std::string& device, int type) = 0;
    virtual bool PingAddress(const std::string& address, int type) = 0;
    virtual bool TraceRouteDevice(const std::string& device, int type) = 0;
    // Message 1119: device, type, two texts, a number and a last text.
    virtual bool RunLiveAccessTask(const std::string& device, int type, const std::string& first,
                                   const std::string& second, int number, const std::string& last) = 0;
    virtual bool ActivateLiveAccess() = 0;
    virtual bool OpenCliSession(const std::string& target, int type, const std::string& command) = 0;
    virtual bool OpenCliWindow(const std::string& device, int type, const std::string& address) = 0;
    virtual bool OpenCliToAddress(const std::string& address) = 0;
    virtual bool PassTextToCli(const std::string& text) = 0;

    // --- monitors (messages 2564 to 2568) ---
    virtual bool UpdateMonitorOnMap(std::uint64_t monitor, std::intptr_t value) = 0;
    virtual bool AddMonitorToMap(std::uint64_t monitor, std::intptr_t map) = 0;
    virtual bool DragMonitorItem(std::uint64_t monitor, std::intptr_t name) = 0;
    virtual bool RemoveMonitorFromMap(std::uint64_t monitor, std::intptr_t map) = 0;
    virtual bool ShowMonitorPane() = 0;
};

} // namespace centres
