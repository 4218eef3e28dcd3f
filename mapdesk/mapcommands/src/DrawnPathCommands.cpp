// The commands on a drawn path: saving it as a D-route, its two texts, a
// fresh calculation drawn in the kept colours, and its hop-by-hop log; and
// the route-propagation commands, whose module this platform lacks.
#include "mapcommands/CPathLogWnd.h"
#include "mapcommands/CPathTextsDlg.h"
#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"
#include "mapcommands/PathObjects.h"
#include "mapcommands/TaskLaunchRequest.h"

#include "benchbase/PathletManager.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "canvas/XCommands.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/MapPathDrawing.h"
#include "corelib/CGlobalSet.h"
#include "corelib/MessageDispatcher.h"
#include "corelib/QVLastError.h"
#include "outside/NotAvailable.h"
#include "outside/propagation/GuiPropagationCenter.h"

#include "mfc/CWinApp.h"

#include <map>

namespace mapcommands {

namespace {

// Null, a deleted component and a component of another type all give null; the type test has to
// come before the static_cast, which checks nothing at run time.
canvas::CPathLinkBezier* AsDrawnPath(canvas::CCompBase* c) {
    return c && !c->IsDeleted() && c->GetType() == canvas::kTypePathLink
               ? static_cast<canvas::CPathLinkBezier*>(c)
               : nullptr;
}

// The one selected drawn path, or the primary branch of the one selected
// path object, when it still carries its hops.
canvas::CPathLinkBezier* SelectedDrawnPath(const canvas::CNetMap* map, canvas::CMapEditCtrl* edit) {
    // The count is tested before front() is called below, since front() on an empty list is
    // undefined. Two or more selected objects also give null.
    if (!map || !edit || edit->GetSelectCount() != 1)
        return nullptr;
    canvas::CCompBase* selected = edit->GetSelectObjectList().front();
    canvas::CPathLinkBezier* path = AsDrawnPath(selected);
    // A path object has no hops of its own to offer, so its branches are looked up by its id and
    // the first one stands for the path. An object without branches gives null.
    if (!path && selected && !selected->IsDeleted() && selected->GetType() == canvas::kTypePathlet) {
        const std::vector<canvas::CPathLinkBezier*> links = map->GetPathLinks(selected->GetId());
        path = links.empty() ? nullptr : links.front();
    }
    // A branch without hops is treated like no selection, so callers need just one null test and
    // may rely on hops being there.
    return path && !path->GetHops().empty() ? path : nullptr;
}

// The path object's name wins over the branch's. A leading "Path: " (6 characters) is cut off:
// "Path: A to B" becomes "A to B", while "My Path: A" stays whole because rfind from position 0
// matches at the start or not at all.
std::string PathNameOf(const canvas::CCompPathlet* object, const canvas::CPathLinkBezier& branch) {
    std::string name = object ? object->GetName() : branch.GetName();
    if (name.rfind("Path: ", 0) == 0)
        name.erase(0, 6);
    return name;
}

// The operation numbers do not follow the order of the ids: offsets 0, 1, 2 and 3 from the first
// id give 6, 7, 3 and 9, so the offset cannot be used in their place. An id without a case gives
// 0.
int PropagationOperation(UINT id) {
    switch (id) {
    case ID_PROPAGATION_FIRST:
        return 6;
    case ID_PROPAGATION_FIRST + 1:
        return 7;
    case ID_PROPAGATION_FIRST + 2:
        return 3;
    case ID_PROPAGATION_FIRST + 3:
        return 9;
    case ID_PROPAGATION_OP8:
        return 8;
    default:
        return 0;
    }
}

} // namespace

// Works in a fixed order: stop if the path is saved already, create the entity from the two ends,
// add the texts, tie the drawn object to the entity, then drop the entity on the map.
void CPathCmdTarget::OnSaveAsDRoute() {
    canvas::CNetMap* map = GetNetMap();
    canvas::CPathLinkBezier* branch = SelectedDrawnPath(GetNetMap(), GetMapEditCtrl());
    PathletManager* manager = PathletManagerOf(m_pView);
    if (!map || !branch || !manager)
        return;
    canvas::CCompPathlet* object = map->GetPathlet(branch->GetPathId());
    // The object's guid links a drawing to its saved path. When an entity has that guid the
    // command just reports its name, so saving twice makes no second entity.
    if (const PathletEntity* saved =
            object ? FindPathletEntity(m_pView, QVGuid2(object->GetObjectGuid())) : nullptr) {
        ShowStatusText(SavedAsDRouteText(saved->GetName()));
        return;
    }
    // The entity is created from both addresses, so one empty end is enough to refuse.
    if (branch->GetSource().empty() || branch->GetDestination().empty()) {
        AfxMessageBox("A path defined by hand has no addresses to save as a D-route.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    PathletEntity* entity =
        manager->createFromEnds(PathNameOf(object, *branch), branch->GetSource(), branch->GetDestination(),
                                QVGuid2(map->GetId()), CGlobalSet::GetCurUser());
    if (!entity) {
        AfxMessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // createFromEnds takes no texts, so they follow as a second step: set on a copy, which is then
    // handed to the manager.
    PathletEntity texts = *entity;
    texts.SetTexts(branch->GetFirstText(), branch->GetSecondText());
    manager->Update(texts);
    // The drawn path's object becomes the saved path's object on this map;
    // dropping the saved path then finds it here and makes it active.
    if (object) {
        // From here on the guid leads to the new entity: a repeated save stops at the check above,
        // and OnEditPathTexts can update the saved texts too.
        object->SetObjectGuid(entity->GetGuid().GetValue());
        object->SetObjectName(entity->GetName());
        map->SetModified(true);
    }
    CPoint at;
    m_pView->GetAddPoint(at);
    DropPathletItem(entity->GetGuid(), kPathletDropKind, kPathletDropMarker, at.x, at.y);
    m_pView->Invalidate(TRUE);
    // The name is the one the path was drawn with; the status line says it.
    ShowStatusText(SavedAsDRouteText(entity->GetName()));
}

void CPathCmdTarget::OnEditPathTexts() {
    canvas::CNetMap* map = GetNetMap();
    canvas::CPathLinkBezier* branch = SelectedDrawnPath(GetNetMap(), GetMapEditCtrl());
    if (!map)
        return;
    // Without a map the command ends silently; with a map but no usable path the user is told.
    if (!branch) {
        AfxMessageBox(kPathFailedText, MB_OK);
        return;
    }
    // Asked before the dialog opens, so nobody types texts that would then be refused.
    if (RefuseReadOnly())
        return;
    CPathTextsDlg dlg(branch->GetFirstText(), branch->GetSecondText(), m_pView);
    if (dlg.DoModal() != IDOK)
        return;
    branch->SetTexts(dlg.GetFirst(), dlg.GetSecond());
    map->SetModified(true);
    // A saved path keeps the texts of its result too.
    if (const canvas::CCompPathlet* object = map->GetPathlet(branch->GetPathId()))
        if (PathletEntity* entity = FindPathletEntity(m_pView, QVGuid2(object->GetObjectGuid()))) {
            PathletEntity changed = *entity;
            changed.SetTexts(dlg.GetFirst(), dlg.GetSecond());
            PathletManagerOf(m_pView)->Update(changed);
        }
    m_pView->Invalidate(TRUE);
}

// Calculates the path again between the branch's own ends and draws the result under the old id,
// so it takes the place of the drawn path.
void CPathCmdTarget::OnChangePath() {
    canvas::CNetMap* map = GetNetMap();
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    canvas::CPathLinkBezier* branch = SelectedDrawnPath(map, edit);
    if (!map)
        return;
    if (!branch || branch->GetPathType() == canvas::CPathLinkBezier::kManualPath ||
        branch->GetSource().empty()) {
        AfxMessageBox(kPathFailedText, MB_OK);
        return;
    }
    if (RefuseReadOnly())
        return;
    std::optional<PathEntity> path = CalculatePathByAddress(branch->GetSource(), branch->GetDestination());
    // A missing result ends silently here; a result without branches gets the message. In both
    // cases the drawn path is left as it was.
    if (!path || path->GetBranches().empty()) {
        if (path)
            AfxMessageBox(kPathFailedText, MB_OK);
        return;
    }
    // The id is copied before the redraw and the branches are looked up again by it afterwards;
    // the old branch pointer is not used once RedrawPath has run.
    const canvas::ObjectId id = branch->GetPathId();
    const canvas::CCompPathlet* before = map->GetPathlet(id);
    path->SetId(QVGuid2(id));
    // With a path object its name is kept, less the "Path: " prefix; without one the calculated
    // name stays.
    path->SetName(before ? PathNameOf(before, *branch) : path->GetName());
    canvas::CCompPathlet* drawn = RedrawPath(*m_pView, *path);
    if (!drawn)
        return;
    // The branch stays selected for its log.
    const std::vector<canvas::CPathLinkBezier*> links = map->GetPathLinks(id);
    if (!links.empty()) {
        // The selection is cleared first because SelectedDrawnPath, which StartBezierTracer calls
        // next, accepts exactly one selected object.
        edit->SelectClear();
        edit->SetObjectSelect(links.front(), true);
    }
    StartBezierTracer();
}

// Flips the global setting, then lets StartBezierTracer bring the log window into line with it.
void CPathCmdTarget::OnTogglePathLog() {
    CGlobalSet::SetPathLog(!CGlobalSet::GetPathLog());
    StartBezierTracer();
}

// Shows the log when the setting is on and a path with hops is selected, and hides an existing
// window otherwise. It reads the current selection, so call it after changing that or the setting.
// The window is created on first need and then reused.
void CPathCmdTarget::StartBezierTracer() {
    if (!m_pView)
        return;
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    const canvas::CPathLinkBezier* branch = SelectedDrawnPath(GetNetMap(), edit);
    if (CGlobalSet::GetPathLog() && branch) {
        if (!m_pathLog)
            m_pathLog = std::make_shared<CPathLogWnd>(m_pView->GetWidget());
        m_pathLog->Show(*branch);
    } else if (m_pathLog) {
        m_pathLog->Hide();
    }
    // Focus returns to the map view whether the log was shown or hidden.
    m_pView->SetFocus();
}

void CPathCmdTarget::OnPropagation(UINT id) {
    canvas::CMapEditCtrl* edit = GetMapEditCtrl();
    MapOpContext context{};
    if (!m_pView || !edit || !m_pView->GetMapOpContext(&context))
        return;
    const canvas::CCompBase* selected = edit->GetCurrentSelect();
    if (!selected || selected->IsDeleted() || selected->GetBaseType() != canvas::kBasePropagation)
        return;
    // The name identifies the object to both the task and the operation below, so an empty one is
    // refused for either.
    if (selected->GetName().empty()) {
        AfxMessageBox(kPropagationFailedText, MB_OK);
        return;
    }
    // The task id is handled before the general call because PropagationOperation has no case for
    // it and would give 0. An object named "X" asks for the task "X.Task".
    if (id == ID_PROPAGATION_TASK) {
        TaskLaunchRequest request;
        request.taskName = selected->GetName() + ".Task";
        m_pView->GetMapDeviceNames(request.params[2]);
        request.params[1] = {QVGuid2(selected->GetId()).ToString(0)};
        LRESULT result = 0;
        // The handler gets a pointer to the local request, which is valid only until this function
        // returns. When the dispatch reports false, the user is told that analysis tasks are not
        // available.
        if (!MessageDispatcher::Instance()->DispatchMessage(kMsgTaskLaunchRequest,
                                                            reinterpret_cast<WPARAM>(&request), 0, &result))
            outside::TellNotAvailable(kAnalysisTasks);
        return;
    }
    GuiPropagationCenter::Instance()->RunPropagationOperation(PropagationOperation(id), selected->GetName());
}

} // namespace mapcommands
