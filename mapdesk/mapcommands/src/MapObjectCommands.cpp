// The Edit and Order items of the map objects' menus, the manual link of two
// devices, a site's own map and the overview map's copies: what the map
// clipboard, the undo list and the main window make of the selection.
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/ManualLink.h"

#include "mapcommands/CMapContextMenu.h"
#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/MapObjectClipboard.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/MapPageXml.h"
#include "canvas/MapRenderer.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/FrameMessages.h"
#include "corelib/QVLastError.h"
#include "corelib/StrFormat.h"
#include "devicedata/SiteLookup.h"

#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"

#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>

namespace mapcommands {

void CMapCmdTarget::OnEditCopy() {
    if (m_pEditCtrl)
        MapObjectClipboard::Instance().Copy(m_pEditCtrl->GetSelectObjectList());
}

void CMapCmdTarget::OnEditCut() {
    if (!m_pEditCtrl || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    if (!MapObjectClipboard::Instance().Copy(m_pEditCtrl->GetSelectObjectList()))
        return;
    if (m_pEditCtrl->DeleteSelection())
        m_pView->Invalidate(FALSE);
}

void CMapCmdTarget::OnEditPaste() {
    canvas::CNetMap* map = GetNetMap();
    const MapObjectClipboard& clipboard = MapObjectClipboard::Instance();
    if (!map || !m_pEditCtrl || clipboard.IsEmpty() || RefuseReadOnly())
        return;
    std::vector<canvas::CCompBase*> added;
    const bool changed = RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        added = clipboard.Paste(*map, bundle, m_menuPoint ? &*m_menuPoint : nullptr);
    });
    if (!changed) {
        AfxMessageBox(kNothingToPaste, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // What was pasted becomes the selection, as the engineer moves it next.
    m_pEditCtrl->SelectClear();
    for (canvas::CCompBase* object : added)
        m_pEditCtrl->SetObjectSelect(object, true);
}

void CMapCmdTarget::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!MapObjectClipboard::Instance().IsEmpty() && GetNetMap() != nullptr);
}

void CMapCmdTarget::OnManualLink() {
    canvas::CNetMap* map = GetNetMap();
    if (!map || !m_pEditCtrl || RefuseReadOnly())
        return;
    const ManualLinkPlan plan = PlanManualLink(m_pEditCtrl->GetSelectObjectList());
    if (plan.IsEmpty())
        return;
    std::size_t made = 0;
    RunUndoable([&](canvas::CXCmdMultiple& bundle) { made = AddLinkLines(*map, plan, bundle).size(); });
    // Two devices linked already: the engineer is told, as nothing changed.
    if (made == 0 && plan.from.size() == 1 && plan.target->GetBaseType() == canvas::kBaseDevice)
        AfxMessageBox(kManualLinkExists, MB_OK | MB_ICONINFORMATION);
}

namespace {

canvas::OrderChange OrderOfCommand(UINT id) {
    switch (id) {
    case ID_ORDER_TO_BACK:
        return canvas::OrderChange::ToBack;
    case ID_ORDER_FORWARD:
        return canvas::OrderChange::Forward;
    case ID_ORDER_BACKWARD:
        return canvas::OrderChange::Backward;
    default:
        return canvas::OrderChange::ToFront;
    }
}

// The record the main window's site message carries: the same as the map
// view's double click lends.
using SiteFile = ValuePayload<0x53495446, const Site*>; // "SITF"
constexpr UINT kMsgMapSiteFile = 0x685;

// A map's name as a file name: the characters a path gives meaning to
// become '_', so the name cannot lead the copy out of the chosen folder.
std::string FileNameOfMap(const std::string& name) {
    std::string file = name.empty() ? std::string("Map") : name;
    for (char& ch : file)
        if (ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?' || ch == '"' || ch == '<' ||
            ch == '>' || ch == '|' || static_cast<unsigned char>(ch) < 0x20)
            ch = '_';
    if (file.find_first_not_of('.') == std::string::npos)
        file = "Map";
    return file + ".dgraph";
}

} // namespace

void CMapCmdTarget::OnOrder(UINT id) {
    canvas::CNetMap* map = GetNetMap();
    if (!map || !m_pEditCtrl || m_pEditCtrl->GetSelectCount() == 0 || RefuseReadOnly())
        return;
    const std::vector<const canvas::CCompBase*> moved(m_pEditCtrl->GetSelectObjectList().begin(),
                                                      m_pEditCtrl->GetSelectObjectList().end());
    std::vector<canvas::CCompBase*> before = map->GetComponentOrder();
    std::vector<canvas::CCompBase*> after = canvas::ReorderedComponents(before, moved, OrderOfCommand(id));
    // Already in front (or behind): no step that changes nothing.
    if (after == before)
        return;
    RunUndoable([&](canvas::CXCmdMultiple& bundle) {
        auto cmd = std::make_unique<canvas::CXCmdOrder>();
        cmd->Init(map, std::move(before), std::move(after));
        cmd->Do();
        bundle.AddCommand(std::move(cmd));
    });
}

void CMapCmdTarget::OnOpenSiteMap() {
    const canvas::CCompBase* object = m_pEditCtrl ? m_pEditCtrl->GetCurrentSelect() : nullptr;
    if (!object || object->GetType() != canvas::kTypeSite || !AfxGetMainWnd())
        return;
    const Site* site = devicedata::FindWorkspaceSite(object->GetName());
    if (!site) {
        AfxMessageBox(StrFormat(kSiteNotInWorkspaceText, object->GetName()).c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    LentFramePayload<SiteFile> lent(site);
    AfxGetMainWnd()->SendMessage(kMsgMapSiteFile, static_cast<WPARAM>(lent.Handle()), 0x10000);
}

void CMapCmdTarget::OnCopyMapImage() {
    canvas::CNetMap* map = GetNetMap();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (map && clipboard)
        clipboard->setImage(canvas::MapRenderer::PagePicture(*map));
}

// The map's page is written into the folder the engineer picks; the map
// itself stays where it is and keeps its modified mark.
void CMapCmdTarget::OnCopyMapFolder() {
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return;
    CFolderPickerDialog picker(nullptr, m_pView);
    picker.SetTitle("Copy Map to Folder");
    if (picker.DoModal() != IDOK)
        return;
    const std::filesystem::path file =
        std::filesystem::path(picker.GetFolderPath().GetString()) / FileNameOfMap(map->GetName());
    std::error_code ec;
    if (std::filesystem::exists(file, ec) &&
        AfxMessageBox(StrFormat("\"{0}\" already exists. Do you want to replace it?", file.string()).c_str(),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const bool modified = map->IsModified();
    if (!canvas::MapPageXml::WriteFile(*map, file)) {
        AfxMessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    map->SetModified(modified);
    AfxMessageBox(StrFormat("The map was copied to \"{0}\".", file.string()).c_str(),
                  MB_OK | MB_ICONINFORMATION);
}

void CMapCmdTarget::OnMapProperties() {
    if (!m_pView || !m_pEditCtrl)
        return;
    // Nothing selected: the view's Properties shows the map itself.
    m_pEditCtrl->SelectClear();
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_DEVICE_PROPERTIES, 0), 0);
}

} // namespace mapcommands
