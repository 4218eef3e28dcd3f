// The configuration clipboard: copy collects the workspace's configuration
// files of the selected devices, paste imports them into the workspace and
// draws their devices onto another map.
#include "devicedata/DeviceConfigClipboard.h"

#include "devicedata/MapConfigFiles.h"

#include "benchbase/WorkspaceTopologyManager.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/CHostName.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "outside/modhub/GuiCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <filesystem>

namespace devicedata {

namespace {

// Segments, clouds and the kinds that carry no configuration of their own.
bool CarriesNoConfig(int type) {
    // A type not listed here is only a candidate: Copy still wants a device object that the
    // workspace topology knows and that has a file.
    switch (type) {
    case 1007:
    case 1008:
    case 1010:
    case 1026:
    case 1037:
        return true;
    default:
        return false;
    }
}

} // namespace

// One clipboard serves all topology views, so what is copied from one can be pasted into another.
DeviceConfigClipboard& DeviceConfigClipboard::Instance() {
    static DeviceConfigClipboard clipboard;
    return clipboard;
}

// Null empties the clipboard whoever filled it; a view empties it only if the copy came from that
// view. The source pointer is only compared in these methods, not followed.
void DeviceConfigClipboard::Clear(const CTopologyBaseView* view) {
    if (view && view != m_source)
        return;
    m_source = nullptr;
    m_paths.clear();
}

bool DeviceConfigClipboard::Copy(CTopologyBaseView* view) {
    if (!view)
        return false;
    // The old contents go before the checks below, so a copy that fails leaves nothing to paste. A
    // null view returns earlier and leaves them alone.
    Clear();
    m_source = view;
    canvas::CMapEditCtrl* edit = view->GetMapEditCtrl();
    const GlobalDevstock* topo = GetCurrentGlobalDevstock(false);
    const QVDataFolder* folder = QVDataFolderManager::Instance()->GetConfigDataFolder();
    if (!view->GetNetMap() || !edit || edit->GetSelectCount() < 1 || !topo || !folder)
        return false;
    for (const canvas::CCompBase* object : edit->GetSelectObjectList()) {
        if (!object || CarriesNoConfig(object->GetType()) || object->GetBaseType() != canvas::kBaseDevice)
            continue;
        const auto* device = dynamic_cast<const canvas::CCompDevice*>(object);
        const TopoDevice known = device ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
        if (!known.isValid())
            continue;
        // The file is looked up under the topology's name for the device, not the id the drawing
        // carries. A device without a file is skipped silently; the message comes only when the
        // whole selection yields nothing.
        const std::string path = folder->FindConfigFile(known.getName(), true);
        if (!path.empty())
            m_paths.push_back(path);
    }
    if (!m_paths.empty())
        return true;
    AfxMessageBox(kNothingValid, MB_OK);
    return false;
}

bool DeviceConfigClipboard::Paste(CTopologyBaseView* view) {
    if (!view || !AfxGetMainWnd() || m_paths.empty())
        return false;
    if (!view->GetNetMap())
        return true;
    // The import turns its list of paths into host names, so it works on a copy and the clipboard
    // can be pasted again.
    std::vector<std::string> names = m_paths;
    std::string error;
    if (!ImportConfigFilesToWorkspace(names, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    GuiCenter::Instance()->SaveWorkspaceDataToMap(0, 0, true, true);
    const canvas::CNetMap& map = *view->GetNetMap();
    // Taken before the drawing step, while absence still marks a device as new. Devices already on
    // the map are left out, so their stored files are not overwritten by the attaching below.
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!map.GetMapCompFinder().FindDevice(name))
            missing.push_back(name);
    view->DiagramDeviceNames(names);
    // The devices placed now carry their workspace files with the map; a
    // map never saved takes them when it is saved.
    std::string failed;
    // One device's failure does not stop the others: the reasons are gathered a line each, such as
    // "R1: the workspace has no configuration file of the device", and shown in one message, and
    // the paste still counts as done.
    for (const std::string& name : missing) {
        std::string why;
        if (!map.GetFullName().empty() && map.GetMapCompFinder().FindDevice(name) &&
            !AttachWorkspaceConfigFile(map, name, why))
            failed += name + ": " + why + "\n";
    }
    if (!failed.empty())
        AfxMessageBox(StrFormat(kNotAttached, failed).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}

bool DeviceConfigClipboard::CanPaste(const CTopologyBaseView* view) const {
    return view && view != m_source && !m_paths.empty();
}

// The list goes in as file paths and comes back as host names, in the same order. It is replaced
// only after the commit succeeds, so after a failure the caller still holds its paths and the
// reason is in the error text.
bool ImportConfigFilesToWorkspace(std::vector<std::string>& files, std::string& error) {
    error.clear();
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager) {
        error = "No workspace is open to import the configuration files into.";
        return false;
    }
    std::vector<std::string> names;
    for (const std::string& file : files) {
        // Only the last extension is cut off: "/tmp/core.r1.config" gives "core.r1" to the host
        // name lookup.
        const std::string host = CHostName::HostNameOfFile(std::filesystem::path(file).stem().string());
        if (!manager->AddDeviceFromFile({host, file, -1}, error))
            return false;
        names.push_back(host);
    }
    if (!manager->Commit(error))
        return false;
    files = std::move(names);
    return true;
}

} // namespace devicedata
