// Resolving an unknown device (33115): the engineer picks the workspace
// device that owns the unknown device's address, and the map shows that
// device in its place, with its links and labels, as one undo step.
#include "mapcommands/DeviceOperations.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/CResolveIPNetworkObjectDlg.h"
#include "mapcommands/MapCmdTargets.h"

#include "benchbase/WorkspaceTopologyManager.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "corelib/StrFormat.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "devstock/GlobalDevstock.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mfc/CFileDialog.h"
#include "netprims/DeviceConfig.h"
#include "netprims/IpAddress.h"
#include "outside/benchpanel/BenchpanelCenter.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "outside/watchpane/WatchpaneCenter.h"
#include <fstream>
#include <sstream>

#include "mfc/CWinApp.h"

#include <memory>
#include <utility>
#include <vector>

namespace mapcommands {

namespace {

// The link ends and labels that name one device handed to another name.
class CXCmdMoveDeviceRefs : public canvas::CXCommand {
public:
    CXCmdMoveDeviceRefs(canvas::CNetMap& map, const std::string& from, std::string to)
        : m_map(map), m_from(from), m_to(std::move(to)) {
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted())
                continue;
            if (auto* link = dynamic_cast<canvas::CCompLink*>(c.get())) {
                for (int end = 0; end < 2; ++end)
                    if (StlHelper::iequals(link->GetDevName(end), from))
                        m_ends.emplace_back(link, end);
            } else if (auto* label = dynamic_cast<canvas::CCompLabel*>(c.get())) {
                if (StlHelper::iequals(label->GetOwnerName(), from))
                    m_labels.push_back(label);
            }
        }
    }
    void Do() override { Apply(m_to); }
    void Undo() override { Apply(m_from); }

private:
    void Apply(const std::string& name) {
        for (auto& [link, end] : m_ends)
            link->SetEnd(end, name, link->GetPortName(end));
        for (canvas::CCompLabel* label : m_labels)
            label->SetOwnerName(name);
        m_map.InvalidateFinder();
        m_map.SetModified(true);
    }
    canvas::CNetMap& m_map;
    std::string m_from, m_to;
    std::vector<std::pair<canvas::CCompLink*, int>> m_ends;
    std::vector<canvas::CCompLabel*> m_labels;
};

template <class Cmd> void Step(canvas::CNetMap& map, canvas::CCompBase* comp, canvas::CXCmdMultiple& bundle) {
    auto cmd = std::make_unique<Cmd>();
    cmd->Init(&map, comp);
    cmd->Do();
    bundle.AddCommand(std::move(cmd));
}

} // namespace

canvas::CCompDevice* UnknownDeviceResolution::ResolvableDevice(canvas::CMapEditCtrl& edit,
                                                               const GlobalDevstock* topo) {
    if (edit.GetSelectCount() != 1)
        return nullptr;
    canvas::CCompBase* only =
        edit.GetCurrentSelect() ? edit.GetCurrentSelect() : edit.GetSelectObjectList().front();
    auto* device = dynamic_cast<canvas::CCompDevice*>(only);
    if (!device || device->IsDeleted() || device->GetBaseType() != canvas::kBaseDevice)
        return nullptr;
    if (!IpAddress::isValidIpAddress(device->GetName()))
        return nullptr;
    if (topo && topo->FindDevice(device->GetDevNmgrID()).isValid())
        return nullptr;
    return device;
}

UnknownDeviceResolution::Outcome UnknownDeviceResolution::Resolve(canvas::CNetMap& map,
                                                                  canvas::CCompDevice& unknown,
                                                                  const std::string& name, int deviceType,
                                                                  canvas::CXCmdMultiple& bundle) {
    // The type decides the symbol; without one the unknown device stays, so
    // that nothing is lost on the way.
    const QVDeviceFactory* factory = QVDeviceFactory::Instance();
    const int main = factory->GetMainType(deviceType);
    const int symbolType = main != 0 ? main : deviceType;
    if (name.empty() || !factory->GetRegister(deviceType) ||
        !canvas::CSymbolManager::Instance().FindASymbol(symbolType))
        return Outcome::NoRegister;

    const QPoint centre = unknown.GetRect().center();
    const std::string from = unknown.GetName();
    // A link to the device itself, or (when the device is on the map
    // already) to a device it is linked to there, would only repeat what the
    // map shows: such links of the unknown device go with it.
    const canvas::CCompDevice* present = map.GetMapCompFinder().FindDevice(name);
    const bool shown = present != nullptr && present != &unknown;
    auto linked = [&](const std::string& other) {
        for (const canvas::CCompLink* link : map.GetLinksOf(name))
            if (StlHelper::iequals(link->GetDevName(0), other) ||
                StlHelper::iequals(link->GetDevName(1), other))
                return true;
        return false;
    };
    // The device is placed first: a page that refuses it keeps the unknown
    // device untouched.
    if (!shown) {
        QRect bounds(0, 0, canvas::MapRenderer::kSymbolSize, canvas::MapRenderer::kSymbolSize);
        bounds.moveCenter(centre);
        canvas::CCompDevice* device = map.AddDeviceComponent(bounds, symbolType);
        if (!device)
            return Outcome::NotPlaced;
        device->SetName(name);
        Step<canvas::CXCmdAddComp>(map, device, bundle);
        map.ApplyDeviceBackColors();
    }
    for (canvas::CCompLink* link : map.GetLinksOf(from)) {
        const std::string& other = link->GetDevName(StlHelper::iequals(link->GetDevName(0), from) ? 1 : 0);
        if (StlHelper::iequals(other, name) || (shown && linked(other)))
            Step<canvas::CXCmdDel>(map, link, bundle);
    }
    auto refs = std::make_unique<CXCmdMoveDeviceRefs>(map, from, name);
    Step<canvas::CXCmdDel>(map, &unknown, bundle);
    refs->Do();
    bundle.AddCommand(std::move(refs));
    return Outcome::Resolved;
}

