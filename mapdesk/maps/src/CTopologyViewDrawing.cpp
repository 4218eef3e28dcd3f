// What other modules draw onto the page through the view: each drawing is
// one undo step on the page's undo list, checked and repainted afterwards.
#include "maps/CTopologyView.h"

#include "maps/CAddHostDlg.h"
#include "maps/CDropAssistant.h"
#include "maps/CExcelTabView.h"
#include "maps/MapDrawing.h"

#include "canvas/CNetMap.h"
#include "canvas/XCommands.h"
#include "centres/PreferenceSettings.h"
#include "chartroom/CTopologyBaseDoc.h"
#include "netmodel/Groups.h"

namespace {

// Whether the page may be drawn on; a read-only page says why not.
bool Writable(const CTopologyView& view) {
    // The map test runs first, so a view without a map returns false and is never asked the
    // read-only question. A true result therefore also tells the caller that a map is there:
    // AddLinkGroupTitle and AddUnknownDeviceOnLan dereference m_pNetMap on the strength of it.
    return view.GetNetMap() != nullptr && !view.RefuseReadOnly();
}

} // namespace

// A title box is a rich text in the page's head, and the layout keeps the
// devices below such boxes, so the drawing needs no word of it.
bool CTopologyView::DrawLinkGroup(const LinkGroup* group, bool /*withTitle*/, bool /*flag*/) {
    // Writable stands last because it can show a notice: a null group or a page that is not L3
    // fails silently.
    if (!group || !m_pNetMap || m_pNetMap->GetNetMapType() != canvas::kMapL3 || !Writable(*this))
        return false;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    const int added = maps::DrawLinkGroupOnMap(*m_pNetMap, GetCurrentGlobalDevstock(), *group, *bundle);
    if (bundle->IsEmpty())
        return false;
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    Invalidate(FALSE);
    // False does not prove the page unchanged: a bundle with steps but a count of 0 has already
    // been recorded and repainted by now.
    return added > 0;
}

void CTopologyView::AddLinkGroupTitle(const LinkGroup& group, const std::string& description) {
    if (!Writable(*this))
        return;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    canvas::AddComponentAsStep(
        *m_pNetMap, maps::MakeLinkGroupTitle(group.GetName(), description, m_pNetMap->GetActiveZoom()),
        *bundle);
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    Invalidate(FALSE);
}

bool CTopologyView::DrawIpSlaLink(const std::string& source, const std::string& target,
                                  const std::string& label1, const std::string& label2) {
    return ShowIpSlaLinkLabels(source, target, label1, label2);
}

// The point goes both ways: it comes in as the wanted place and goes back as whatever spot holds
// after the placing. A refused page leaves it untouched.
void CTopologyView::AddUnknownDeviceOnLan(const std::string& name, CPoint& point) {
    if (!Writable(*this))
        return;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    QPoint spot(point.x, point.y);
    maps::AddUnknownDeviceOnLan(*m_pNetMap, GetCurrentGlobalDevstock(), name, spot, *bundle);
    point = CPoint(spot.x(), spot.y());
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    VerifyMap();
}

// The cast gives null for no selection as well as for an object that is no device. Kind and write
// access are settled before the dialog, so nobody types an address for a page that cannot take it.
void CTopologyView::OnAddHost() {
    const auto* lan = dynamic_cast<const canvas::CCompDevice*>(m_editCtrl.GetCurrentSelect());
    if (!lan || lan->GetType() != canvas::kTypeLan || !Writable(*this))
        return;
    CAddHostDlg dlg(lan->GetName(), this);
    if (dlg.DoModal() != IDOK)
        return;
    const QRect at = lan->GetRect();
    // QRect's bottom is top + height - 1: a LAN at (200, 100), 101 wide and 40 high, gives the
    // point (250, 199).
    CPoint point(at.center().x(), at.bottom() + 60);
    AddUnknownDeviceOnLan(dlg.GetAddress(), point);
}

void CTopologyView::DropItemsAsDevices(const std::vector<ConnectRelation>& relations, int x, int y) {
    if (!m_pNetMap || relations.empty())
        return;
    if (m_pNetMap->GetNetMapType() != canvas::kMapL2) {
        if (MessageBox(kAskCreateL2Page, kProductCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        CTopologyBaseDoc* doc = GetDocument();
        auto* pages = doc ? dynamic_cast<CExcelTabView*>(doc->GetNetMapMediator()) : nullptr;
        if (!pages)
            return;
        pages->OnInsertL2Page();
        // Asked for only after the insertion, since the relations go to whichever page is active
        // then.
        auto* page = dynamic_cast<CTopologyView*>(pages->GetActivePageWindow());
        // The tests keep the forwarded call from asking again: it lands on another page that is
        // already L2, so it skips this branch and draws there, at the same x and y.
        if (page && page != this && page->GetNetMap() && page->GetNetMap()->GetNetMapType() == canvas::kMapL2)
            page->DropItemsAsDevices(relations, x, y);
        return;
    }
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || !Writable(*this))
        return;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    // With nothing placed, the bundle is dropped here and no undo step is recorded.
    if (maps::DropConnectionRelations(*m_pNetMap, *topo, relations, QPoint(x, y), *bundle) == 0) {
        MessageBox(kNoDeviceInWorkspace, kProductCaption, MB_ICONINFORMATION);
        return;
    }
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    VerifyMap();
}

// Returns how many devices were added, not how many are selected: 0 can also mean that the page
// showed them already.
int CTopologyView::SelectDevicesByName(const std::set<std::string>& names, bool layoutWholeMap) {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    if (!topo || names.empty() || !Writable(*this))
        return 0;
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    std::vector<canvas::CCompDevice*> kept;
    const int added = maps::AddWorkspaceDevices(
        *m_pNetMap, *topo, std::vector<std::string>(names.begin(), names.end()), layoutWholeMap,
        PreferenceSettings::Instance().GetAutoLinkWidth(), *bundle, kept);
    m_editCtrl.SelectClear();
    for (canvas::CCompDevice* device : kept)
        m_editCtrl.SetObjectSelect(device);
    m_editCtrl.AddMultiCmdToUndoList(std::move(bundle));
    SyncScrollBar();
    if (!kept.empty()) {
        // One device asked for that the page showed already: it blinks.
        if (names.size() == 1 && added == 0)
            maps::CDropAssistant(*this).BlinkObject(kept.front());
        CenterComp(kept.front());
    }
    VerifyMap();
    return added;
}

bool CTopologyView::GetViewKeys(std::string& first, std::string& second) const {
    // Cleared first, so a false return leaves both keys empty, not holding the caller's old text.
    first.clear();
    second.clear();
    const CTopologyBaseDoc* doc = GetDocument();
    if (!doc || !m_pNetMap || doc->GetMapPath().GetZipPath().empty())
        return false;
    first = doc->GetMapPath().GetZipPath().string();
    second = m_pNetMap->GetName();
    return true;
}

void CTopologyView::VerifyMap() {
    if (!m_pNetMap)
        return;
    // Needed after devices were added, so that later lookups by name do not rest on a stale
    // finder; callers that only repaint skip it.
    m_pNetMap->InvalidateFinder();
    Invalidate(TRUE);
}
