// The flow-chart editor of a procedure group: hosts the flow-chart control,
// gives new boxes their node ids and kinds, adds child nodes, deletes, lays
// the chart out, keeps the chart document and the group's nodes in step and
// hands both to the group document when it saves.
#pragma once

#include "mfc/CWnd.h"

#include "taskcore/QVPESComponent.h"

#include <map>
#include <string>

class QToolBar;

namespace activex {
class FlowChartControl;
struct FlowBox;
} // namespace activex

namespace scriptbench {

class CProcGroupDoc;
class FlowChart;
class FlowChartHolder;
struct FlowNodeTag;

class CFlowChartDlg : public CWnd {
public:
    CFlowChartDlg(CWnd* parentView, bool editable);
    ~CFlowChartDlg() override;

    BOOL Create(CWnd* parent);
    void SetHolder(FlowChartHolder* holder, CProcGroupDoc* owner) {
        m_holder = holder;
        m_owner = owner;
    }
    activex::FlowChartControl* Control() const { return m_control; }

    void LoadChart();
    std::string SaveChartText();
    void CommitToGroup();
    void MarkModified(bool modified);
    // shape: the control's shape code of the new child.
    void AddChildNode(int shape);
    void LabelBranches(int judgeKey);
    void LayoutDirection(bool horizontal);
    void DeleteSelection();
    void DefineNode();
    void LinkJumpNode();
    void UndoRedo(bool redo);
    void CutCopy(bool cut);
    void Paste();

    QVPESComponent* group = nullptr; // not owned

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

private:
    FlowChart* Chart() const;
    void InitNewBox(activex::FlowBox& box);
    FlowNodeTag Tag(int boxKey) const;
    void SetTag(int boxKey, const FlowNodeTag& tag);
    // A chart whose drawing was never stored is drawn from the group's nodes.
    void BuildFromGroup();
    void ApplyMode();
    void SetDrawMode(UINT command);
    void ShowContextMenu(int boxKey, const QPoint& at);
    void Message(const char* text);
    // Takes a node out of the chart and the group, keeping the group's node
    // so that an undo brings back its call parameters too.
    void RemoveNode(int id);
    void RestoreNode(int id);

    bool m_editable;
    bool m_loaded = false;
    // The stored drawing the engineer was last told could not be read, so a
    // chart loaded again (every update of its view) tells it once.
    std::string m_toldUnreadable;
    FlowChartHolder* m_holder = nullptr;
    CProcGroupDoc* m_owner = nullptr;
    activex::FlowChartControl* m_control = nullptr;
    QToolBar* m_drawBar = nullptr;
    std::map<int, QVPESComponentNode> m_removedNodes;
};

} // namespace scriptbench
