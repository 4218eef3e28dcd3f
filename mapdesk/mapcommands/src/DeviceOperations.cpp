// Resolving an unknown device (33115): the engineer picks the workspace
// device that owns the unknown device's address, and the map shows that
// device in its place, with its links and labels, as one undo step.
#include "mapcommands/DeviceOperations.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/CResolveIPNetworkObjectDlg.h"
#include "mapcommands/MapCmdTargets.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CSymbolManager.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/StrFormat.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/IpAddress.h"
#include "outside/watchpane/WatchpaneCenter.h"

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
    const bool shown = map.GetMapCompFinder().FindDevice(name) != nullptr;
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
            outcome == UnknownDeviceResolution::Outcome::NoRegister
                ? UnknownDeviceResolution::NoRegisterText(address, name, dlg.GetItemData())
                : StrFormat(UnknownDeviceResolution::kNotPlacedText, name, address);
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

} // namespace mapcommands