std::string UnknownDeviceResolution::NoRegisterText(const std::string& address, const std::string& name,
                                                    int deviceType) {
    return StrFormat(
        "The device type {0} of {1} is not registered, so it has no symbol to draw. {2} stays on "
        "the map as it is.",
        deviceType, name, address);
}

std::string UnknownDeviceResolution::FailureText(Outcome outcome, const std::string& address,
                                                 const std::string& name, int deviceType) {
    return outcome == Outcome::NoRegister ? NoRegisterText(address, name, deviceType)
                                          : StrFormat(kNotPlacedText, name, address);
}

void CMapCmdTarget::OnResolveUnknownDevice() {
    if (!m_pView || !m_pEditCtrl)
        return;
    canvas::CCompDevice* unknown =
        UnknownDeviceResolution::ResolvableDevice(*m_pEditCtrl, m_pView->GetCurrentGlobalDevstock());
    if (!unknown)
        return;
    const std::string address = unknown->GetName();
    CResolveIPNetworkObjectDlg dlg(address.c_str(), m_pView);
    if (dlg.DoModal() != IDOK)
        return;
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    const std::string name = dlg.GetDeviceName().GetString();
    auto outcome = UnknownDeviceResolution::Outcome::Resolved;
    RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        outcome = UnknownDeviceResolution::Resolve(*map, *unknown, name, dlg.GetItemData(), bundle);
    });
    if (outcome != UnknownDeviceResolution::Outcome::Resolved) {
        const std::string text =
            UnknownDeviceResolution::FailureText(outcome, address, name, dlg.GetItemData());
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pEditCtrl->SelectClear();
    // A running instant monitor picks up the changed map.
    WatchpaneCenter* watch = WatchpaneCenter::Instance();
    if (watch->IsMonitorActive(m_pView))
        watch->RestartInstantMonitor(m_pView, 1);
}

