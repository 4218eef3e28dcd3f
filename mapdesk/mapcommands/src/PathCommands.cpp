// The map's path commands: a path between two selected devices, or between
// two addresses chosen in the traffic path dialog, calculated by the
// workspace's path engine and drawn on the page; deleting a drawn path.
#include "mapcommands/PathCommands.h"

#include "mapcommands/CRoutePropDlg.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathObjects.h"

#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapPathDrawing.h"
#include "devstock/GlobalDevstock.h"
#include "pathpanel/WorkspacePathEngine.h"

#include "mfc/CWinApp.h"

#include <QApplication>
#include <QCursor>

namespace mapcommands {

namespace {

// The wait cursor while the tables compile (the first path of a workspace).
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to the object's lifetime keeps them matched on every way out of the block, an exception
    // included.
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Returns the workspace's engine, or null after telling the engineer. Callers therefore give up
// quietly on null, as a message of their own would be the second one. The shared pointer keeps the
// engine alive while a calculation uses it.
std::shared_ptr<const PathEngine> EngineOrTell() {
    std::shared_ptr<const PathEngine> engine;
    {
        // The inner block ends before the message box below opens, so the engineer never has to
        // answer it under a wait cursor.
        WaitCursor wait;
        engine = CurrentPathEngine();
    }
    if (!engine)
        AfxMessageBox(kNoWorkspaceForPathText, MB_OK | MB_ICONINFORMATION);
    return engine;
}

// Null and deleted components give null, so callers can pass a selection entry unchecked. The
// static cast relies on the rule that a component of base type kBaseDevice is a CCompDevice; a
// class that breaks the rule would be misread here.
const canvas::CCompDevice* AsDevice(const canvas::CCompBase* c) {
    return c && !c->IsDeleted() && c->GetBaseType() == canvas::kBaseDevice
               ? static_cast<const canvas::CCompDevice*>(c)
               : nullptr;
}

} // namespace

// An empty result has always been explained to the engineer already: EngineOrTell speaks when
// there is no engine, and the box below gives the reason the calculation returned. Callers only
// have to skip the drawing.
std::optional<PathEntity> CalculatePathBetween(const std::string& fromDevice, const std::string& toDevice) {
    const std::shared_ptr<const PathEngine> engine = EngineOrTell();
    if (!engine)
        return std::nullopt;
    std::string error;
    std::optional<PathEntity> path =
        PathEntity::DiscoverByEnds(*engine, fromDevice, toDevice, PathOptions::FromSettings(), error);
    if (!path)
        AfxMessageBox((std::string(kPathFailedText) + "\n" + error).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return path;
}

namespace {

// The path between two addresses over the tables engineOf gives (it tells
// the engineer itself when there are none).
std::optional<PathEntity> CalculatePathOver(const std::string& source, const std::string& destination,
                                            std::shared_ptr<const PathEngine> (*engineOf)()) {
    // Both ends are checked before the engine is asked for, so a mistyped address is refused
    // without waiting for the tables to compile.
    const std::optional<IpAddress> src = IpAddress::parse(source);
    const std::optional<IpAddress> dest = IpAddress::parse(destination);
    // The order matters: isNull is reached only when both optionals hold an address. An address
    // that parses but is null is refused like one that does not parse.
    if (!src || !dest || src->isNull() || dest->isNull()) {
        AfxMessageBox((std::string(kPathFailedText) +
                       "\nThe source and the destination must be IP addresses or names of workspace "
                       "devices, such as 10.1.10.21 or HQ-CORE1.")
                          .c_str(),
                      MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    const std::shared_ptr<const PathEngine> engine = engineOf();
    if (!engine)
        return std::nullopt;
    // Nothing is said here about how the calculation went. A caller that needs a path with
    // branches has to look for them itself, as CalculatePathletPath does.
    return PathEntity::Discover(*engine, *src, *dest, PathOptions::FromSettings());
}

// Has the same signature and the same rule as EngineOrTell, null meaning already told, so that
// CalculatePathOver can take either one through its function pointer.
std::shared_ptr<const PathEngine> SimulatedEngineOrTell() {
    std::shared_ptr<const PathEngine> engine = SimulatedPathEngine();
    if (!engine)
        AfxMessageBox(CRoutePropDlg::kNoSimulationText, MB_OK | MB_ICONINFORMATION);
    return engine;
}

} // namespace

std::optional<PathEntity> CalculatePathByAddress(const std::string& source, const std::string& destination) {
    return CalculatePathOver(source, destination, &EngineOrTell);
}

std::optional<PathEntity> CalculateSimulatedPath(const std::string& source, const std::string& destination) {
    return CalculatePathOver(source, destination, &SimulatedEngineOrTell);
}

std::optional<PathEntity> CalculatePathletPath(const PathletEntity& entity) {
    // Direction 2 runs from the destination back to the source.
    const bool back = entity.getPathDirection() == 2;
    std::optional<PathEntity> path =
        CalculatePathByAddress(back ? entity.getDest().address : entity.getSource().address,
                               back ? entity.getSource().address : entity.getDest().address);
    // A path without branches counts as a failure and is reported here. An empty optional skips
    // this test, because its cause was reported further down and would otherwise be told twice.
    if (path && path->GetBranches().empty()) {
        AfxMessageBox(kPathFailedText, MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    return path;
}

// True means that the path is drawn, selected and can be undone. On false the caller has nothing
// to clean up.
bool ShowPathOnView(CTopologyBaseView& view, const PathEntity& path) {
    canvas::CNetMap* map = view.GetNetMap();
    canvas::CMapEditCtrl* edit = view.GetMapEditCtrl();
    if (!map || !edit)
        return false;
    // This has to come before ShowPath, which already changes the map while it fills the bundle.
    if (edit->IsReadOnly()) {
        AfxMessageBox(kReadOnlyText, MB_OK);
        return false;
    }
    auto bundle = std::make_unique<canvas::CXCmdMultiple>();
    canvas::CCompPathlet* object = chartroom::ShowPath(*map, view.GetCurrentGlobalDevstock(), path, *bundle);
    if (!object) {
        // Nothing drawn; whatever the bundle did is taken back.
        bundle->Undo();
        return false;
    }
    // The undo list takes over the bundle, which must not be used after this line. Handing it over
    // only once the drawing has succeeded keeps a failed path from leaving an undo step behind.
    edit->AddMultiCmdToUndoList(std::move(bundle));
    map->SetModified(true);
    // Clearing first leaves the new path as the whole selection, so a following path command works
    // on it and not on the devices it was calculated from.
    edit->SelectClear();
    edit->SetObjectSelect(object, true);
    view.SyncScrollBar();
    view.Invalidate(TRUE);
    return true;
}

// ------------------------------------------------------------ the target

BEGIN_MESSAGE_MAP(CPathCmdTarget, CCmdTarget)
ON_COMMAND(ID_PATH_BETWEEN_DEVICES, &CPathCmdTarget::OnCalculatePath)
ON_UPDATE_COMMAND_UI(ID_PATH_BETWEEN_DEVICES, &CPathCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_PATH_BETWEEN_SELECTED, &CPathCmdTarget::OnPathBetweenSelected)
ON_UPDATE_COMMAND_UI(ID_PATH_BETWEEN_SELECTED, &CPathCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_PATH_DELETE, &CPathCmdTarget::OnDeletePath)
ON_UPDATE_COMMAND_UI(ID_PATH_DELETE, &CPathCmdTarget::OnUpdateDeletePath)
ON_COMMAND(ID_PATH_SITE_MODE, &CPathCmdTarget::OnViewSiteModePath)
ON_COMMAND(ID_PATH_L2, &CPathCmdTarget::OnViewL2Path)
ON_COMMAND(ID_PATH_RUN_PROCEDURE, &CPathCmdTarget::OnRunProcedureOnPath)
ON_COMMAND(ID_PATH_DEFINE, &CPathCmdTarget::OnDefinePath)
ON_COMMAND(ID_PATH_DEFINE_ALT, &CPathCmdTarget::OnDefinePath)
ON_UPDATE_COMMAND_UI(ID_PATH_DEFINE, &CPathCmdTarget::OnUpdateDefinePath)
ON_UPDATE_COMMAND_UI(ID_PATH_DEFINE_ALT, &CPathCmdTarget::OnUpdateDefinePath)
ON_COMMAND(ID_PATH_NEW, &CPathCmdTarget::OnNewPathlet)
ON_UPDATE_COMMAND_UI(ID_PATH_NEW, &CPathCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_PATH_ACTIVATE, &CPathCmdTarget::OnActivatePathlet)
ON_COMMAND_RANGE(ID_PATH_SET_SOURCE, ID_PATH_SET_DEST, &CPathCmdTarget::OnSetPathEnd)
ON_UPDATE_COMMAND_UI(ID_PATH_SET_SOURCE, &CPathCmdTarget::OnUpdateWorkspaceRule)
ON_UPDATE_COMMAND_UI(ID_PATH_SET_DEST, &CPathCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND_RANGE(ID_PATH_OPEN_ON_MAP, ID_PATH_OPEN_ON_MAP, &CPathCmdTarget::OnOpenPathlet)
ON_COMMAND_RANGE(ID_PATH_OPEN, ID_PATH_OPEN, &CPathCmdTarget::OnOpenPathlet)
ON_COMMAND_RANGE(ID_PATH_OPEN_WITH_DEVICES, ID_PATH_OPEN_WITH_DEVICES, &CPathCmdTarget::OnOpenPathlet)
ON_COMMAND_RANGE(ID_PATH_OPEN_FROM_DATASET, ID_PATH_OPEN_FROM_DATASET, &CPathCmdTarget::OnOpenPathlet)
ON_COMMAND_RANGE(ID_PATH_ACT, ID_PATH_ACT, &CPathCmdTarget::OnOpenPathlet)
ON_UPDATE_COMMAND_UI(ID_PATH_OPEN_ON_MAP, &CPathCmdTarget::OnUpdateBaselineRule)
ON_UPDATE_COMMAND_UI(ID_PATH_OPEN, &CPathCmdTarget::OnUpdateBaselineRule)
ON_UPDATE_COMMAND_UI(ID_PATH_OPEN_WITH_DEVICES, &CPathCmdTarget::OnUpdateBaselineRule)
ON_UPDATE_COMMAND_UI(ID_PATH_OPEN_FROM_DATASET, &CPathCmdTarget::OnUpdateBaselineRule)
ON_COMMAND(ID_PATH_RUN_TASK, &CPathCmdTarget::OnRunPathTask)
ON_COMMAND(ID_PATH_SAVE_AS_DROUTE, &CPathCmdTarget::OnSaveAsDRoute)
ON_UPDATE_COMMAND_UI(ID_PATH_SAVE_AS_DROUTE, &CPathCmdTarget::OnUpdateWorkspaceRule)
ON_COMMAND(ID_PATH_EDIT_TEXTS, &CPathCmdTarget::OnEditPathTexts)
ON_COMMAND(ID_PATH_CHANGE, &CPathCmdTarget::OnChangePath)
ON_COMMAND(ID_PATH_LOG, &CPathCmdTarget::OnTogglePathLog)
ON_COMMAND(ID_PATH_CONSUMED, &CPathCmdTarget::OnConsumed)
ON_COMMAND_RANGE(ID_PROPAGATION_FIRST, ID_PROPAGATION_TASK, &CPathCmdTarget::OnPropagation)
ON_COMMAND_RANGE(ID_PROPAGATION_OP8, ID_PROPAGATION_OP8, &CPathCmdTarget::OnPropagation)
ON_UPDATE_COMMAND_UI(ID_PROPAGATION_FIRST, &CPathCmdTarget::OnUpdateBaselineRule)
ON_UPDATE_COMMAND_UI(ID_PROPAGATION_FIRST + 1, &CPathCmdTarget::OnUpdateBaselineRule)
ON_UPDATE_COMMAND_UI(ID_PROPAGATION_OP8, &CPathCmdTarget::OnUpdateBaselineRule)
END_MESSAGE_MAP()

bool CPathCmdTarget::SelectedDevicePair(std::string& first, std::string& second) const {
    // The order of the selection list sets the direction of the path: its front entry becomes the
    // source, its back entry the destination. On false both strings keep what they held.
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    // Front and back may be read only because the count is exactly two; on an empty list they
    // would be undefined.
    if (!edit || edit->GetSelectCount() != 2)
        return false;
    const canvas::CCompDevice* a = AsDevice(edit->GetSelectObjectList().front());
    const canvas::CCompDevice* b = AsDevice(edit->GetSelectObjectList().back());
    if (!a || !b)
        return false;
    first = a->GetDevNmgrID();
    second = b->GetDevNmgrID();
    return true;
}

void CPathCmdTarget::OnCalculatePath() {
    if (!m_pView)
        return;
    std::string first, second;
    if (SelectedDevicePair(first, second)) {
        if (const std::optional<PathEntity> path = CalculatePathBetween(first, second))
            ShowPathOnView(*m_pView, *path);
        // Returns even when no path was found: the engineer has been told why, and the dialog is
        // meant for a selection that does not name both ends.
        return;
    }
    // Otherwise the engineer names the two ends: the selected device, if
    // one is selected, is the source.
    CRoutePropDlg dlg(AfxGetMainWnd());
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    if (const canvas::CCompDevice* device = edit ? AsDevice(edit->GetCurrentSelect()) : nullptr)
        dlg.SetSourceDevice(device->GetDevNmgrID());
    RunTrafficPathDialog(dlg, m_pView);
}

// Unlike OnCalculatePath, this does nothing when the selection is not exactly two devices; no
// dialog opens to ask for the ends.
void CPathCmdTarget::OnPathBetweenSelected() {
    std::string first, second;
    if (!m_pView || !SelectedDevicePair(first, second))
        return;
    if (const std::optional<PathEntity> path = CalculatePathBetween(first, second))
        ShowPathOnView(*m_pView, *path);
}

void CPathCmdTarget::OnUpdateWorkspaceRule(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pView && m_pView->GetCurrentGlobalDevstock() != nullptr);
}

// The update handler and the delete command both go through this test, so the command is enabled
// for just those selections it can act on.
canvas::CCompBase* CPathCmdTarget::SelectedPathPart() const {
    const canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    canvas::CCompBase* c = edit ? edit->GetCurrentSelect() : nullptr;
    return c && !c->IsDeleted() && c->GetBaseType() == canvas::kBasePath ? c : nullptr;
}

void CPathCmdTarget::OnUpdateDeletePath(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SelectedPathPart() != nullptr);
}

void CPathCmdTarget::OnDeletePath() {
    canvas::CCompBase* part = SelectedPathPart();
    // A read-only map is refused before the confirmation, so the engineer is not asked about a
    // deletion that cannot happen.
    if (!part || RefuseReadOnly())
        return;
    // A saved path goes from the map and from the workspace.
    if (canvas::CCompPathlet* saved = SelectedPathlet()) {
        DeleteSelectedPathlet(*saved);
        return;
    }
    if (AfxMessageBox(kDeletePathText, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // The deletion goes by the path's id, not the clicked part's. If a link with id 12 belongs to
    // path 7, pathId is 7; a part that is no link gives its own id.
    const canvas::ObjectId pathId = part->GetType() == canvas::kTypePathLink
                                        ? static_cast<canvas::CPathLinkBezier*>(part)->GetPathId()
                                        : part->GetId();
    // The selection holds plain pointers to components, so it is emptied before the deletion takes
    // them off the map. The id was read above, and part is not touched again.
    if (canvas::CMapEditCtrl* edit = GetMapEditCtrl())
        edit->SelectClear();
    RunUndoable([&](canvas::CXCmdMultiple& bundle) { GetNetMap()->DeletePathBezierByGuid(pathId, &bundle); });
}

} // namespace mapcommands
