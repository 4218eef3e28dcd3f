// The define-path draw tool: the devices touched while the mouse is held,
// in order, become a path defined by hand; the mouse's way is drawn as a
// freehand stroke meanwhile.
#include "mapcommands/DefPathDrawTool.h"

#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "canvas/CNetMap.h"
#include "chartroom/CTopologyBaseView.h"
#include "outside/pathpanel/PathpanelCenter.h"
#include "pathpanel/PathEntity.h"

#include "corelib/FrameMessages.h"
#include "mfc/CWinApp.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace mapcommands {

// The hop may be read only when this returns true. A missing map or topology, an empty spot, a
// deleted component, a component that is no device and a device without a name all give false.
bool CDefPathDrawTool::HopAt(const CTopologyBaseView& view, CPoint point, Hop& hop) const {
    if (!view.GetNetMap() || !view.GetCurrentGlobalDevstock())
        return false;
    const canvas::CCompBase* c = view.HitTest(point);
    if (!c || c->IsDeleted() || c->GetBaseType() != canvas::kBaseDevice)
        return false;
    if (c->GetType() == canvas::kTypeSwitchPort) {
        // A port stands for its switch: the switch becomes the hop's device and the port is noted
        // beside it. The casts here rest on the base type and type tested above.
        const auto* port = static_cast<const canvas::CCompSwitchPort*>(c);
        hop = {port->GetSwitchName(), port->GetName()};
    } else {
        hop = {static_cast<const canvas::CCompDevice*>(c)->GetDevNmgrID(), {}};
    }
    return !hop.device.empty();
}

// A device that was highlighted before is not recorded in m_lit, so Unlight leaves that highlight
// alone. The view must have a map; the callers come here after HopAt has made sure of it.
void CDefPathDrawTool::Light(CTopologyBaseView& view, const std::string& device) {
    canvas::CCompDevice* d = view.GetNetMap()->GetMapCompFinder().FindDevice(device);
    if (!d || d->IsHighlighted())
        return;
    d->SetHighlighted(true);
    m_lit.push_back(device);
    view.Invalidate(FALSE);
}

// The devices are looked up again by name, so one that has left the map since is passed over. The
// list is emptied even when the view has no map.
void CDefPathDrawTool::Unlight(CTopologyBaseView& view) {
    if (view.GetNetMap())
        for (const std::string& name : m_lit)
            if (canvas::CCompDevice* d = view.GetNetMap()->GetMapCompFinder().FindDevice(name))
                d->SetHighlighted(false);
    m_lit.clear();
}

// Points are kept in map coordinates, so the stroke stays on the same spot of the map whatever the
// zoom. A repeat of the last point is dropped and causes no repaint.
void CDefPathDrawTool::AddStrokePoint(CTopologyBaseView& view, CPoint point) {
    const CPoint p = view.ClientToMap(point);
    const QPoint at(p.x, p.y);
    if (!m_stroke.empty() && m_stroke.back() == at)
        return;
    m_stroke.push_back(at);
    view.Invalidate(FALSE);
}