void CMapCmdTarget::OnUpdateResolveUnknownDevice(CCmdUI* pCmdUI) {
    if (m_pView && pCmdUI)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

// The configuration clipboard: the files of the selected devices are kept
// for another map, where pasting imports them into the workspace and draws
// the devices.
void CMapCmdTarget::OnCopyDeviceConfigs() {
    if (m_pView)
        devicedata::DeviceConfigClipboard::Instance().Copy(m_pView);
}

void CMapCmdTarget::OnPasteDeviceConfigs() {
    if (m_pView && devicedata::DeviceConfigClipboard::Instance().CanPaste(m_pView))
        devicedata::DeviceConfigClipboard::Instance().Paste(m_pView);
}

void CMapCmdTarget::OnUpdatePasteDeviceConfigs(CCmdUI* pCmdUI) {
    if (pCmdUI)
        pCmdUI->Enable(devicedata::DeviceConfigClipboard::Instance().CanPaste(m_pView));
}

void CMapCmdTarget::OnResetWorkspace() {
    if (QVEnvironment::Instance()->IsShareWorkspace()) {
        AfxMessageBox(kShareWorkspaceNoReset, MB_OK);
        return;
    }
    BenchpanelCenter::Instance()->ResetWorkspace(nullptr, 1);
}

namespace {

// The host name the file configures; empty when it names none. False (with
// the reason) when the file cannot be read.
bool HostNameOfConfigFile(const std::string& path, std::string& host, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = StrFormat(DeviceConfigImportTexts::kNotRead, path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const ParseResult<DeviceConfig> parsed = DeviceConfigParser::parse(text.str());
    host = parsed.entries.empty() ? std::string() : parsed.entries.front().hostname;
    return true;
}

} // namespace

// The workspace's sub type of the device; for a device the workspace lacks,
// its symbol's type.
int CMapCmdTarget::TypeOfDevice(const canvas::CCompDevice& device) const {
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    const TopoDevice known = topo ? topo->FindDevice(device.GetDevNmgrID()) : TopoDevice();
    if (known.isValid())
        return known.getSubType();
    const int bySymbol = GetDeviceTypeOfDrawObject(&device);
    return bySymbol > 0 ? bySymbol : device.GetType();
}

void CMapCmdTarget::OnImportDeviceConfigFile() {
    canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !m_pEditCtrl || !map || m_pEditCtrl->GetSelectObjectList().empty())
        return;
    auto* device = dynamic_cast<canvas::CCompDevice*>(m_pEditCtrl->GetSelectObjectList().front());
    if (!device || device->IsDeleted() ||
        !QVDeviceFactory::Instance()->IsValidAction(TypeOfDevice(*device), 18))
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, "All Files (*.*)|*.*||",
                       m_pView);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string path = dialog.GetPathName().GetString();
    std::string host, error;
    if (!HostNameOfConfigFile(path, host, error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (host.empty()) {
        AfxMessageBox(DeviceConfigImportTexts::kNotValid, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The selected device itself may carry the name; no other may.
    const canvas::CCompDevice* named = map->GetMapCompFinder().FindDevice(host);
    if (named && named != device) {
        AfxMessageBox(StrFormat(DeviceConfigImportTexts::kOnMapAlready, host).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    if (topo && topo->FindDevice(host).isValid() &&
        AfxMessageBox(StrFormat(DeviceConfigImportTexts::kReplaceQuestion, host).c_str(),
                      MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    auto manager = WorkspaceTopologyManager::ForCurrentWorkspace();
    if (!manager)
        return;
    if (!manager->AddDeviceFromFile({host, path, -1}, error) || !manager->Commit(error)) {
        AfxMessageBox(error.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    GuiCenter::Instance()->RefreshMapDataPane();
    const GlobalDevstock* now = m_pView->GetCurrentGlobalDevstock();
    const int type = now ? now->GetDeviceType(host) : 0;
    const std::string before = device->GetName();
    auto outcome = UnknownDeviceResolution::Outcome::Resolved;
    RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        outcome = UnknownDeviceResolution::Resolve(*map, *device, host, type, bundle);
    });
    if (outcome != UnknownDeviceResolution::Outcome::Resolved) {
        // The workspace has the device now; the map keeps what it showed.
        const std::string text = UnknownDeviceResolution::FailureText(outcome, before, host, type);
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pEditCtrl->SelectClear();
    m_pView->DGraphValidate(nullptr, false);
}

// A selected LAN (1007) goes to the layer-2 map centre with its device
// type: the workspace's sub type, or its symbol's type for a LAN the
// workspace does not know. What the centre answers is its own.
void CMapCmdTarget::OnLanToLayer2Centre() {
    const auto* lan =
        m_pEditCtrl ? dynamic_cast<const canvas::CCompDevice*>(m_pEditCtrl->GetCurrentSelect()) : nullptr;
    if (!lan || lan->IsDeleted() || lan->GetType() != canvas::kTypeLan ||
        !m_pView->GetCurrentGlobalDevstock())
        return;
    BridgeviewCenter::Instance()->ShowOneIpTable(lan->GetDevNmgrID(), TypeOfDevice(*lan));
}

void CMapCmdTarget::OnUpdateLanToLayer2Centre(CCmdUI* pCmdUI) {
    if (m_pView && pCmdUI)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

// The selected devices (every device of the map when none is selected) go to
// the device panel centre to be added to a site; when it changed the
// workspace, the workspace tree and each device's properties follow.
void CMapCmdTarget::OnDevicesToDevicePanel() {
    if (!m_pView || !m_pEditCtrl || !GetNetMap())
        return;
    std::vector<std::string> names;
    for (const canvas::CCompBase* object : m_pEditCtrl->GetSelectObjectList())
        if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(object);
            device && !device->IsDeleted())
            names.push_back(device->GetDevNmgrID());
    if (m_pEditCtrl->GetSelectObjectList().empty())
        m_pView->GetMapDeviceNames(names);
    bool changed = false;
    if (!DevicepanelCenter::Instance()->AddDevicesToSite(names, m_pView, 1, changed) || !AfxGetMainWnd())
        return;
    GuiCenter* gui = GuiCenter::Instance();
    gui->RefreshWorkspaceTreeNow();
    for (const std::string& name : names)
        gui->ShowDeviceProperty(name, true);
}

} // namespace mapcommands
