// The map target's drawing choices: a shape command makes the edit control
// draw its shape on the next drag; the drawing button draws the shape or
// tool chosen last again, or ends drawing while it is being drawn. The
// choice is the view's, so that every target of the view sees the same one.
// Also the selection commands: all, inverted, the same types.
#include "mapcommands/MapDrawShapes.h"

#include "mapcommands/MapCmdTargets.h"
#include "mapcommands/PathCommands.h"

#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"

#include <algorithm>

namespace mapcommands {

namespace drawshapes {

const std::vector<std::pair<unsigned, int>>& ShapeCommands() {
    static const std::vector<std::pair<unsigned, int>> commands = {
        {ID_SHAPE_RECTANGLE, canvas::kShapeRectangle},
        {ID_SHAPE_ELLIPSE, canvas::kShapeEllipse},
        {ID_SHAPE_LINE, canvas::kShapeLine},
        {ID_SHAPE_TEXT_FRAME, canvas::kDrawTextFrame},
        {ID_SHAPE_NOTE, canvas::kTypeMapNote},
        {ID_SHAPE_RICH_TEXT, canvas::kTypeRichText},
        {ID_SHAPE_ROUND_RECT, canvas::kShapeRoundRect},
        {ID_SHAPE_CLOUD, canvas::kShapeCloud},
    };
    return commands;
}

const std::vector<std::pair<unsigned, int>>& ToolCommands() {
    static const std::vector<std::pair<unsigned, int>> commands = {
        {ID_TOOL_FREEHAND, CTopologyBaseView::kToolFreehand},
        {ID_TOOL_POLYLINE, CTopologyBaseView::kToolPolyline},
        {ID_TOOL_CURVE, CTopologyBaseView::kToolCurve},
    };
    return commands;
}

int CodeOfCommand(unsigned id) {
    if (const int shape = ShapeOfCommand(id))
        return shape;
    const auto& tools = ToolCommands();
    const auto it = std::find_if(tools.begin(), tools.end(), [id](const auto& t) { return t.first == id; });
    return it == tools.end() ? (id == ID_PATH_DEFINE || id == ID_PATH_DEFINE_ALT ? kDefinePathTool : 0)
                             : it->second;
}

int ShapeOfCommand(unsigned id) {
    const auto& commands = ShapeCommands();
    const auto it =
        std::find_if(commands.begin(), commands.end(), [id](const auto& c) { return c.first == id; });
    return it == commands.end() ? 0 : it->second;
}

unsigned IconOfDrawCode(int code) {
    switch (code) {
    case 1:
        return 1437;
    case 3:
    case 4:
    case 71:
        return 1438;
    case 5:
        return 1435;
    case 6:
    case 72:
        return 2652;
    case 8:
        return 4176;
    case 10:
    case 70:
        return 1439;
    case 13:
        return 6341;
    case 65:
        return 1641;
    case 101:
        return 2654;
    case 102:
        return 3471;
    case 103:
        return 3472;
    default:
        return 2653;
    }
}

} // namespace drawshapes

void CMapCmdTarget::ChooseShape(int shape) {
    // A read-only map says so and draws nothing, but the button still
    // shows the shape chosen.
    if (!RefuseReadOnly())
        m_pView->SetDrawToolType(0, true);
    m_pEditCtrl->SetSubType(static_cast<std::uint16_t>(shape));
    m_pEditCtrl->SetActiveSymbol(0, "");
    if (!m_pEditCtrl->IsReadOnly())
        m_pEditCtrl->StartDrawing(static_cast<std::uint16_t>(shape));
}

void CMapCmdTarget::OnDrawShape(UINT id) {
    const int shape = drawshapes::ShapeOfCommand(id);
    if (!m_pView || !m_pEditCtrl || shape == 0)
        return;
    ChooseShape(shape);
    m_pView->SetCurrentDrawShape(shape);
}

// A draw tool of the view; the free hand is also the edit control's shape.
// Drawing with a tool starts with no symbol active.
void CMapCmdTarget::OnDrawTool(UINT id) {
    const int tool = drawshapes::CodeOfCommand(id);
    if (!m_pView || !m_pEditCtrl || tool == 0)
        return;
    if (!RefuseReadOnly())
        m_pView->SetDrawToolType(tool, true);
    if (tool == CTopologyBaseView::kToolFreehand) {
        m_pEditCtrl->SetSubType(canvas::kShapeFreehand);
        if (!m_pEditCtrl->IsReadOnly())
            m_pEditCtrl->StartDrawing(canvas::kShapeFreehand);
    }
    m_pView->SetCurrentDrawShape(tool);
    if (m_pEditCtrl->IsReadOnly())
        m_pEditCtrl->SetActiveSymbol(0, "");
}

// The button repeats the current choice, or ends it while it is drawn.
void CMapCmdTarget::OnDrawShapeButton() {
    if (!m_pView || !m_pEditCtrl)
        return;
    const int code = m_pView->GetCurrentDrawShape();
    if (code <= 100) {
        const bool drawing =
            m_pEditCtrl->GetType() == canvas::kEditPlacing && m_pEditCtrl->GetActiveSymbol() == 0;
        if (drawing && m_pEditCtrl->GetSubType() == code) {
            m_pEditCtrl->SetType(canvas::kEditSelect);
            m_pEditCtrl->SetSubType(0);
            return;
        }
        ChooseShape(code);
        return;
    }
    // A tool: chosen again unless it is the view's tool, then switched off.
    if (RefuseReadOnly())
        return;
    if (m_pView->GetDrawToolType() == code) {
        m_pView->SetDrawToolType(0, false);
    } else if (code == drawshapes::kDefinePathTool) {
        // The define-path command itself, with its hint.
        m_pView->SendMessage(WM_COMMAND, ID_PATH_DEFINE_ALT, 0);
        return;
    } else {
        m_pView->SetDrawToolType(code, true);
    }
    // A device being placed ends; a stroke the tool started goes on.
    if (m_pEditCtrl->GetActiveSymbol() != 0)
        m_pEditCtrl->SetActiveSymbol(0, "");
}

void CMapCmdTarget::OnSelectObjects(UINT id) {
    if (!m_pView || !m_pEditCtrl)
        return;
    if (id == drawshapes::ID_SELECT_ALL)
        m_pEditCtrl->SelectAll();
    else if (id == drawshapes::ID_SELECT_INVERT)
        m_pEditCtrl->SelectReverse();
    else if (id == drawshapes::ID_SELECT_SAME_TYPE)
        m_pEditCtrl->SelectObjectsofSameType();
    else
        return;
    m_pView->Invalidate(TRUE);
    m_pView->UpdateWindow();
}

} // namespace mapcommands
