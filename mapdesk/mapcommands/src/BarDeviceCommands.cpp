// The device, path and LAN bars' buttons that repeat a command of the map
// or of its devices, the enabling that the device's type decides, and the
// map bar's commands on the configuration files the map carries.
#include "mapcommands/MapCmdTargets.h"

#include "centres/ContextHelper.h"
#include "centres/DeviceCommandRules.h"
#include "devicedata/CClearMapCfgDlg.h"
#include "devicedata/DeviceConfigClipboard.h"
#include "devicedata/SiteLookup.h"
#include "mapcommands/MonitorCmdTarget.h"
#include "mapfiles/CDlgCfgUpdatetoMap.h"

#include "benchbase/Baseline.h"
#include "canvas/CDGraphFileSystem.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/CHostName.h"
#include "devstock/GlobalDevstock.h"
#include "outside/watchpane/WatchpaneCenter.h"

#include "mfc/CWinApp.h"

#include <filesystem>

namespace mapcommands {

namespace {

// Two handlers below refuse objects of this type: the Monitor rule greys its button for them, and
// OnDeviceSettings returns without sending anything.
constexpr int kTypeEndSystemCloud = 1036;

} // namespace

// A row holds the bar button's id, the view command it repeats and the rule that enables it.
// OnDeviceForward and OnUpdateDeviceForward both read this table, so one new row sets the click
// and the enabling together. The list is a function-local static, built on the first call, so the
// returned reference stays valid afterwards.
const std::vector<CBarCmdTarget::BarForward>& CBarCmdTarget::DeviceForwards() {
    static const std::vector<BarForward> forwards = {
        // Route tables, tools and tables of the selected device.
        {33873, 33045, BarRule::Action},
        {33874, 33138, BarRule::Action},
        {33875, 33700, BarRule::Action},
        {33876, 33047, BarRule::Action},
        {33877, 33057, BarRule::Action},
        {33879, 33050, BarRule::Action},
        {33880, 32989, BarRule::Monitor},
        {33973, 33981, BarRule::Action},
        {33974, 33534, BarRule::Action},
        {33975, 33367, BarRule::Action},
        // Paths.
        {33864, 33034, BarRule::Workspace},
        {34036, 33956, BarRule::HiddenWorkspace},
        // LAN, layer-2, device-group and site objects.
        {33976, 33947, BarRule::NotOnL3Map},
        {34033, 33612, BarRule::Workspace},
        {34034, 33949, BarRule::HiddenWorkspace},
        {34203, 33181, BarRule::GroupOrSite},
    };
    return forwards;
}

// Translates the clicked id through the table: button 33873, for instance, sends command 33045 to
// the view. An id without a row sends nothing.
void CBarCmdTarget::OnDeviceForward(UINT id) {
    if (!m_pView)
        return;
    for (const BarForward& f : DeviceForwards())
        if (f.bar == id) {
            // SendMessage returns only when the view has handled the command, so whatever the
            // command does is finished before this handler ends.
            m_pView->SendMessage(WM_COMMAND, f.command, 0);
            return;
        }
}

// The answer has three states. Empty means there is no view, edit control or map to judge by;
// false means no device is selected, no topology is there, or the device's type refuses; true
// means the type accepts the command.
std::optional<bool> CBarCmdTarget::ActionRule(UINT id) const {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!m_pView || !edit || !GetNetMap())
        return std::nullopt;
    const auto* device = dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect());
    const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
    if (!device || !topo)
        return false;
    // A type of 0 is refused before the rules are asked. The id looked up is the bar button's own,
    // 33873 for example, and not the view command it forwards to, so the rules have to know the
    // bar ids. The value written to action is not used here.
    const int type = topo->GetDeviceType(device->GetDevNmgrID());
    int action = -1;
    return type != 0 && IsCommandValidForDeviceType(type, id, action);
}

// An empty answer makes no Enable call, so the control keeps whatever state it had.
void CBarCmdTarget::OnUpdateActionRule(CCmdUI* pCmdUI) {
    if (const std::optional<bool> enable = ActionRule(pCmdUI->m_nID))
        pCmdUI->Enable(*enable);
}

