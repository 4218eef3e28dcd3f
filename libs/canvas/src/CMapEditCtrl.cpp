// Selection, placing, dragging, rubber band and deletion on a map page, and
// the undo list that records them.
#include "canvas/CMapEditCtrl.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"
#include "canvas/PathGeometry.h"
#include "canvas/XCommands.h"
#include "corelib/StrFormat.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace canvas {

namespace {
// A press and release closer than this is a click, not a drag.
constexpr int kDragThreshold = 3;
} // namespace

// The selection, the current object and the drag origins are raw pointers into the old map.
// CancelDrag writes the original rectangles back through them, so the old map must still be alive
// here. Setting the same map again keeps the selection.
void CBaseEditControl::SetNetMap(CNetMap* map) {
    if (map != m_map) {
        CancelDrag();
        m_justPlaced = nullptr;
        m_selection.clear();
        m_current = nullptr;
    }
    m_map = map;
}

std::uint16_t CBaseEditControl::GetType() const {
    // A locked page reports read only without touching m_type, so unlocking brings the former mode
    // back.
    return m_map && m_map->IsLock() ? static_cast<std::uint16_t>(kEditReadOnly) : m_type;
}

void CBaseEditControl::SetActiveSymbol(int symbolId, const std::string& name) {
    m_activeSymbol = symbolId;
    m_activeName = name;
    // Zero means no symbol: it ends placing mode but leaves other modes as they are.
    if (symbolId != 0 && !IsReadOnly())
        m_type = kEditPlacing;
    else if (m_type == kEditPlacing)
        m_type = kEditSelect;
}

void CBaseEditControl::StartDrawing(std::uint16_t subType) {
    // OnLButtonDown tests the active symbol before it tries a drawing, so a symbol left set here
    // would be placed instead of the shape.
    m_activeSymbol = 0;
    m_activeName.clear();
    m_subType = subType;
    if (!IsReadOnly())
        m_type = kEditPlacing;
}

std::optional<CBaseEditControl::DrawingShape> CBaseEditControl::GetDrawingShape() const {
    if (m_drag != Drag::Draw)
        return std::nullopt;
    return DrawingShape{m_subType, m_dragStart, m_dragNow, m_stroke};
}

namespace {
// Keeps the points of [first, last] that lie farther than the tolerance
// from the straight line between the points kept around them.
void KeepTurns(const std::vector<QPoint>& points, size_t first, size_t last, std::vector<bool>& keep) {
    // This is the Douglas-Peucker reduction. For (0,0), (50,20), (100,0) the middle point lies 20
    // from the line and stays; at (50,4) it would lie within 6 and go.
    constexpr double kTolerance = 6.0;
    double farthest = 0;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i)
        if (const double d = DistanceToSegment(points[i], points[first], points[last]); d > farthest) {
            farthest = d;
            at = i;
        }
    if (farthest <= kTolerance)
        return;
    // The point found lies strictly between first and last, so both halves are shorter and the
    // recursion ends.
    keep[at] = true;
    KeepTurns(points, first, at, keep);
    KeepTurns(points, at, last, keep);
}
} // namespace

std::vector<QPoint> CBaseEditControl::StraightenedStroke(const std::vector<QPoint>& points) {
    // Without an inner point there is nothing to drop, and the code below needs at least one point
    // for front and back.
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(points.size(), false);
    // KeepTurns judges inner points only, so both ends are marked beforehand.
    keep.front() = keep.back() = true;
    KeepTurns(points, 0, points.size() - 1, keep);
    std::vector<QPoint> turns;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            turns.push_back(points[i]);
    return turns;
}

bool CBaseEditControl::IsTextFrameType(std::uint16_t subType) {
    return subType == kDrawTextFrame || subType == kTypeMapNote || subType == kTypeRichText;
}

