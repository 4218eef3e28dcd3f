// Saved paths (D-routes) on a map: a new one at the add point, the active
// path and its source and destination taken from device symbols, opening a
// saved path (calculated between its ends and drawn), its task, and
// deleting it from the map and the workspace.
#include "mapcommands/PathObjects.h"

#include "mapcommands/CChooseInterfaceDlg.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"

#include "benchbase/Baseline.h"
#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapPathDrawing.h"
#include "corelib/CGlobalSet.h"
#include "corelib/DeviceType.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVLastError.h"
#include "devstock/GlobalDevstock.h"
#include "outside/NotAvailable.h"
#include "outside/pathpanel/PathpanelCenter.h"

#include "mfc/CWinApp.h"
#include "win32/MessageBox.h"

#include <map>

namespace mapcommands {

namespace {

// Shown when a saved path is opened before both its ends are set. By then OnOpenPathlet has
// already made it the active path, so the two menu commands named here act on it.
constexpr const char* kNoEndsText =
    "Set the source and the destination of the D-route first: right-click a device and choose "
    "\"Set as Source\" or \"Set as Destination\".";

// For these types OnSetPathEnd takes the end from one of the device's own interfaces and leaves
// the gateway unset. A type that is neither here nor in IsSegmentClass cannot become a path end.
bool IsRouterClass(int type) {
    return type == canvas::kTypeRouter || type == canvas::kTypeL3Switch || type == canvas::kTypeFirewall ||
           type == canvas::kTypeWap;
}

// For these types the end comes from SegmentEnd, which can also supply a gateway, since a host or
// a subnet is left or entered through one.
bool IsSegmentClass(int type) {
    return type == canvas::kTypeEndSystem || type == canvas::kTypeLan || type == canvas::kTypeWan ||
           type == canvas::kTypeWanCloud;
}

// The nearest place at or below and right of the rectangle that covers no
// device, text or other path object of the map.
QRect FreeSpotNear(const canvas::CNetMap& map, QRect r) {
    // Each component's box is grown by 6 on the left, top and right and by 22 below, so a spot
    // counted as free also keeps a gap. Sites are left out because they enclose devices: counting
    // them would rule out every place inside a site.
    auto covers = [&map](const QRect& box) {
        for (const auto& c : map.GetComponentList())
            if (!c->IsDeleted() && c->GetType() != canvas::kTypeSite && c->GetType() != canvas::kTypeLink &&
                c->GetType() != canvas::kTypePathLink && c->GetRect().adjusted(-6, -6, 6, 22).intersects(box))
                return true;
        return false;
    };
    // Tries a grid of 20 columns by 20 rows, 20 units apart, row by row. Step 0 is the place asked
    // for, step 21 lies 20 right and 20 down, and step 399 lies 380 right and 380 down.
    for (int step = 0; step < 400; ++step) {
        const QRect tried = r.translated(20 * (step % 20), 20 * (step / 20));
        if (!covers(tried))
            return tried;
    }
    // With all 400 places covered, the object goes where it was asked for and overlaps.
    return r;
}

} // namespace

// Both endpoints must come in unset: the host branch tests end.IsSet() to learn whether it found
// an address, and a host without a default gateway leaves gateway untouched. False means that the
// user cancelled or has already been told why, so the caller just stops.
bool SegmentEnd(CWnd* parent, const GlobalDevstock& topo, const TopoDevice& dev, PathEndpoint& end,
                PathEndpoint& gateway) {
    if (DeviceType::IsWanOrLan(dev.getSubType()) || DeviceType::IsWanOrLan(dev.getMainType())) {
        // A LAN or WAN: its subnet, left or entered by the gateway the
        // engineer chooses among the interfaces in it.
        std::optional<NetAddress> subnet = NetAddress::parse(dev.getName());
        // The name of a LAN or WAN is read as its subnet. A name that does not parse gives an
        // empty LanInfo and ends in the same message as a subnet the workspace does not know.
        const LanInfo lan = subnet ? topo.GetLanInfo(*subnet) : LanInfo();
        if (!lan.isValid()) {
            AfxMessageBox(("The workspace knows no interface in " + dev.getName() + ".").c_str(),
                          MB_OK | MB_ICONINFORMATION);
            return false;
        }
        const std::string mask = IpAddress::getMask(lan.subnet.maskLength()).textForm();
        std::vector<InterfaceChoice> gateways;
        for (const LanMember& m : lan.members)
            gateways.push_back({m.deviceName + " " + m.interfaceName, m.ip.textForm(), mask});
        CChooseInterfaceDlg dlg(dev.getName(), std::move(gateways), parent);
        dlg.SetTitle("Select Gateway", "Gateway of " + dev.getName() + ":");
        if (dlg.DoModal() != IDOK)
            return false;
        end = {lan.subnet.network().textForm(), mask};
        gateway = {dlg.GetChosen().address, dlg.GetChosen().mask};
        return true;
    }
    // A host: its own address, and its default gateway when it has one.
    const std::vector<InterfaceChoice> addressed = CChooseInterfaceDlg::DeviceInterfaces(dev.getName());
    // The first interface with an address wins because it brings its real mask. The management
    // address and then the first other known address are fallbacks, and get a host mask because no
    // mask is at hand.
    if (!addressed.empty())
        end = {addressed.front().address, addressed.front().mask};
    else if (!dev.getManageIP().isNull())
        end = {dev.getManageIP().textForm(), "255.255.255.255"};
    else if (!dev.getAllIps().empty())
        end = {dev.getAllIps().front().textForm(), "255.255.255.255"};
    if (!end.IsSet()) {
        AfxMessageBox(("The workspace knows no address of " + dev.getName() + ".").c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The gateway borrows the mask of the host's end. A host without one still succeeds, with the
    // end alone.
    if (!dev.defaultGateway.isNull())
        gateway = {dev.defaultGateway.textForm(), end.mask};
    return true;
}

// Null when the view has no context or document, or when no workspace baseline exists. An entity
// found through FindPathletEntity implies a manager, which is why later code in the same command
// uses this result without testing it.
PathletManager* PathletManagerOf(const CTopologyBaseView* view) {
    MapOpContext context{};
    if (!view || !view->GetMapOpContext(&context) || !context.pDocument)
        return nullptr;
    CBaseline* baseline = CBaseline::Instance();
    return baseline ? baseline->GetPathletManager() : nullptr;
}

PathletEntity* FindPathletEntity(const CTopologyBaseView* view, QVGuid2 guid) {
    PathletManager* manager = PathletManagerOf(view);
    return manager ? manager->Find(guid) : nullptr;
}

std::vector<std::string> PathletEndLines(const PathletEntity& entity) {
    auto end = [](const PathEndpoint& e, const PathEndpoint& gw) {
        if (!e.IsSet())
            return std::string("(not set)");
        return e.address + (gw.IsSet() ? " via " + gw.address : std::string());
    };
    return {"From: " + end(entity.getSource(), entity.getSourceGw()),
            "To: " + end(entity.getDest(), entity.getDestGw())};
}

// Map objects are matched to the saved path by object guid, not by their own id, and the loop goes
// on after a match so that several objects of one path are all brought up to date.
void RefreshPathletObjects(canvas::CNetMap& map, const PathletEntity& entity) {
    for (canvas::CCompPathlet* path : map.GetPathlets()) {
        if (path->GetObjectGuid() != entity.GetGuid().GetValue())
            continue;
        path->SetObjectName(entity.GetName());
        // An object with links shows a calculated path, and its texts belong to that drawing. Only
        // an object not yet drawn takes the name and ends of the saved path as its text.
        if (!map.GetPathLinks(path->GetId()).empty())
            continue;
        path->SetName(entity.GetName());
        path->SetSource(entity.getSource().address);
        path->SetDestination(entity.getDest().address);
        path->SetLines(PathletEndLines(entity));
    }
}

// Only one path's ends are marked at a time: both flags are cleared on each real device before the
// matching ones are set. Passing null for the entity or the devstock therefore just clears the
// marks.
void MarkPathEnds(canvas::CNetMap& map, const PathletEntity* entity, const GlobalDevstock* topo) {
    const auto owner = [&](const PathEndpoint& end) {
        if (!entity || !topo || !end.IsSet())
            return std::string();
        // An end is stored as an address, so its device is looked up again here. An address
        // without an owner gives an empty name, which the loop below must not compare, or it would
        // match a device with an empty id.
        const TopoDevice dev = topo->FindDeviceByIp(end.address);
        return dev.isValid() ? dev.getName() : std::string();
    };
    const std::string source = owner(entity ? entity->getSource() : PathEndpoint{});
    const std::string dest = owner(entity ? entity->getDest() : PathEndpoint{});
    for (canvas::CCompDevice* d : map.GetRealDevices()) {
        // The other state bits are kept, and the two tests are independent, so a device that owns
        // both addresses carries both marks.
        std::uint32_t state = d->GetState() & ~(canvas::kStatePathSource | canvas::kStatePathDestination);
        if (!source.empty() && d->GetDevNmgrID() == source)
            state |= canvas::kStatePathSource;
        if (!dest.empty() && d->GetDevNmgrID() == dest)
            state |= canvas::kStatePathDestination;
        d->SetState(state);
    }
}

// Draws the path under the id it carries, replacing an earlier drawing with that id, and hands the
// whole change to the editor as one undo step. On failure it undoes its partial work, tells the
// user and returns null.
canvas::CCompPathlet* RedrawPath(CTopologyBaseView& view, const PathEntity& path) {
    canvas::CNetMap* map = view.GetNetMap();
    canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    if (!map || !edit)
        return nullptr;
    // What the engineer gave the drawing stays: the colours and texts of
    // its branches, its object's place and its saved path.
    const canvas::ObjectId id = path.GetId().GetValue();
    struct Kept {
        QColor color;
        std::string first, second;
    };
    // Keyed by branch number, so a branch that the new calculation also has gets its colour and
    // texts back, while a branch that is new keeps the look ShowPath gave it.
    std::map<int, Kept> kept;
    for (const canvas::CPathLinkBezier* b : map->GetPathLinks(id))
        kept[b->GetBranch()] = {b->GetColor(), b->GetFirstText(), b->GetSecondText()};
    // Place, guid and name are copied out before ShowPath works on the same id. After that call
    // the old pointer is only tested for null, not read.
    const canvas::CCompPathlet* before = map->GetPathlet(id);
    const QPoint corner = before ? before->GetRect().topLeft() : QPoint();
    const canvas::ObjectId saved = before ? before->GetObjectGuid() : 0;
    const std::string savedName = before ? before->GetObjectName() : std::string();
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    canvas::CCompPathlet* drawn = chartroom::ShowPath(*map, view.GetCurrentGlobalDevstock(), path, *bundle);
    // The bundle has not reached the undo list yet, so what ShowPath did before failing has to be
    // undone here.
    if (!drawn) {
        bundle->Undo();
        AfxMessageBox(kPathFailedText, MB_OK);
        return nullptr;
    }
    for (canvas::CPathLinkBezier* b : map->GetPathLinks(id))
        if (auto it = kept.find(b->GetBranch()); it != kept.end()) {
            b->SetColor(it->second.color);
            b->SetTexts(it->second.first, it->second.second);
        }
    if (before) {
        // Only the corner is restored. The size stays that of the new drawing, whose contents may
        // need more or less room than the old.
        drawn->SetRect(QRect(corner, drawn->GetRect().size()));
        drawn->SetObjectGuid(saved);
        drawn->SetObjectName(savedName);
    }
    edit->AddMultiCmdToUndoList(std::move(bundle));
    map->SetModified(true);
    edit->SelectClear();
    edit->SetObjectSelect(drawn, true);
    view.CalcCompState();
    view.SyncScrollBar();
    view.Invalidate(TRUE);
    return drawn;
}

// ------------------------------------------------------------ the target

canvas::CCompPathlet* CPathCmdTarget::SelectedPathlet() const {
    canvas::CCompBase* part = SelectedPathPart();
    auto* path =
        part && part->GetType() == canvas::kTypePathlet ? static_cast<canvas::CCompPathlet*>(part) : nullptr;
    // Guid 0 marks a path object with no saved path behind it, and the commands on saved paths
    // treat it as no selection.
    return path && path->GetObjectGuid() != 0 ? path : nullptr;
}

// This can be null while SelectedPathlet is not, when the manager no longer finds the guid.
// Commands that need both therefore test both.
PathletEntity* CPathCmdTarget::SelectedPathletEntity() const {
    const canvas::CCompPathlet* path = SelectedPathlet();
    return path ? FindPathletEntity(m_pView, QVGuid2(path->GetObjectGuid())) : nullptr;
}

void CPathCmdTarget::OnUpdateBaselineRule(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CBaseline::Instance() != nullptr);
}

// Places a new object for a saved path, makes that path active and selects the object. All checks
// come before the first change, so false means that the map is as it was.
bool CPathCmdTarget::ShowPathletOnMap(QVGuid2 guid, int symbol, const QRect& rect) {
    MapOpContext context{};
    if (!m_pView || !m_pView->GetMapOpContext(&context))
        return false;
    // The path object's picture is drawn by the map itself.
    if (symbol != kPathletSymbol)
        return false;
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return false;
    PathletEntity* entity = FindPathletEntity(m_pView, guid);
    if (!entity)
        return false;
    // The object has two identities: its own id, under which its links are drawn and redrawn, and
    // the object guid, which ties it to the saved path.
    auto object = std::make_unique<canvas::CCompPathlet>();
    object->SetId(canvas::NewObjectId());
    object->SetObjectGuid(guid.GetValue());
    const std::vector<std::string> lines = PathletEndLines(*entity);
    // The caller's height is ignored and its width is only a minimum. The height is the margin
    // plus one line for the name and one for each end, so three line heights for the two end
    // lines.
    object->SetRect(FreeSpotNear(
        *map, QRect(rect.topLeft(),
                    QSize(std::max(rect.width(), kPathletWidth),
                          canvas::CCompPathlet::kMargin +
                              canvas::CCompPathlet::kLineHeight * static_cast<int>(lines.size() + 1)))));
    // The map owns the object from here on, so the rest of the method works through the pointer it
    // returns.
    auto* placed = static_cast<canvas::CCompPathlet*>(map->AddComponent(std::move(object)));
    // Only a path without a map is given this one. A path that belongs to another map keeps it
    // until it is opened here.
    if (!entity->getMapId().IsValid()) {
        entity->setMapId(QVGuid2(map->GetId()));
        PathletManagerOf(m_pView)->Update(*entity);
    }
    // Has to follow AddComponent, since it finds the object to fill with name and end lines by
    // going through the map's own path objects.
    RefreshPathletObjects(*map, *entity);
    placed->SetState(placed->GetState() & ~0x40u);
    map->InvalidateFinder();
    map->SetModified(true);
    m_pView->SetActivePathletID(guid);
    m_pView->SetActivePathletType(entity->getType());
    m_pView->CalcCompState();
    MarkPathEnds(*map, entity, m_pView->GetCurrentGlobalDevstock());
    if (canvas::CMapEditCtrl* edit = GetMapEditCtrl()) {
        edit->SelectClear();
        edit->SetObjectSelect(placed, true);
    }
    m_pView->SyncScrollBar();
    m_pView->Invalidate(TRUE);
    return true;
}

// Returns 1 only when a new object was placed. A foreign item, a missing map and a path that is
// already there all give 0, though in the last case the existing object is selected and activated.
int CPathCmdTarget::DropPathletItem(QVGuid2 guid, int kind, const std::string& marker, int x, int y) {
    PathletEntity* entity = FindPathletEntity(m_pView, guid);
    if (!entity || kind != kPathletDropKind ||
        QString::fromStdString(marker).compare(kPathletDropMarker, Qt::CaseInsensitive) != 0)
        return 0;
    canvas::CNetMap* map = GetNetMap();
    if (!map)
        return 0;
    // A path already on the map is shown and made active instead.
    for (canvas::CCompPathlet* path : map->GetPathlets())
        if (path->GetObjectGuid() == guid.GetValue()) {
            if (canvas::CMapEditCtrl* edit = GetMapEditCtrl()) {
                edit->SelectClear();
                edit->SetObjectSelect(path, true);
            }
            m_pView->SetActivePathletID(guid);
            m_pView->SetActivePathletType(entity->getType());
            m_pView->CalcCompState();
            MarkPathEnds(*map, entity, m_pView->GetCurrentGlobalDevstock());
            return 0;
        }
    // The square is centred on the drop point: a drop at 200, 150 asks for the corner 160, 110.
    // FreeSpotNear may still move it.
    return ShowPathletOnMap(guid, kPathletSymbol, QRect(x - 40, y - 40, 80, 80)) ? 1 : 0;
}

void CPathCmdTarget::OnNewPathlet() {
    canvas::CNetMap* map = GetNetMap();
    PathletManager* manager = PathletManagerOf(m_pView);
    if (!map || !manager)
        return;
    // Asked before createPathlet, so that a refusal leaves no stray path in the workspace.
    if (RefuseReadOnly())
        return;
    PathletEntity* entity = manager->createPathlet(PathletEntity::kPointToPoint, "");
    if (!entity) {
        AfxMessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Set and stored before the object is placed, so ShowPathletOnMap finds a valid map id and
    // does not store the path again.
    entity->setMapId(QVGuid2(map->GetId()));
    entity->setCreator(CGlobalSet::GetCurUser());
    manager->Update(*entity);
    CPoint at;
    m_pView->GetAddPoint(at);
    if (m_menuPoint) {
        // Where the menu was opened, kept inside the part of the map shown.
        CRect client;
        m_pView->GetClientRect(&client);
        // The lower right corner of the window, less 16 pixels each way, in map coordinates. With
        // it at x 900, a menu opened at 880 puts the object at 900 less kPathletWidth, while a
        // point further left than that stays.
        const CPoint visibleRight = m_pView->ClientToMap(CPoint(client.Width() - 16, client.Height() - 16));
        at = CPoint(std::min(m_menuPoint->x(), visibleRight.x - kPathletWidth),
                    std::min(m_menuPoint->y(), visibleRight.y - 60));
    }
    // The menu point serves one command only; the next new path falls back to the view's add
    // point.
    m_menuPoint.reset();
    ShowPathletOnMap(entity->GetGuid(), kPathletSymbol, QRect(at.x, at.y, 80, 80));
}

void CPathCmdTarget::OnActivatePathlet() {
    canvas::CCompPathlet* path = SelectedPathlet();
    PathletEntity* entity = SelectedPathletEntity();
    if (!path || !entity)
        return;
    m_pView->SetActivePathletID(entity->GetGuid());
    m_pView->SetActivePathletType(entity->getType());
    m_pView->CalcCompState();
    MarkPathEnds(*GetNetMap(), entity, m_pView->GetCurrentGlobalDevstock());
}

// Works on the active path because the selection is the device being made an end. The path must
// have been activated, opened or placed before, and must be point to point.
void CPathCmdTarget::OnSetPathEnd(UINT id) {
    MapOpContext context{};
    if (!m_pView || !m_pView->GetMapOpContext(&context) || !context.pDocument)
        return;
    const QVGuid2 active = m_pView->GetActivePathletID();
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    auto* device = edit ? dynamic_cast<canvas::CCompDevice*>(edit->GetCurrentSelect()) : nullptr;
    PathletEntity* entity = FindPathletEntity(m_pView, active);
    if (!active.IsValid() || m_pView->GetActivePathletType() != PathletEntity::kPointToPoint || !device ||
        !entity)
        return;
    const bool source = id == ID_PATH_SET_SOURCE;
    PathEndpoint end, gateway;
    const int type = device->GetType();
    if (IsRouterClass(type)) {
        if (!ChooseDeviceInterface(m_pView, device->GetDevNmgrID(), end.address, end.mask))
            return;
    } else if (IsSegmentClass(type)) {
        const GlobalDevstock* topo = m_pView->GetCurrentGlobalDevstock();
        const TopoDevice dev = topo ? topo->FindDevice(device->GetDevNmgrID()) : TopoDevice();
        if (!dev.isValid() || !SegmentEnd(m_pView, *topo, dev, end, gateway))
            return;
    } else {
        return;
    }
    // The change is made on a copy, so a refused Update leaves the entity in hand as it was.
    PathletEntity changed = *entity;
    SetPathletEnd(changed, source, end, gateway);
    if (!PathletManagerOf(m_pView)->Update(changed)) {
        AfxMessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    canvas::CNetMap* map = GetNetMap();
    RefreshPathletObjects(*map, changed);
    MarkPathEnds(*map, &changed, m_pView->GetCurrentGlobalDevstock());
    // MarkPathEnds looks for the owner of the end address and may find none, for example for the
    // network address of a LAN. The device just chosen gets its mark regardless.
    device->SetState(device->GetState() |
                     (source ? canvas::kStatePathSource : canvas::kStatePathDestination));
    map->SetModified(true);
    m_pView->CalcCompState();
    m_pView->Invalidate(TRUE);
}

void CPathCmdTarget::OnOpenPathlet(UINT) {
    canvas::CCompPathlet* path = SelectedPathlet();
    PathletEntity* entity = SelectedPathletEntity();
    canvas::CNetMap* map = GetNetMap();
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (!path || !entity || !map || !edit)
        return;
    m_pView->SetActivePathletID(entity->GetGuid());
    m_pView->SetActivePathletType(entity->getType());
    // Opening a path on another map moves it to this one, and that is stored even if the path is
    // not drawn afterwards.
    if (!entity->getMapId().IsValid() || entity->getMapId().GetValue() != map->GetId()) {
        entity->setMapId(QVGuid2(map->GetId()));
        PathletManagerOf(m_pView)->Update(*entity);
    }
    if (!entity->HasEnds()) {
        AfxMessageBox(kNoEndsText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (RefuseReadOnly())
        return;
    std::optional<PathEntity> found = CalculatePathletPath(*entity);
    if (!found)
        return;
    // The result takes the id of the map object, so that RedrawPath replaces that object and its
    // links and does not add a second drawing.
    found->SetId(QVGuid2(path->GetId()));
    found->SetName(entity->GetName());
    canvas::CCompPathlet* drawn = RedrawPath(*m_pView, *found);
    if (!drawn)
        return;
    drawn->SetName(entity->GetName());
    // A first drawing of the saved path shows the texts it was saved with.
    const std::vector<canvas::CPathLinkBezier*> links = map->GetPathLinks(drawn->GetId());
    // Texts already on the first branch were carried over by RedrawPath and are the newer ones.
    // The saved texts are used only when both are empty.
    if (!links.empty() && links.front()->GetFirstText().empty() && links.front()->GetSecondText().empty())
        links.front()->SetTexts(entity->GetFirstText(), entity->GetSecondText());
    MarkPathEnds(*map, entity, m_pView->GetCurrentGlobalDevstock());
    m_pView->Invalidate(TRUE);
}

void CPathCmdTarget::OnRunPathTask() {
    canvas::CCompPathlet* path = SelectedPathlet();
    if (!GetMapEditCtrl() || !path)
        return;
    PathTaskRequest request;
    request.taskName = path->GetObjectName() + ".Task";
    PathletEntity* entity = SelectedPathletEntity();
    if (!entity) {
        AfxMessageBox(kPathFailedText, MB_OK);
        return;
    }
    request.targets[0] = {entity->GetGuid().ToString(0)};
    LRESULT result = 0;
    // The request lives on the stack and travels as a bare pointer, so it is valid only during
    // this call. A false result means that nothing handled the message.
    if (!MessageDispatcher::Instance()->DispatchMessage(kMsgPathTaskRequest,
                                                        reinterpret_cast<WPARAM>(&request), 0, &result))
        outside::TellNotAvailable(kAnalysisTasks);
}

// True comes back on every way out, also after a "no" or a failed delete. It says that the command
// was dealt with, not that the path is gone.
bool CPathCmdTarget::DeleteSelectedPathlet(canvas::CCompPathlet& path) {
    if (PathpanelCenter::Instance()->IsGlobalVerifyRunning()) {
        MessageBox(nullptr, kGlobalVerifyText, "Quorvane Ke Mapdesk", MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    if (MessageBox(nullptr, kDeletePathText, "Warning", MB_YESNO | MB_ICONWARNING) != IDYES)
        return true;
    const QVGuid2 guid(path.GetObjectGuid());
    if (m_pView->GetActivePathletID() == guid)
        m_pView->SetActivePathletID(QVGuid2());
    // The workspace is changed first: if it refuses, the drawing stays. A guid the manager does
    // not know is no error, and only the drawing is removed.
    if (PathletManager* manager = PathletManagerOf(m_pView))
        if (manager->Find(guid) && !manager->DeleteImmediately(guid)) {
            AfxMessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
    canvas::CNetMap* map = GetNetMap();
    path.SetObjectGuid(0);
    // The selection is dropped before the component goes, so the editor keeps no pointer to it.
    // After the delete below, path must not be used again.
    if (canvas::CMapEditCtrl* edit = GetMapEditCtrl())
        edit->SelectClear();
    // The workspace's path is gone, so its drawing cannot come back by undo.
    map->DeletePathBezierByGuid(path.GetId(), nullptr);
    map->SetModified(true);
    // The marks belong to the active path, so they go only if none is active now. Deleting some
    // other path leaves them alone.
    if (!m_pView->GetActivePathletID().IsValid())
        MarkPathEnds(*map, nullptr, nullptr);
    m_pView->CalcCompState();
    m_pView->Invalidate(TRUE);
    return true;
}

} // namespace mapcommands
