// The receiver host's calls of the context operations, the frame's live
// access and the outside modules. Where the module is missing on this
// platform its stand-in tells the engineer once and the call fails.
#include "shell/FrameReceiverHost.h"

#include "shell/MainFrm.h"

#include "centres/ContextHelper.h"
#include "centres/MessageRecords.h"
#include "dataport/KOMPlus.h"
#include "discovery/CDeviceAccessTablesDlg.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/chatpanel/ChatpanelCenter.h"
#include "outside/notepanel/NotepanelCenter.h"
#include "outside/routepanel/RoutepanelCenter.h"
#include "outside/slapanel/SlapanelCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"

#ifdef MAPDESK_SHELL_HAS_MAPS
#include "mapcommands/DeviceContextMenu.h"
#include "maps/CDropAssistant.h"
#include "maps/CTopologyView.h"
#include "maps/MapDesignReaderHelper.h"
#include "maps/minimap/CMinMapWndManager.h"
#endif

#include <filesystem>

using centres::CContextHelper;

bool FrameReceiverHost::HasAccessSettings(const std::string& device) {
    // The setting is only a place for the lookup to write to; the caller learns just whether one
    // was found. An empty name is refused before KOMPlus is asked.
    DeviceSetting setting;
    return !device.empty() && KOMPlus::Instance() != nullptr &&
           KOMPlus::Instance()->GetDeviceSetting(device, setting);
}

// The route-change list (message 1096) is a payload the sender lends for
// the call: the map's drop assistant colours the listed devices.
bool FrameReceiverHost::ApplyRouteChangeColors(CView* view, std::intptr_t changes) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    auto* page = dynamic_cast<CTopologyView*>(view);
    // The number 1096 is passed along with the handle, and a null result means there is no such
    // list to read. Both pointers are tested before the assistant is built, since it takes the
    // page by reference.
    const auto* list = PeekFramePayload<maps::RouteChangeListPayload>(static_cast<uintptr_t>(changes), 1096);
    if (page == nullptr || list == nullptr)
        return false;
    maps::CDropAssistant(*page).ApplyRouteChangeColors(list->value);
    return true;
#else
    // Without the map module the handle goes on unread, and the route centre's answer becomes the
    // result.
    return RoutepanelCenter::Instance()->ColourRouteChanges(view, changes);
#endif
}

bool FrameReceiverHost::RefreshRouteNextLabels(CView* view) {
    return RoutepanelCenter::Instance()->RefreshNextHopLabels(view);
}

bool FrameReceiverHost::VerifySwitch(CView* view, const std::string& text, std::intptr_t value) {
    return BridgeviewCenter::Instance()->VerifySwitch(view, text, value);
}

// A module's path (message 1093) on the map that shows it.
bool FrameReceiverHost::ShowPathOnMap(std::intptr_t path, bool flag) {
    // The integer is turned into a record first. A null record ends the call with false before its
    // path is read.
    const auto* record = centres::RecordFrom<centres::PathToShowRecord>(path);
    return record != nullptr && CContextHelper::ShowPathOnMap(record->path, flag);
}

// A module's map file (message 1150) in the single preview mini-map.
bool FrameReceiverHost::ShowPreviewMap(const std::string& path) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    return CMinMapWndManager::Instance()->ShowPreviewMap(path);
#else
    return false;
#endif
}

// Message 1154: the design reader forgets the object it showed last.
bool FrameReceiverHost::ClearDesignReaderObject() {
#ifdef MAPDESK_SHELL_HAS_MAPS
    MapDesignReaderHelper::Instance()->ClearLastObject();
    // True says that the request was carried out in a build with maps, not that there was an
    // object to forget.
    return true;
#else
    return false;
#endif
}

// The program's read-only file viewer, titled with the file's name; it says
// itself when the file cannot be read.
bool FrameReceiverHost::ShowFileContent(const std::string& path, bool, bool, int, bool) {
    if (path.empty())
        return false;
    // Only the last part of the path becomes the title: /tmp/configs/r1.cfg is shown as r1.cfg.
    // The full path is still what the viewer gets to read from.
    const std::string title = std::filesystem::path(path).filename().string();
    return NotepanelCenter::Instance()->ShowStoredConfig(title, path, 0, 0, 0);
}

bool FrameReceiverHost::CompareDeviceConfigFiles(const std::string& device, int subType,
                                                 std::intptr_t context, const std::string& path) {
    // An empty path is passed as null, so the helper sees no file instead of a file with an empty
    // name. The pointer belongs to the path argument and is valid only while this call lasts.
    CContextHelper::CompareDeviceConfigFiles(device, subType, context, path.empty() ? nullptr : path.c_str());
    return true;
}

bool FrameReceiverHost::ImportConfigFilesFromFolder(const std::vector<std::pair<std::string, int>>& devices,
                                                    const std::string& folder) {
    // The pairs are copied one by one into the helper's own type, in the same order and with
    // duplicates kept. The list lives only until this method returns.
    std::vector<centres::DeviceNameAndType> list;
    list.reserve(devices.size());
    for (const auto& [name, type] : devices)
        list.push_back({name, type});
    CContextHelper::ImportConfigFilesFromFolder(list, folder);
    return true;
}