// What a drag of the sub type from a to b lays down: a text box over the
// dragged area for the text frames, else the simple shape.
std::unique_ptr<CCompBase> CBaseEditControl::MakeDrawnObject(std::uint16_t subType, QPoint a, QPoint b,
                                                             const std::vector<QPoint>& stroke) {
    // The drag may run up or to the left, so the corners are put in order first.
    const QRect area = QRect(a, b).normalized();
    if (CCompSimple::IsStrokeType(subType)) {
        auto shape = std::make_unique<CCompSimple>(subType);
        // Only the polyline is reduced to its turns; other stroke types keep each recorded point.
        shape->SetStroke(subType == kShapePolyline ? StraightenedStroke(stroke) : stroke);
        return shape;
    }
    // Rich text must be tested before the text frames, because IsTextFrameType accepts it too and
    // would make it a CCompText.
    if (subType == kTypeRichText) {
        auto box = std::make_unique<CCompRichText>();
        box->SetRect(area);
        return box;
    }
    if (IsTextFrameType(subType)) {
        // A kDrawTextFrame drag ends up as an ordinary kTypeText object; only the map note keeps
        // its own type.
        auto text = std::make_unique<CCompText>(subType == kTypeMapNote ? kTypeMapNote : kTypeText);
        text->SetText(subType == kTypeMapNote ? "Note" : "Text");
        text->SetRect(area);
        return text;
    }
    auto shape = std::make_unique<CCompSimple>(subType);
    // The raw ends are passed, not the normalized area, because SetLine takes the diagonal's
    // direction from them.
    shape->SetLine(a, b);
    return shape;
}

// A press in drawing mode: a text goes down where it is, a shape starts.
bool CBaseEditControl::PlaceDrawing(QPoint pt) {
    if (m_subType == kTypeText) {
        auto text = std::make_unique<CCompText>();
        text->SetText("Text");
        text->SetRect(QRect(pt.x(), pt.y(), 120, 24));
        auto bundle = std::make_unique<CXCmdMultiple>();
        CCompBase* added = AddComponentAsStep(*m_map, std::move(text), *bundle);
        CommitBundle(std::move(bundle));
        // One text per press of the text command; typing goes to its editor.
        m_type = kEditSelect;
        m_subType = 0;
        SelectClear();
        SetObjectSelect(added);
        m_justPlaced = added;
        return true;
    }
    // Returning false lets OnLButtonDown go on and treat the press as a selection.
    if (!CCompSimple::IsShapeType(m_subType) && !IsTextFrameType(m_subType))
        return false;
    m_drag = Drag::Draw;
    m_dragStart = m_dragNow = pt;
    // OnMouseMove compares each new point with m_stroke.back(), so the stroke must hold the press
    // point from the start.
    m_stroke.assign(1, pt);
    return true;
}

void CBaseEditControl::FinishDrawing(QPoint pt) {
    // The distance is the sum of both axes: a move of (1,1) gives 2 and draws nothing, (2,1) gives
    // 3 and draws. The mode stays kEditPlacing afterwards, so the next drag draws another shape.
    const QPoint delta = pt - m_dragStart;
    // A click without a drag draws nothing.
    if (std::abs(delta.x()) + std::abs(delta.y()) < kDragThreshold)
        return;
    auto bundle = std::make_unique<CXCmdMultiple>();
    CCompBase* added =
        AddComponentAsStep(*m_map, MakeDrawnObject(m_subType, m_dragStart, pt, m_stroke), *bundle);
    CommitBundle(std::move(bundle));
    SelectClear();
    SetObjectSelect(added);
}

bool CBaseEditControl::IsSelected(const CCompBase* obj) const {
    return std::find(m_selection.begin(), m_selection.end(), obj) != m_selection.end();
}

void CBaseEditControl::SelectAll() {
    m_selection.clear();
    if (!m_map)
        return;
    // Map notes are left out here, in SelectReverse and in the rubber band; they are selected by a
    // click or through SelectObjectsofSameType.
    for (const auto& c : m_map->GetComponentList())
        if (!c->IsDeleted() && c->GetType() != kTypeMapNote)
            m_selection.push_back(c.get());
    m_current = m_selection.empty() ? nullptr : m_selection.back();
}

void CBaseEditControl::SelectObjectsofSameType() {
    if (!m_map || m_selection.empty())
        return;
    // The types are gathered first because the selection grows in the loop below. The current
    // object stays as it was.
    std::set<std::uint16_t> types;
    for (const CCompBase* c : m_selection)
        types.insert(c->GetType());
    for (const auto& c : m_map->GetComponentList())
        if (!c->IsDeleted() && types.count(c->GetType()) && !IsSelected(c.get()))
            m_selection.push_back(c.get());
}

void CBaseEditControl::SelectReverse() {
    if (!m_map)
        return;
    // The new selection is built aside because IsSelected still has to read the old one.
    std::list<CCompBase*> next;
    for (const auto& c : m_map->GetComponentList())
        if (!c->IsDeleted() && c->GetType() != kTypeMapNote && !IsSelected(c.get()))
            next.push_back(c.get());
    m_selection = std::move(next);
    m_current = m_selection.empty() ? nullptr : m_selection.back();
}

