// The map target's highlight commands: the selected device-group object's
// group lit, lit alone or put out; the legend; the properties of a
// device-group or site object; the master page.
#include "mapcommands/HighlightCommands.h"
#include "mapcommands/HighlightMenus.h"
#include "mapcommands/MapCmdTarget.h"

#include "benchbase/Baseline.h"
#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/INetMapMediator.h"
#include "devicedata/SiteLookup.h"
#include "netmodel/Groups.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "outside/modhub/GuiCenter.h"
#include "xtp/CommandBars.h"

namespace mapcommands {

using namespace highlight;

namespace {

// The selected object when it is a live object of that type with a name.
canvas::CCompBase* SelectedOfType(canvas::CMapEditCtrl* edit, int type) {
    canvas::CCompBase* current = edit ? edit->GetCurrentSelect() : nullptr;
    if (!current || current->IsDeleted() || current->GetType() != type || current->GetName().empty())
        return nullptr;
    return current;
}

} // namespace

void CMapCmdTarget::OnHighlightDeviceGroup(UINT id) {
    // Refused (with the centre's reason) while monitoring runs or on a
    // hierarchical map, before the selection is looked at.
    GuiCenter* centre = GuiCenter::Instance();
    if (!centre || !centre->CanHighlightMap(true, nullptr) || !m_pView || !m_pEditCtrl)
        return;
    const canvas::CCompBase* object = SelectedOfType(m_pEditCtrl, canvas::kTypeDeviceGroup);
    if (!object)
        return;
    const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(object->GetName());
    if (!group) {
        m_pView->MessageBox(kDeviceGroupGone, kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    switch (id) {
    case ID_GROUP_HIGHLIGHT:
        m_pView->HighlightDeviceList(*group, true);
        break;
    case ID_GROUP_HIGHLIGHT_ALONE:
        m_pView->HighlightDeviceList(*group, false);
        break;
    case ID_GROUP_HIGHLIGHT_OFF:
        m_pView->NoHighlightDeviceList(*group);
        break;
    default:
        return;
    }
    m_pView->Invalidate(TRUE);
}

void CMapCmdTarget::OnGroupOrSiteProperties() {
    if (!m_pView || !m_pView->GetCurrentGlobalDevstock() || !CBaseline::Instance() || !m_pEditCtrl)
        return;
    if (canvas::CCompBase* object = SelectedOfType(m_pEditCtrl, canvas::kTypeDeviceGroup)) {
        const std::string name = object->GetName();
        if (!devicedata::FindWorkspaceDeviceGroup(name)) {
            m_pView->MessageBox(kDeviceGroupGone, kCaption, MB_OK | MB_ICONINFORMATION);
            return;
        }
        if (!DevicepanelCenter::Instance()->ShowDeviceGroupProperties(m_pView, name, false, 1))
            return;
        // Confirmed: the group may have changed its devices or colour.
        devicedata::ReloadWorkspaceGroups();
        const DeviceList* group = devicedata::FindWorkspaceDeviceGroup(name);
        if (!group)
            return;
        if (GetNetMap() && GetNetMap()->FindColorCategory(name))
            m_pView->HighlightDeviceList(*group, true);
        if (auto* box = dynamic_cast<canvas::CCompDeviceGroup*>(object))
            box->SetFillColor(CTopologyBaseView::DeviceGroupColour(group->GetColor(), 0));
        m_pEditCtrl->RefreshObject(object, m_pView->GetZoom());
        m_pView->Invalidate(FALSE);
        return;
    }
    if (const canvas::CCompBase* site = SelectedOfType(m_pEditCtrl, canvas::kTypeSite)) {
        if (!devicedata::FindWorkspaceSite(site->GetName())) {
            m_pView->MessageBox(kSiteGone, kCaption, MB_OK | MB_ICONINFORMATION);
            return;
        }
        m_pView->ShowSelectionProperties(true);
    }
}

// The workspace rule, then the bar of the ribbon's button by kind of map.
void CMapCmdTarget::OnUpdateHighlightButton(CCmdUI* pCmdUI) {
    if (!m_pView)
        return;
    m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
    CXTPControl* control = CXTPControl::FromUI(pCmdUI);
    if (!control)
        return;
    const int mapType = GetNetMap() ? GetNetMap()->GetNetMapType() : 0;
    const int kind = HighlightMenus::KindOf(mapType);
    if (HighlightMenus::Remembered() == kind)
        return;
    const std::vector<unsigned> entries = HighlightMenus::Entries(mapType);
    if (entries.empty())
        return;
    control->SetPopupCommands(std::vector<UINT>(entries.begin(), entries.end()));
    HighlightMenus::Remembered() = kind;
}

void CMapCmdTarget::OnShowLegend() {
    if (m_pView)
        m_pView->OnBtnClickedLegend();
}

void CMapCmdTarget::OnUpdateShowLegend(CCmdUI* pCmdUI) {
    if (!pCmdUI)
        return;
    if (!m_pView) {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(0);
        return;
    }
    // Enabled on every map: a tab without one in front before may have
    // left the entry disabled.
    pCmdUI->Enable(TRUE);
    const canvas::CNetMap* map = GetNetMap();
    const int kind = map ? map->GetNetMapType() : 0;
    if (kind == canvas::kMapL3 || kind == canvas::kMapL2)
        pCmdUI->SetCheck(m_pView->IsLengendVisible() ? 1 : 0);
}

void CMapCmdTarget::OnSetMasterPage() {
    canvas::CNetMap* map = GetNetMap();
    CTopologyBaseDoc* doc = m_pView ? m_pView->GetDocument() : nullptr;
    if (INetMapMediator* mediator = map && doc ? doc->GetNetMapMediator() : nullptr)
        mediator->SetPageStateByMap(map, nullptr, true);
}

} // namespace mapcommands