void CDefPathDrawTool::DrawStroke(QPainter& painter, double zoom) const {
    if (m_stroke.empty())
        return;
    QPolygonF line;
    // A map point of 100, 40 at zoom 1.5 is drawn at 150, 60. The pen's width is not scaled with
    // it.
    for (const QPoint& p : m_stroke)
        line << QPointF(p) * zoom;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Red sits in the lowest byte, then green, then blue: a value of 0x0000FF would be pure red.
    const QColor colour(kStrokeColour & 0xFF, (kStrokeColour >> 8) & 0xFF, (kStrokeColour >> 16) & 0xFF);
    painter.setPen(QPen(colour, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // A polyline of one point draws nothing, so a press without a move is shown as a dot.
    if (line.size() == 1)
        painter.drawPoint(line.front());
    else
        painter.drawPolyline(line);
    painter.restore();
}

// Each press starts afresh. The hops of the last stroke are still there, as the release does not
// clear them, and lights may remain from a stroke that had no release.
void CDefPathDrawTool::OnLButtonDown(CTopologyBaseView& view, CPoint point) {
    Unlight(view);
    m_hops.clear();
    m_stroke.clear();
    AddStrokePoint(view, point);
    Hop hop;
    if (HopAt(view, point, hop)) {
        m_hops.push_back(hop);
        Light(view, hop.device);
    }
}

void CDefPathDrawTool::OnMouseMove(CTopologyBaseView& view, CPoint point, bool held) {
    if (!held)
        return;
    AddStrokePoint(view, point);
    Hop hop;
    if (!HopAt(view, point, hop))
        return;
    // Staying on a device, or coming back to it with nothing between, adds
    // nothing; on a switch the port touched last is kept.
    if (!m_hops.empty() && m_hops.back().device == hop.device) {
        // Moving from port p1 to p2 of one switch keeps a single hop, now with p2. A way A, B, A
        // still gives three hops, since only the last hop is compared.
        if (!hop.port.empty())
            m_hops.back().port = hop.port;
        return;
    }
    m_hops.push_back(hop);
    Light(view, hop.device);
}

void CDefPathDrawTool::OnLButtonUp(CTopologyBaseView& view, CPoint) {
    // The tool's own lights and stroke go first, so the path is shown on a view without them.
    Unlight(view);
    m_stroke.clear();
    view.Invalidate(TRUE);
    std::vector<std::string> devices;
    for (const Hop& hop : m_hops)
        devices.push_back(hop.device);
    const GlobalDevstock* topo = view.GetCurrentGlobalDevstock();
    // A stroke that touched no device makes no path, but the tool still ends below. On an L3 map
    // the path is built from the device names in order, without their ports; on other maps the
    // path centre is called with the view alone.
    if (!devices.empty() && topo && view.GetNetMap()) {
        if (view.GetNetMap()->GetNetMapType() == canvas::kMapL3) {
            if (const std::optional<PathEntity> path = PathEntity::FromDefinedHops(devices, topo))
                ShowPathOnView(view, *path);
        } else {
            PathpanelCenter::Instance()->ShowL2Path(&view);
        }
    }
    // One press and release is one path: the tool puts itself away, and the next path needs the
    // command again.
    view.SetDrawToolType(0, false);
    ShowStatusText("");
}

void ShowStatusText(const std::string& text) {
    // The frame takes the text and frees it.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(kMsgStatusText, static_cast<WPARAM>(-1),
                          static_cast<LPARAM>(MakeFramePayload<TextPayload>(text)));
}

void CPathCmdTarget::OnDefinePath() {
    if (!m_pView || RefuseReadOnly())
        return;
    m_pView->SetDrawToolType(CDefPathDrawTool::kToolNumber, true);
    // The drawing button takes the tool up as its current choice.
    m_pView->SetCurrentDrawShape(CDefPathDrawTool::kToolNumber);
    if (canvas::CMapEditCtrl* edit = GetMapEditCtrl())
        edit->SetActiveSymbol(0, "");
    ShowStatusText(kDefinePathHint);
    // The flag records that the hint on the status line came from here, so OnUpdateDefinePath
    // knows there is something to clear.
    m_defPathHintShown = true;
}

void CPathCmdTarget::OnUpdateDefinePath(CCmdUI* pCmdUI) {
    // 33572 is a design map's only; 33502 chooses the same tool elsewhere.
    const canvas::CNetMap* map = m_pView ? m_pView->GetNetMap() : nullptr;
    // A non-null map implies a non-null m_pView, which is why the view can be used without a test
    // of its own.
    pCmdUI->Enable(map && m_pView->GetCurrentGlobalDevstock() != nullptr &&
                   (pCmdUI->m_nID != ID_PATH_DEFINE || map->GetNetMapType() == canvas::kMapL3));
    pCmdUI->SetCheck(ActiveDefinePathTool() ? 1 : 0);
    // The tool ended (released, or another tool chosen): its hint goes too.
    if (m_defPathHintShown && !ActiveDefinePathTool()) {
        // The flag falls with the hint, so later updates do not wipe a status text that others
        // have set meanwhile.
        m_defPathHintShown = false;
        ShowStatusText("");
    }
}

// The tool is a member of this target, so the pointer is borrowed, and it is null whenever the
// view uses another tool.
CDefPathDrawTool* CPathCmdTarget::ActiveDefinePathTool() {
    return m_pView && m_pView->GetDrawToolType() == CDefPathDrawTool::kToolNumber ? &m_defPathTool : nullptr;
}

} // namespace mapcommands
