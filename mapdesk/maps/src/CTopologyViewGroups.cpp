// The map view's commands on a device-group object and a device together
// with the open workspace: draw or delete the device group, locate the device
// in the workspace tree, ask for a new design task for it.
#include "maps/CTopologyView.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/GuiCenterImpl.h"
#include "centres/ModuleMediators.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"
#include "netmodel/Groups.h"
#include "outside/benchpanel/BenchpanelCenter.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CWinApp.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The workspace tree's message of a device group added (0), removed (1) or
// changed (2); wParam the group's id.
constexpr UINT kMsgWorkspaceDeviceGroup = 0x703;

// The device groups as the workspace stores them now, read once per command.
class StoredDeviceGroups {
public:
    StoredDeviceGroups() {
        CBaseline* ws = CBaseline::Instance();
        m_loaded = ws && ws->GetDB() && NetmodelStore(*ws->GetDB()).LoadDeviceLists(m_lists);
    }
    // The group of that name; none when the store could not be read.
    std::optional<DeviceList> Find(const std::string& name) const {
        if (!m_loaded)
            return std::nullopt;
        for (const DeviceList& list : m_lists)
            if (StlHelper::iequals(list.GetName(), name))
                return list;
        return std::nullopt;
    }
    // Takes the group out of the workspace store; false when it could not.
    bool Erase(const DeviceList& group) {
        CBaseline* ws = CBaseline::Instance();
        if (!m_loaded || !ws || !ws->GetDB())
            return false;
        const auto gone =
            std::erase_if(m_lists, [&group](const DeviceList& l) { return l.GetGuid() == group.GetGuid(); });
        return gone > 0 && NetmodelStore(*ws->GetDB()).SaveDeviceLists(m_lists);
    }

private:
    std::vector<DeviceList> m_lists;
    bool m_loaded = false;
};

} // namespace

void CTopologyView::OnOpenDeviceGroup() {
    const canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    if (!current || current->IsDeleted() || current->GetType() != canvas::kTypeDeviceGroup ||
        !CBaseline::Instance() || !CBaseline::Instance()->GetDB())
        return;
    const std::optional<DeviceList> group = StoredDeviceGroups().Find(current->GetName());
    if (!group) {
        MessageBox(kDeviceGroupGone, kProductCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::vector<std::string> names;
    for (const DeviceEntry& e : group->GetDeviceList())
        names.push_back(e.name);
    AutoDiagramDeviceLists({names}, false, false);
}

void CTopologyView::OnDeleteDeviceGroup() {
    canvas::CCompBase* current = m_editCtrl.GetCurrentSelect();
    if (!m_pNetMap || !current || current->IsDeleted() || current->GetType() != canvas::kTypeDeviceGroup)
        return;
    StoredDeviceGroups stored;
    const std::optional<DeviceList> group = stored.Find(current->GetName());
    if (!group) {
        MessageBox(kDeviceGroupGone, "Error", MB_OK | MB_ICONERROR);
        return;
    }
    if (group->GetIsSystemCreate()) {
        MessageBox(kSystemDeviceGroup, "Error", MB_OK | MB_ICONERROR);
        return;
    }
    if (MessageBox(kConfirmDeleteDeviceGroup, "Warning", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (RefuseReadOnly())
        return;
    // The object alone goes, as one undo step; the group leaves the workspace.
    m_editCtrl.SelectClear();
    m_editCtrl.SetObjectSelect(current);
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    m_editCtrl.DelSelect(bundle.get());
    CalcCompState();
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    m_pNetMap->SetModified(true);
    SyncScrollBar();
    Invalidate(FALSE);
    if (stored.Erase(*group)) {
        devicedata::ReloadWorkspaceGroups();
        if (CWnd* pane = dynamic_cast<CWnd*>(BenchpanelCenter::Instance()->GetWorkspacePane());
            pane && pane->GetSafeHwnd())
            pane->SendMessage(kMsgWorkspaceDeviceGroup, static_cast<WPARAM>(group->GetGuid().GetValue()), 1);
    }
}

void CTopologyView::OnLocateDeviceInWorkspace() {
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(m_editCtrl.GetCurrentSelect());
    if (!device || device->IsDeleted() || device->GetBaseType() != canvas::kBaseDevice)
        return;
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->SendMessage(WM_COMMAND, kCmdShowWorkspacePane, 0);
    if (GuiCenterImpl* centre = GuiCenterImpl::GetInstance(); centre && centre->HasHost())
        centre->Host().LocateDevice(device->GetDevNmgrID());
}

void CTopologyView::OnNewDesignTaskForDevice() {
    std::string name;
    const auto& selected = m_editCtrl.GetSelectObjectList();
    if (!selected.empty()) {
        const auto* device = dynamic_cast<const canvas::CCompDevice*>(selected.front());
        if (!device || device->IsDeleted())
            return;
        name = device->GetDevNmgrID();
    }
    BenchpanelCenter::Instance()->NewDesignTask(0, name);
}