// Finds the button's rule first and then applies it. Ids have to stay unique in the table, because
// this scan keeps the last matching row while OnDeviceForward acts on the first. An id without a
// row ends in the None case and is left untouched.
void CBarCmdTarget::OnUpdateDeviceForward(CCmdUI* pCmdUI) {
    BarRule rule = BarRule::None;
    for (const BarForward& f : DeviceForwards())
        if (f.bar == pCmdUI->m_nID)
            rule = f.rule;
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CNetMap* map = GetNetMap();
    switch (rule) {
    case BarRule::Action:
        OnUpdateActionRule(pCmdUI);
        return;
    case BarRule::Workspace:
        OnUpdateWorkspaceRule(pCmdUI);
        return;
    case BarRule::HiddenWorkspace:
        // The workspace rule still sets the enabled state before the control is hidden. Hiding
        // concerns only the button: the row stays in the table, so OnDeviceForward still answers
        // its id.
        OnUpdateWorkspaceRule(pCmdUI);
        HideControl(pCmdUI);
        return;
    case BarRule::Monitor: {
        if (!m_pView || !edit || !map)
            return;
        const canvas::CCompBase* current = edit->GetCurrentSelect();
        // The null test has to come first, since the type is read from the selection. For other
        // selected objects the view's own baseline check decides the state.
        if (!current || current->GetType() == canvas::kTypeUnknownDevice ||
            current->GetType() == kTypeEndSystemCloud)
            pCmdUI->Enable(FALSE);
        else
            m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
        return;
    }
    case BarRule::NotOnL3Map:
        // A layer-3 map greys the button even when the workspace rule would allow it. With no map
        // at all the workspace rule alone decides.
        if (map && map->GetNetMapType() == canvas::kMapL3)
            pCmdUI->Enable(FALSE);
        else
            OnUpdateWorkspaceRule(pCmdUI);
        return;
    case BarRule::GroupOrSite: {
        if (!edit)
            return;
        const canvas::CCompBase* current = edit->GetCurrentSelect();
        // The lookups below search the workspace by name, so both a selection and an open baseline
        // are needed. A group or site drawn on the map is enabled only while the workspace has one
        // of the same name.
        if (!current || !CBaseline::Instance()) {
            pCmdUI->Enable(FALSE);
            return;
        }
        if (current->GetType() == canvas::kTypeDeviceGroup)
            pCmdUI->Enable(devicedata::FindWorkspaceDeviceGroup(current->GetName()) != nullptr);
        else if (current->GetType() == canvas::kTypeSite)
            pCmdUI->Enable(devicedata::FindWorkspaceSite(current->GetName()) != nullptr);
        else
            pCmdUI->Enable(FALSE);
        return;
    }
    case BarRule::None:
        return;
    }
}

// Tells whether the map itself carries a configuration file for the selected device. The file is
// sought in the map's configuration folder under the transformed host name: if the transform gives
// "R1", the file is "R1.config".
bool CBarCmdTarget::MapHasConfigFile() const {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CNetMap* map = GetNetMap();
    const auto* device = edit ? dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect()) : nullptr;
    // The folder is derived from the map's full name, so a map without one is answered with false
    // before any path is built.
    if (!device || !map || map->GetFullName().empty())
        return false;
    const canvas::CDGraphFileSystem files(map->GetFullName());
    // With an error code passed in, exists() reports a failing disk query as false instead of
    // throwing, which matters in code that runs during user interface updates.
    std::error_code ec;
    return std::filesystem::exists(files.GetSub_ConfigFolder(false) /
                                       (CHostName::TransformHostName(device->GetDevNmgrID()) + ".config"),
                                   ec);
}

void CBarCmdTarget::OnUpdateDeviceConfig(CCmdUI* pCmdUI) {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!edit)
        return;
    if (!dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect())) {
        pCmdUI->Enable(FALSE);
        return;
    }
    // Either reason is enough: the device's type allows the command, or the map carries a file to
    // show. An empty answer from the rule counts as no. The disk is queried only when the rule has
    // not already said yes.
    pCmdUI->Enable(ActionRule(ID_BAR_DEVICE_CONFIG).value_or(false) || MapHasConfigFile());
}

void CBarCmdTarget::OnDeviceConfig() {
    if (m_pView)
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_DEVICE_CONFIG, 0);
}

// Any selected object lets the command through here; the test on the device's type is made in
// OnUpdateCliShared, which sets the button's state.
void CBarCmdTarget::OnCli() {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (m_pView && edit && edit->GetCurrentSelect())
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_CLI, 0);
}

void CBarCmdTarget::OnUpdateCliShared(CCmdUI* pCmdUI) {
    // The device's type decides the CLI button and the show-command
    // outputs of a selected device; the button beside it stays usable
    // whatever is selected.
    const std::optional<bool> cli = ActionRule(ID_BAR_CLI);
    // Past this return the edit control is known to exist, because ActionRule gives a value only
    // when it found one. That is why the pointer is used below without a test.
    if (!cli)
        return;
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const bool device = dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect()) != nullptr;
    // With no device selected, the CLI button is off and the show outputs are on. With a device
    // whose type refuses the CLI, both are off. Any other id handled here is enabled in both
    // cases.
    if (pCmdUI->m_nID == ID_BAR_CLI)
        pCmdUI->Enable(device && *cli);
    else if (pCmdUI->m_nID == ID_BAR_SHOW_OUTPUTS)
        pCmdUI->Enable(!device || *cli);
    else
        pCmdUI->Enable(TRUE);
}

void CBarCmdTarget::OnDeviceSettings() {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!m_pView || !edit)
        return;
    const canvas::CCompBase* current = edit->GetCurrentSelect();
    // Only this object type is turned away. With nothing selected the command still goes to the
    // view.
    if (current && current->GetType() == kTypeEndSystemCloud)
        return;
    m_pView->SendMessage(WM_COMMAND, ID_VIEW_DEVICE_SETTINGS, 0);
}