bool FrameReceiverHost::ViewDeviceConfigFile(const std::string& device, int type) {
    CContextHelper::ViewDeviceConfigFile(device, type, 0, -1);
    // True means only that the request was handed over; the helper's outcome is not looked at
    // here.
    return true;
}

bool FrameReceiverHost::OpenReceivedFile(std::intptr_t objectType, const std::string& path) {
    return ChatpanelCenter::Instance()->OpenReceivedFile(objectType, path);
}

bool FrameReceiverHost::BuildDeviceContextMenu(CMenu* menu, int deviceType) {
#ifdef MAPDESK_SHELL_HAS_MAPS
    // The null test comes first, so the builder is never given a null menu. Only a result above
    // zero counts as a built menu.
    return menu != nullptr &&
           mapcommands::BuildDeviceContextMenu(menu, deviceType, nullptr, false, nullptr) > 0;
#else
    return false;
#endif
}

void FrameReceiverHost::ExecuteDeviceCommand(unsigned id, const std::string& device, int type,
                                             std::intptr_t extra) {
    CContextHelper::ExecuteDeviceCommand(id, device, type, extra);
}

bool FrameReceiverHost::ShowAccessSettingsGrid(CWnd* parent) {
    // A caller without a window of its own gets the main frame as the dialog's parent. Closing the
    // dialog in any way other than OK gives false.
    discovery::CRtGridDlg dialog(parent != nullptr ? parent : GetFrame());
    return dialog.DoModal() == IDOK;
}

bool FrameReceiverHost::CheckUnknownDevicesByText(const std::string& text) {
    CContextHelper::CheckUnknownDevicesByText(text);
    return true;
}

bool FrameReceiverHost::CheckUnknownDevicesById(std::intptr_t id) {
    CContextHelper::CheckUnknownDevicesById(id);
    return true;
}

bool FrameReceiverHost::SendDeviceToLiveAccess(const std::string& device) {
    // The frame is looked up from its handle on each call instead of being kept as a pointer, so a
    // handle that no longer leads to a main frame ends in false.
    CMainFrame* f = Frame();
    if (f == nullptr)
        return false;
    f->SendDeviceToLiveAccess(device);
    return true;
}

bool FrameReceiverHost::SendMapDevicesToLiveAccess(const std::string& devices) {
    CMainFrame* f = Frame();
    if (f == nullptr)
        return false;
    f->SendMapDevicesToLiveAccess(devices, "", "");
    return true;
}

bool FrameReceiverHost::PingDevice(const std::string& device, int type) {
    // Any result other than zero becomes true: 1 and -1 both do, and only 0 gives false. The other
    // ping, trace, task and text calls here convert their results in the same way.
    return CContextHelper::PingDevice(device, type) != 0;
}

bool FrameReceiverHost::PingAddress(const std::string& address, int type) {
    return CContextHelper::PingAddress(address, type) != 0;
}

bool FrameReceiverHost::TraceRouteDevice(const std::string& device, int type) {
    return CContextHelper::TraceRouteDevice(device, type) != 0;
}

bool FrameReceiverHost::RunLiveAccessTask(const std::string& device, int type, const std::string& first,
                                          const std::string& second, int number, const std::string& last) {
    return CContextHelper::RunLiveAccessTask(device, type, first, second, number, last) != 0;
}

bool FrameReceiverHost::ActivateLiveAccess() {
    return SlapanelCenter::Instance()->ActivateLiveAccess();
}

bool FrameReceiverHost::OpenCliSession(const std::string& target, int type, const std::string& command) {
    // The result is false whatever the helper does, as in OpenCliWindow and OpenCliToAddress, so a
    // caller cannot tell from it whether a session was opened.
    CContextHelper::OpenCliSession(target, type, command);
    return false;
}

bool FrameReceiverHost::OpenCliWindow(const std::string& device, int type, const std::string& address) {
    CContextHelper::OpenCliWindow(device, type, address);
    return false;
}

bool FrameReceiverHost::OpenCliToAddress(const std::string& address) {
    CContextHelper::OpenCliToAddress(address);
    return false;
}

bool FrameReceiverHost::PassTextToCli(const std::string& text) {
    return CContextHelper::PassTextToCli(text) != 0;
}

// The monitors live in the monitor module, which this platform lacks.
bool FrameReceiverHost::UpdateMonitorOnMap(std::uint64_t, std::intptr_t) {
    // The arguments are unnamed because nothing reads them; the answer depends on the centre's
    // availability alone. Adding and removing a monitor work alike.
    return WatchpaneCenter::Instance()->IsAvailable();
}

bool FrameReceiverHost::AddMonitorToMap(std::uint64_t, std::intptr_t) {
    return WatchpaneCenter::Instance()->IsAvailable();
}

bool FrameReceiverHost::DragMonitorItem(std::uint64_t, std::intptr_t name) {
    // A zero name is refused first, so the centre is not even asked about a drag that carries no
    // item.
    return name != 0 && WatchpaneCenter::Instance()->IsAvailable();
}

bool FrameReceiverHost::RemoveMonitorFromMap(std::uint64_t, std::intptr_t) {
    return WatchpaneCenter::Instance()->IsAvailable();
}