void CBaseEditControl::SelectClear() {
    m_selection.clear();
    m_current = nullptr;
}

void CBaseEditControl::SetObjectSelect(CCompBase* obj, bool select) {
    if (!obj)
        return;
    // An object enters the list at most once, and repeating a call changes nothing. When the
    // current object is dropped, the one selected last takes its place.
    const bool has = IsSelected(obj);
    if (select && !has) {
        m_selection.push_back(obj);
        m_current = obj;
    } else if (!select && has) {
        m_selection.remove(obj);
        if (m_current == obj)
            m_current = m_selection.empty() ? nullptr : m_selection.back();
    }
}

// Collects the selection and what depends on it, then runs one delete command for each object.
// With a null bundle the commands run but are not recorded for undo.
void CBaseEditControl::DelSelect(CXCmdMultiple* bundle) {
    if (!m_map || m_selection.empty())
        return;
    std::vector<CCompBase*> doomed(m_selection.begin(), m_selection.end());
    // Guards against a second delete command for an object reached twice, such as a link that is
    // selected and also hangs on a selected device.
    std::set<CCompBase*> seen(doomed.begin(), doomed.end());
    // The ports of a deleted switch go with it.
    std::set<std::string> switches;
    for (CCompBase* c : doomed)
        if (c->GetType() == kTypeSwitch)
            switches.insert(StlHelper::toUpper(c->GetName()));
    if (!switches.empty())
        for (const auto& c : m_map->GetComponentList())
            if (auto* port = dynamic_cast<CCompSwitchPort*>(c.get());
                port && !port->IsDeleted() && switches.count(StlHelper::toUpper(port->GetSwitchName())) &&
                seen.insert(port).second)
                doomed.push_back(port);
    // The links of a deleted device go with it, or they would hang in the air.
    for (CCompBase* c : std::vector<CCompBase*>(doomed)) {
        if (c->GetBaseType() != kBaseDevice)
            continue;
        // The surrounding loop walks a copy of doomed, since appending the links to the vector
        // being iterated would invalidate its iterators.
        for (CCompLink* l : m_map->GetLinksOf(c->GetName()))
            if (seen.insert(l).second)
                doomed.push_back(l);
    }
    // So do the labels of deleted devices and links, in the same undo step;
    // owner names are compared without case, as the finder compares names.
    std::set<std::string> owners;
    // This runs after the links were added, so labels of links that go with their device are found
    // too. Empty names are left out, as a label without an owner has an empty owner name.
    for (CCompBase* c : doomed)
        if ((c->GetBaseType() == kBaseDevice || c->GetType() == kTypeLink) && !c->GetName().empty())
            owners.insert(StlHelper::toUpper(c->GetName()));
    for (const auto& c : m_map->GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != kTypeLabel || seen.count(c.get()))
            continue;
        const std::string& owner = static_cast<const CCompLabel&>(*c).GetOwnerName();
        if (!owner.empty() && owners.count(StlHelper::toUpper(owner)) && seen.insert(c.get()).second)
            doomed.push_back(c.get());
    }
    for (CCompBase* c : doomed) {
        auto cmd = std::make_unique<CXCmdDel>();
        cmd->Init(m_map, c);
        cmd->Do();
        if (bundle)
            bundle->AddCommand(std::move(cmd));
    }
    // The selection must not keep pointing at objects that were just deleted.
    SelectClear();
}

