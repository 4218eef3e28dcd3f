// What the message receiver needs of the main frame and of the operations of
// other parts of the program. The main frame installs its host when it builds
// the receiver; the default host leaves everything undone, so a message whose
// target is missing does nothing.
#pragma once

#include <cstdint>
#include <string>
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
    virtual CWnd* GetFrame() { return nullptr; }
    virtual int GetBusyCount() const { return m_busy; }
    virtual void SetBusyCount(int count) { m_busy = count; }
    virtual void SetStatusText(const std::string& text) { m_status = text; }
    virtual const std::string& GetStatusText() const { return m_status; }
    virtual bool IsPropertyPaneVisible() { return false; }

    // --- docking panes (the frame's pane operations) ---
    virtual void* GetPane(int paneId) { return nullptr; }
    virtual bool ShowPane(int paneId) { return false; }
    virtual bool ClosePane(int paneId) { return false; }
    virtual bool SelectPane(int paneId) { return false; }
    virtual bool IsPaneOpen(int paneId) { return false; }
    virtual bool IsPaneUnselected(int paneId) { return false; }
    virtual bool SetPaneOption(int paneId, unsigned bit, bool on) { return false; }
    virtual void SetPaneTitle(int paneId, const std::string& title) {}
    // The layer-2 map centre's window text for pane 915 or 284.
    virtual std::string GetLayer2PaneText(int paneId) { return {}; }
    virtual bool IsDesignCentreReady() { return false; }

    // --- map views ---
    virtual CView* GetActiveMapView() { return nullptr; }
    // The frame makes a working map when none is open.
    virtual CView* PrepareWorkingMap() { return nullptr; }
    virtual canvas::CNetMap* GetMapOfView(CView* view) { return nullptr; }
    // The map's switch that carries a port name, for a layer-2 map's ports.
    virtual std::string GetPortSpaceMark() { return " "; }
    // Drops a device on the view at the point (with its undo command).
    virtual bool DropDevice(CView* view, const std::string& device, int x, int y) { return false; }
    // Number of notes the device has on the map.
    virtual int CountDeviceNotes(CView* view, const std::string& device) { return 0; }
    virtual void AddDeviceNote(CView* view, const std::string& device, const std::string& caption,
                               const std::string& text, int x, int y, std::uint64_t objectId) {}
    virtual bool DrawRouteIllustration(CView* view, const std::string& leftDevice,
                                       const std::string& rightDevice, const std::string& leftInterface,
                                       const std::string& rightAddress) {
        return false;
    }
    virtual bool HasAccessSettings(const std::string& device) { return false; }
    // The rectangle of a map rectangle in screen coordinates.
    virtual bool MapToScreen(CView* view, int& left, int& top, int& right, int& bottom) { return false; }

    // --- operations of other parts, passed through unchanged ---
    // op names the operation as the program's code names it (for example
    // "ExecuteDeviceCommand"); texts and values are its arguments in order.
    // The result is the operation's answer (0 when it has none).
    virtual std::intptr_t Forward(const std::string& op, const std::vector<std::string>& texts,
                                  const std::vector<std::intptr_t>& values);
    // Compares a device's configuration files (name, sub type, context word, path).
    virtual bool CompareDeviceConfigFiles(const std::string& device, int subType, std::intptr_t context,
                                          const std::string& path);
    virtual bool BuildDeviceContextMenu(CMenu* menu, int deviceType);

private:
    int m_busy = 0;
    std::string m_status;
};

} // namespace centres
