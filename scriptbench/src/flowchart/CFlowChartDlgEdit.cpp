// The group editor's editing commands: delete, cut, copy and paste, undo and
// redo, each keeping the chart document and the group's nodes in step with
// the drawing.
#include "scriptbench/CFlowChartDlg.h"

#include "scriptbench/FlowChart.h"

#include "activex/FlowChartControl.h"
#include "taskcore/QVPESComponent.h"

#include <algorithm>

namespace scriptbench {

using activex::FlowBox;

void CFlowChartDlg::DeleteSelection() {
    const std::vector<int> boxes = m_control->SelectedBoxesInOrder();
    for (int key : boxes)
        if (Tag(key).kind == kNodeStart) {
            Message("Start Node can not be deleted!");
            return;
        }
    const std::set<int> arrows = m_control->SelectedArrows();
    if (boxes.empty() && arrows.empty())
        return;
    m_control->Checkpoint();
    activex::FlowDrawing& drawing = m_control->Drawing();
    for (int key : boxes) {
        const int id = drawing.Box(key)->nodeId;
        drawing.DeleteBox(key);
        RemoveNode(id);
    }
    for (int key : arrows)
        drawing.DeleteArrow(key);
    for (const FlowBox& box : drawing.Boxes())
        if (FlowNodeTag::Read(box.tag).kind == kNodeJudge)
            LabelBranches(box.key);
    m_control->ClearSelection();
    m_control->Refresh();
    MarkModified(true);
}

void CFlowChartDlg::RemoveNode(int id) {
    FlowChart* chart = Chart();
    if (!chart)
        return;
    chart->UnregisterNode(id);
    if (!chart->group)
        return;
    if (const QVPESComponentNode* node = chart->group->GetNodeByd(id))
        m_removedNodes[id] = *node;
    chart->group->DelNode(id);
}

void CFlowChartDlg::RestoreNode(int id) {
    FlowChart* chart = Chart();
    if (!chart)
        return;
    if (auto it = m_removedNodes.find(id); it != m_removedNodes.end() && chart->group) {
        chart->group->UpsertNode(it->second);
        m_removedNodes.erase(it);
    }
    chart->RegisterNode(id);
}

void CFlowChartDlg::CutCopy(bool cut) {
    const std::vector<int> boxes = m_control->SelectedBoxesInOrder();
    for (int key : boxes)
        if (Tag(key).kind == kNodeStart)
            return;
    FlowChart* chart = Chart();
    if (boxes.empty() || !chart)
        return;
    // The tags carry what the chart keeps apart from the drawing.
    for (int key : boxes) {
        const int id = m_control->Drawing().Box(key)->nodeId;
        FlowNodeTag tag = Tag(key);
        tag.targetId = chart->GetJumpTarget(id).ToInt64();
        tag.clipMark = cut ? 1 : 2;
        tag.attachment.clear();
        SetTag(key, tag);
        if (cut)
            RemoveNode(id);
    }
    if (cut) {
        m_control->Cut();
        MarkModified(true);
        return;
    }
    m_control->Copy();
    for (int key : boxes) {
        FlowNodeTag tag = Tag(key);
        tag.clipMark = 0;
        tag.targetId = -1;
        SetTag(key, tag);
    }
}

void CFlowChartDlg::Paste() {
    FlowChart* chart = Chart();
    if (!chart)
        return;
    const std::vector<int> added = m_control->Paste();
    if (added.empty())
        return;
    for (int key : added) {
        FlowBox* box = m_control->Drawing().Box(key);
        FlowNodeTag tag = FlowNodeTag::Read(box->tag);
        if (tag.clipMark == 0)
            continue;
        if (tag.clipMark == 2)
            box->rect.translate(5, 5);
        // A pasted node is a new node; its procedure is defined again.
        box->nodeId = ++chart->lastNodeId;
        chart->RegisterNode(box->nodeId);
        chart->SetJumpTarget(box->nodeId, QVGuid2(static_cast<std::int64_t>(tag.targetId)));
        tag.attachment.clear();
        tag.targetId = -1;
        tag.clipMark = 0;
        box->tag = tag.Write();
    }
    m_control->Refresh();
    MarkModified(true);
}

void CFlowChartDlg::SelectAll() {
    for (const FlowBox& b : m_control->Drawing().Boxes())
        m_control->Select(b.key);
    for (const auto& a : m_control->Drawing().Arrows())
        m_control->Select(a.key);
}

void CFlowChartDlg::UndoRedo(bool redo) {
    if (!(redo ? m_control->Redo() : m_control->Undo()))
        return;
    // Boxes the step brought back are registered again; nodes whose boxes it
    // took away leave the chart and the group, so that a save does not
    // write nodes the drawing no longer has.
    FlowChart* chart = Chart();
    if (chart) {
        std::set<int> drawn;
        for (const FlowBox& box : m_control->Drawing().Boxes()) {
            drawn.insert(box.nodeId);
            if (!chart->LiveNodes().count(box.nodeId))
                RestoreNode(box.nodeId);
            chart->lastNodeId = std::max(chart->lastNodeId, box.nodeId);
        }
        for (int id : std::set<int>(chart->LiveNodes()))
            if (!drawn.count(id))
                RemoveNode(id);
    }
    MarkModified(true);
    UpdateDrawBar();
}

} // namespace scriptbench