// Tries the modes in a fixed order: placing a symbol, then drawing, then selecting. A hit object
// starts a move and empty ground starts a rubber band; OnMouseMove and OnLButtonUp carry on from
// m_drag.
bool CBaseEditControl::OnLButtonDown(QPoint pt, bool ctrl) {
    if (!m_map)
        return false;
    if (GetType() == kEditPlacing && m_activeSymbol != 0) {
        auto dev = std::make_unique<CCompDevice>(static_cast<std::uint16_t>(m_activeSymbol));
        std::string name = m_activeName;
        // Device names are kept unique on the page, without regard to case. If R is taken, R1, R2
        // and so on are tried; an empty name starts at Device1.
        if (name.empty() || m_map->GetMapCompFinder().FindDevice(name)) {
            // A free name: the given one (or "Device") with the first free number.
            const std::string stem = name.empty() ? "Device" : name;
            for (int i = 1;; ++i) {
                name = stem + std::to_string(i);
                if (!m_map->GetMapCompFinder().FindDevice(name))
                    break;
            }
        }
        dev->SetName(name);
        const int half = MapRenderer::kSymbolSize / 2;
        // The rectangle is set off by half a symbol so that the symbol is centred on the press
        // point.
        dev->SetRect(QRect(pt.x() - half, pt.y() - half, MapRenderer::kSymbolSize, MapRenderer::kSymbolSize));
        auto bundle = std::make_unique<CXCmdMultiple>();
        CCompBase* added = AddComponentAsStep(*m_map, std::move(dev), *bundle);
        CommitBundle(std::move(bundle));
        // One press places one device; this puts the control back in selection mode.
        SetActiveSymbol(0, "");
        SelectClear();
        SetObjectSelect(added);
        return true;
    }
    if (GetType() == kEditPlacing && PlaceDrawing(pt))
        return true;
    CCompBase* hit = m_map->HitTest(pt, m_hitTolerance);
    m_dragStart = m_dragNow = pt;
    if (hit) {
        if (ctrl)
            SetObjectSelect(hit, !IsSelected(hit));
        else if (!IsSelected(hit)) {
            SelectClear();
            SetObjectSelect(hit);
        } else {
            // Pressing an object that is already selected keeps the whole selection, so that the
            // group can be dragged together.
            m_current = hit;
        }
        // A ctrl press may just have deselected the object, so the selection is asked again. On a
        // read-only page objects can be selected but no move starts.
        if (!IsReadOnly() && IsSelected(hit)) {
            m_drag = Drag::Move;
            m_dragOrigin.clear();
            // The rectangles at the press serve as the base for each mouse move, for cancelling
            // and for the undo step.
            for (CCompBase* c : m_selection)
                if (c->GetType() != kTypeLink) // links follow their devices
                    m_dragOrigin[c] = c->GetRect();
            // Labels attached to a moved device travel with it.
            for (const auto& c : m_map->GetComponentList()) {
                if (c->IsDeleted() || c->GetType() != kTypeLabel)
                    continue;
                const auto& owner = static_cast<const CCompLabel&>(*c).GetOwnerName();
                const CCompDevice* dev =
                    owner.empty() ? nullptr : m_map->GetMapCompFinder().FindDevice(owner);
                // Only labels of devices in the drag are added. A label that was selected itself
                // is already in the map, and emplace leaves that entry alone.
                if (dev && m_dragOrigin.count(const_cast<CCompDevice*>(dev)))
                    m_dragOrigin.emplace(c.get(), c->GetRect());
            }
        }
    } else {
        if (!ctrl)
            SelectClear();
        // The band is allowed on read-only pages too, as it only changes the selection.
        m_drag = Drag::Band;
    }
    return true;
}

bool CBaseEditControl::OnMouseMove(QPoint pt) {
    if (m_drag == Drag::None)
        return false;
    m_dragNow = pt;
    if (m_drag == Drag::Draw && CCompSimple::IsStrokeType(m_subType) && m_stroke.back() != pt)
        m_stroke.push_back(pt);
    if (m_drag == Drag::Move) {
        // The offset is counted from the press and applied to the original rectangles, so repeated
        // moves do not add up. No command is recorded until the button is released.
        const QPoint delta = pt - m_dragStart;
        for (auto& [c, origin] : m_dragOrigin)
            c->SetRect(origin.translated(delta));
    }
    return true;
}

bool CBaseEditControl::OnLButtonUp(QPoint pt) {
    if (m_drag == Drag::None)
        return false;
    // Takes in the release point. It must run before m_drag is reset, because OnMouseMove ignores
    // calls without a drag.
    OnMouseMove(pt);
    const Drag drag = m_drag;
    m_drag = Drag::None;
    const QPoint delta = pt - m_dragStart;
    const bool moved = std::abs(delta.x()) + std::abs(delta.y()) >= kDragThreshold;
    if (drag == Drag::Draw) {
        FinishDrawing(pt);
    } else if (drag == Drag::Move) {
        // A press that moved less than the threshold may have shifted the objects by a pixel or
        // two, so they are put back and no undo step is made.
        if (!moved) {
            for (auto& [c, origin] : m_dragOrigin)
                c->SetRect(origin);
        } else {
            auto bundle = std::make_unique<CXCmdMultiple>();
            for (auto& [c, origin] : m_dragOrigin) {
                auto cmd = std::make_unique<CXCmdChangedSize>();
                // The objects already stand at their new place, so the command has to be given the
                // original rectangle.
                cmd->Init(m_map, c, origin);
                cmd->SetNewRect(c->GetRect());
                cmd->Do();
                bundle->AddCommand(std::move(cmd));
            }
            // A drag of links alone moves nothing: no step, no modified mark.
            CommitBundle(std::move(bundle));
        }
        m_dragOrigin.clear();
    } else if (drag == Drag::Band && moved && m_map) {
        const QRect band = QRect(m_dragStart, pt).normalized();
        for (const auto& c : m_map->GetComponentList()) {
            if (c->IsDeleted() || c->GetType() == kTypeMapNote)
                continue;
            bool inside;
            if (c->GetType() == kTypeLink) {
                QPoint a, b;
                // A link has no useful rectangle of its own here; both ends of its drawn line must
                // lie in the band.
                inside = m_map->GetLinkLine(static_cast<const CCompLink&>(*c), a, b) && band.contains(a) &&
                         band.contains(b);
            } else {
                inside = band.contains(c->GetRect());
            }
            // The band only adds. With ctrl held at the press the former selection is still there;
            // otherwise the press has cleared it.
            if (inside)
                SetObjectSelect(c.get());
        }
    }
    return true;
}

