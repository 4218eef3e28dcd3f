// The flow-chart editor of a procedure group: hosts the flow-chart control,
// gives new boxes their node ids and kinds, adds child nodes, deletes, lays
// the chart out, keeps the chart document and the group's nodes in step and
// hands both to the group document when it saves.
#pragma once

#include "mfc/CWnd.h"

#include "taskcore/QVPESComponent.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QAction;
class QComboBox;
class QToolBar;
class QToolButton;
class QWidgetAction;

namespace activex {
class FlowChartControl;
struct FlowBox;
struct FlowFont;
} // namespace activex

namespace scriptbench {

class CProcGroupDoc;
class FlowChart;
class FlowChartHolder;
struct FlowNodeTag;
struct FlowSelection;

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
    void SelectAll();

    // Formatting of the selection from the "Draw" bar.
    void ApplyToolbarFont();
    void ApplyTextColor();
    void ApplyBackColor();
    void ApplyLineColor();
    void ApplyLineWidth(int width);
    void ApplyLineStyle(int style);
    void ApplyArrowHead(int head);
    // The font the bar's name, size, bold, italic and underline give.
    activex::FlowFont ToolbarFont() const;
    // Brings the bar's checks, boxes and colours in line with the first
    // selected box, and the undo and redo buttons with the control.
    void UpdateDrawBar();
    // Colours the bar applies next (0x00BBGGRR).
    std::uint32_t textColor = 0;
    std::uint32_t backColor = 0;
    std::uint32_t lineColor = 0;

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
    void CreateDrawBar(QWidget* host);
    // Handles the bar's formatting and zoom commands; false for any other.
    bool OnFormatCommand(UINT id);
    FlowSelection Selection() const;
    // Records an undo step before a change of a selection that is not empty.
    bool BeginFormat(const FlowSelection& selection);
    void EndFormat(bool changed);
    void FillSizes(const std::string& face);
    // The face a box without a font of its own is drawn in: "Arial" where it
    // is installed, else the chart's own font.
    QString DefaultFace() const;
    void ShowContextMenu(int boxKey, const QPoint& at);
    void Message(const char* text);
    // Whether a command of the chart can run now; none for other commands.
    std::optional<bool> CommandEnabled(UINT id) const;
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
    // The chart the control was last loaded from, and the drawing it held.
    const FlowChart* m_shownChart = nullptr;
    std::string m_shownData;
    CProcGroupDoc* m_owner = nullptr;
    activex::FlowChartControl* m_control = nullptr;
    QToolBar* m_drawBar = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontSize = nullptr;
    QAction* m_bold = nullptr;
    QAction* m_italic = nullptr;
    QAction* m_underline = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QToolButton* m_textColorButton = nullptr;
    QToolButton* m_backColorButton = nullptr;
    QToolButton* m_lineColorButton = nullptr;
    // The colour selectors of the three colour popups.
    QWidgetAction* m_textColorSelector = nullptr;
    QWidgetAction* m_backColorSelector = nullptr;
    QWidgetAction* m_lineColorSelector = nullptr;
    std::map<int, QVPESComponentNode> m_removedNodes;
};

} // namespace scriptbench