void CBarCmdTarget::OnReadOnlyChecked() {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!m_pView)
        return;
    // A read-only map gets the message and the command is not sent. Without an edit control there
    // is no read-only state to test, and the command goes on.
    if (edit && edit->IsReadOnly()) {
        m_pView->MessageBox(kReadOnlyTextBar, nullptr, MB_OK);
        return;
    }
    m_pView->SendMessage(WM_COMMAND, ID_VIEW_READ_ONLY_CHECKED, 0);
}

void CBarCmdTarget::OnNoRequirement() {
    AfxMessageBox(kNoRequirementText, MB_OK);
}

// One button serves as a toggle: the monitor's state for this view is asked at the moment of the
// click, and that picks the stop or the start command.
void CBarCmdTarget::OnInstantMonitor() {
    if (m_pView)
        m_pView->SendMessage(WM_COMMAND,
                             WatchpaneCenter::Instance()->IsMonitorActive(m_pView) ? ID_MONITOR_STOP_INSTANT
                                                                                   : ID_MONITOR_START_INSTANT,
                             0);
}

// CanPaste is asked again at the click, because the clipboard can change after the button was last
// updated.
void CBarCmdTarget::OnPasteConfig() {
    // The files copied from another map go into the workspace and their
    // devices onto this map.
    if (m_pView && devicedata::DeviceConfigClipboard::Instance().CanPaste(m_pView))
        devicedata::DeviceConfigClipboard::Instance().Paste(m_pView);
}

void CBarCmdTarget::OnUpdatePasteConfig(CCmdUI* pCmdUI) {
    pCmdUI->Enable(devicedata::DeviceConfigClipboard::Instance().CanPaste(m_pView));
}

void CBarCmdTarget::OnTraceToLan() {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const auto* lan = edit ? dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect()) : nullptr;
    if (!m_pView || !lan || !IsLanObject(lan->GetType()))
        return;
    // A segment's name is its address and mask: only the address goes on.
    std::string name = lan->GetDevNmgrID();
    if (const size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(slash);
    CContextHelper::TraceRouteDevice(name, canvas::kTypeUnknownDevice);
}

// This handler can only disable. A device missing from the topology, or one that is not a WAN
// type, leaves the button's state as it was.
void CBarCmdTarget::OnUpdateTraceToLan(CCmdUI* pCmdUI) {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const auto* device = edit ? dynamic_cast<const canvas::CCompDevice*>(edit->GetCurrentSelect()) : nullptr;
    const GlobalDevstock* topo = m_pView ? m_pView->GetCurrentGlobalDevstock() : nullptr;
    if (!device || !topo)
        return;
    const TopoDevice record = topo->FindDevice(device->GetDevNmgrID());
    if (record.isValid() &&
        (record.getMainType() == canvas::kTypeWan || record.getMainType() == canvas::kTypeWanCloud))
        pCmdUI->Enable(FALSE);
}

// ---- the configuration files of the map -------------------------------------------------

void CBarCmdTarget::OnRegenerateConfigs() {
    if (!m_pView)
        return;
    CDlgCfgUpdatetoMap dlg(m_pView, m_pView);
    dlg.DoModal();
}

void CBarCmdTarget::OnUpdateRegenerateConfigs(CCmdUI* pCmdUI) {
    const canvas::CNetMap* map = GetNetMap();
    // Regenerating needs the validation to be on show already, since OnRegenerateConfigs does not
    // start it. The copy and clear commands start it themselves, so OnUpdateConfigFiles asks only
    // for an open baseline.
    if (m_pView && GetMapEditCtrl())
        pCmdUI->Enable(CBaseline::Instance() != nullptr && map && map->IsShowCheckFailState());
}

void CBarCmdTarget::OnUpdateConfigFiles(CCmdUI* pCmdUI) {
    if (m_pView && GetMapEditCtrl())
        pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

void CBarCmdTarget::OnCopyConfigsToWorkspace() {
    const canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !map)
        return;
    // The dialog lists what the validation compares: run it first when the
    // map does not show it yet.
    if (!map->IsShowCheckFailState())
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_SHOW_MAP_VALIDATION, 0);
    // SendMessage above has returned by now, so the validation command has been handled before the
    // dialog is built.
    devicedata::CCopyCfgtoWSDlg dlg(m_pView, m_pView);
    dlg.DoModal();
}

void CBarCmdTarget::OnClearConfigs() {
    const canvas::CNetMap* map = GetNetMap();
    if (!m_pView || !map)
        return;
    // Same order as in OnCopyConfigsToWorkspace: the validation comes before the dialog.
    if (!map->IsShowCheckFailState())
        m_pView->SendMessage(WM_COMMAND, ID_VIEW_SHOW_MAP_VALIDATION, 0);
    devicedata::CClearMapCfgDlg dlg(m_pView, m_pView);
    dlg.DoModal();
}

} // namespace mapcommands