void CBaseEditControl::CancelDrag() {
    // Only a move has changed objects. A band or a drawing exists just as coordinates, so dropping
    // the state is enough.
    if (m_drag == Drag::Move)
        for (auto& [c, origin] : m_dragOrigin)
            c->SetRect(origin);
    m_dragOrigin.clear();
    m_drag = Drag::None;
}

// The drag survives only when the container itself takes the capture. After a normal release
// m_drag is already None, so a late call changes nothing.
void CBaseEditControl::OnCaptureChanged(void* newCapture) {
    // Losing the mouse mid-drag puts the objects back where they were.
    if (!newCapture || newCapture != m_container)
        CancelDrag();
}

std::optional<QRect> CBaseEditControl::GetRubberBand() const {
    if (m_drag != Drag::Band)
        return std::nullopt;
    return QRect(m_dragStart, m_dragNow).normalized();
}

// ---------------------------------------------------------------- map edit control

void CMapEditCtrl::AddMultiCmdToUndoList(CXCmdMultiple* bundle) {
    // Takes ownership of the raw pointer; the caller must not delete it or use it afterwards.
    AddMultiCmdToUndoList(std::unique_ptr<CXCmdMultiple>(bundle));
}

void CMapEditCtrl::AddMultiCmdToUndoList(std::unique_ptr<CXCmdMultiple> bundle) {
    // An empty bundle is discarded before the page is marked, so an action without effect leaves
    // neither an undo step nor a modified page.
    if (!bundle || bundle->IsEmpty())
        return;
    if (GetNetMap())
        GetNetMap()->SetModified(true);
    m_undo.Add(std::move(bundle));
}

// The placing, drawing and moving code of the base control hands its finished steps over here.
void CMapEditCtrl::CommitBundle(std::unique_ptr<CXCmdMultiple> bundle) {
    AddMultiCmdToUndoList(std::move(bundle));
}

bool CMapEditCtrl::Undo() {
    // The order of the tests matters: the undo list must not step back unless the control is idle
    // and the page is writable.
    if (IsBusy() || IsReadOnly() || !m_undo.Undo())
        return false;
    AfterUndoStep();
    return true;
}

bool CMapEditCtrl::Redo() {
    if (IsBusy() || IsReadOnly() || !m_undo.Redo())
        return false;
    AfterUndoStep();
    return true;
}

void CMapEditCtrl::AfterUndoStep() {
    // What the step removed may have been selected; keep only live objects.
    std::list<CCompBase*> keep;
    // The deleted flag is read through the selected pointers, so an undo step may mark components
    // but must not destroy them.
    for (CCompBase* c : GetSelectObjectList())
        if (!c->IsDeleted())
            keep.push_back(c);
    SelectClear();
    for (CCompBase* c : keep)
        SetObjectSelect(c);
    // Undoing counts as a change too, even when it leads back to the saved state.
    if (GetNetMap())
        GetNetMap()->SetModified(true);
}

bool CMapEditCtrl::DeleteSelection() {
    if (IsReadOnly() || GetSelectCount() == 0)
        return false;
    auto bundle = std::make_unique<CXCmdMultiple>();
    // The bundle is only lent to DelSelect, which fills it; ownership passes to the undo list in
    // the next call.
    DelSelect(bundle.get());
    AddMultiCmdToUndoList(std::move(bundle));
    return true;
}

} // namespace canvas
