// The group editor over the flow-chart control: new boxes, child nodes,
// deletes, layout, the modified state and the rebuild of the group's nodes.
#include "scriptbench/CFlowChartDlg.h"

#include "scriptbench/CDlgDefineProcNode.h"
#include "scriptbench/CProcGroupDoc.h"
#include "scriptbench/FlowChart.h"
#include "scriptbench/ScriptbenchIds.h"

#include "activex/FlowChartControl.h"
#include "mfc/CMenu.h"
#include "taskcore/QVPESComponent.h"
#include "win32/MessageBox.h"

#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace scriptbench {

using activex::FlowBox;
using activex::FlowChartControl;

namespace {
constexpr UINT kEditorId = 4197;
constexpr char kNoChildText[] = "Terminator/Jump node cannot add child!";
// The studio frame's Edit menu.
constexpr UINT kCmdEditUndo = 57643, kCmdEditRedo = 57644, kCmdEditCut = 57635, kCmdEditCopy = 57634,
               kCmdEditPaste = 57637, kCmdEditSelectAll = 33335;

// Ties a drawn shape to the node kind kept in the box's tag and to its first caption. The text is
// a printf format whose %d takes the node id.
struct ShapeKind {
    int shape;
    int kind;
    const char* text;
};
// InitNewBox searches this table by shape. A new shape needs a row here, or its boxes keep
// whatever kind their tag already had and start with an empty caption.
constexpr ShapeKind kShapeKinds[] = {
    {activex::kShapeRect, kNodeProcess, "Process Node%d"},
    {activex::kShapeDiamond, kNodeJudge, "Judge Node%d"},
    {activex::kShapeJump, kNodeJump, "Jump Node%d"},
    {activex::kShapeTerminator, kNodeTerminator, "Teminator Node%d"},
};

// Kinds that may have no outgoing arrow. The arrow check in Create, AddChildNode and the context
// menu all ask here, so the rule stays the same for mouse, command and menu.
bool EndsBranch(int kind) {
    return kind == kNodeJump || kind == kNodeTerminator;
}

// Name on the first line and description on the second: "Load" with "Reads the file" gives
// "Load\nReads the file". With no name the description stands alone, without a leading line break.
std::string ProcedureLabel(const QVPESComponentNode& node) {
    std::string text = node.GetLocation().GetName().GetName();
    if (!node.GetDesc().empty())
        text += text.empty() ? node.GetDesc() : "\n" + node.GetDesc();
    return text;
}
} // namespace

CFlowChartDlg::CFlowChartDlg(CWnd*, bool editable) : m_editable(editable) {}

// Chart() goes through m_holder, so the holder must still be valid, or the pointer null, when the
// editor is destroyed.
CFlowChartDlg::~CFlowChartDlg() {
    if (FlowChart* chart = Chart())
        chart->SetModified(false);
}

// Builds the widget tree first, then wires the control's signals to the editor's methods, and
// attaches the tree to the parent last. On FALSE there is no control, which the other methods
// recognise by a null m_control.
BOOL CFlowChartDlg::Create(CWnd* parent) {
    auto* host = new QWidget;
    host->setObjectName("FlowChartEditor");
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bar is built before the control exists, so whatever CreateDrawBar calls has to cope with
    // a null m_control, as DefaultFace and UpdateDrawBar do.
    if (m_editable)
        CreateDrawBar(host);
    auto* scroll = new QScrollArea(host);
    // The scroll area leaves the control at its own size instead of stretching it to the viewport,
    // so a large chart gets scroll bars.
    scroll->setWidgetResizable(false);
    scroll->setBackgroundRole(QPalette::Base);
    m_control = new FlowChartControl;
    m_control->SetEditable(m_editable);
    // The scroll area takes ownership of the control, so it is destroyed together with the host.
    scroll->setWidget(m_control);
    layout->addWidget(scroll);
    // A read-only editor has no bar to follow the selection. Using the bar as the context object
    // ends the connection when the bar goes.
    if (m_drawBar)
        QObject::connect(m_control, &FlowChartControl::selectionChanged, m_drawBar,
                         [this] { UpdateDrawBar(); });
    // Asked before the mouse starts an arrow at a box. A jump or terminator origin is refused with
    // a message; for other boxes the answer is whether the chart is editable.
    m_control->canStartArrow = [this](int origin) {
        if (EndsBranch(Tag(origin).kind)) {
            Message(kNoChildText);
            return false;
        }
        return m_editable;
    };
    // A box drawn with the mouse has a shape and a place but still needs its node id, kind and
    // caption. AddChildNode makes the same InitNewBox call itself for the boxes it adds.
    QObject::connect(m_control, &FlowChartControl::boxCreated, m_control, [this](int key) {
        if (FlowBox* box = m_control->Drawing().Box(key))
            InitNewBox(*box);
    });
    // Loading changes the drawing too. The m_loaded test keeps that from counting as an edit,
    // while the bar's undo and redo states are brought up to date either way.
    QObject::connect(m_control, &FlowChartControl::drawingChanged, m_control, [this] {
        if (m_loaded)
            MarkModified(true);
        UpdateDrawBar();
    });
    // Leaving the text editor without a change must not mark the chart modified.
    QObject::connect(m_control, &FlowChartControl::boxTextEdited, m_control,
                     [this](int, const std::string& oldText, const std::string& newText) {
                         if (oldText == newText)
                             return;
                         MarkModified(true);
                         // The edit is an undo step of its own.
                         UpdateDrawBar();
                     });
    QObject::connect(m_control, &FlowChartControl::contextMenuAt, m_control,
                     [this](int key, const QPoint& at) { ShowContextMenu(key, at); });
    // Keys call the editing methods directly, without the detour through OnCmdMsg that menu and
    // bar commands take. A new shortcut has to be added here as well as in the command switch.
    QObject::connect(m_control, &FlowChartControl::keyPressed, m_control,
                     [this](int key, Qt::KeyboardModifiers mods) {
                         if (key == Qt::Key_Delete)
                             DeleteSelection();
                         else if (key == Qt::Key_X && (mods & Qt::ControlModifier))
                             CutCopy(true);
                         else if (key == Qt::Key_C && (mods & Qt::ControlModifier))
                             CutCopy(false);
                         else if (key == Qt::Key_V && (mods & Qt::ControlModifier))
                             Paste();
                         else if (key == Qt::Key_Z && (mods & Qt::ControlModifier))
                             UndoRedo(false);
                         else if (key == Qt::Key_Y && (mods & Qt::ControlModifier))
                             UndoRedo(true);
                         else if (key == Qt::Key_A && (mods & Qt::ControlModifier))
                             SelectAll();
                     });
    CRect rc;
    parent->GetClientRect(&rc);
    // Deleting the host also deletes the control inside it, so m_control must be cleared or later
    // null tests would pass on a dead pointer.
    if (!AttachWidget(host, parent, kEditorId, WS_CHILD | WS_VISIBLE, &rc, "")) {
        delete host;
        m_control = nullptr;
        return FALSE;
    }
    // From here on a change of the drawing counts as an edit.
    m_loaded = true;
    return TRUE;
}

// Null without a holder or while the holder has no chart, so each caller here tests the result
// before using it.
FlowChart* CFlowChartDlg::Chart() const {
    return m_holder ? m_holder->Chart() : nullptr;
}

// Parses the tag afresh on each call and returns a copy; a change takes effect once it is written
// back with SetTag. A missing box or control is read as an empty tag, so callers need no null
// test.
FlowNodeTag CFlowChartDlg::Tag(int boxKey) const {
    const FlowBox* box = m_control ? m_control->Drawing().Box(boxKey) : nullptr;
    return FlowNodeTag::Read(box ? box->tag : std::string());
}

// An unknown key is ignored, but unlike Tag this needs the control to exist.
void CFlowChartDlg::SetTag(int boxKey, const FlowNodeTag& tag) {
    if (FlowBox* box = m_control->Drawing().Box(boxKey))
        box->tag = tag.Write();
}

// Fills the control from the chart in one of three ways: it keeps the drawing already shown, reads
// the stored text, or builds a drawing from the group's nodes. Both the chart pointer and its
// stored text must match for the first way, so replacing the text forces a reload.
void CFlowChartDlg::LoadChart() {
    if (!m_control)
        return;
    FlowChart* chart = Chart();
    // The control already shows this chart, edited since: its stored
    // drawing is older than what the engineer sees, and a view update
    // keeps the drawing (and its undo steps) as it is.
    if (chart && chart == m_shownChart && chart->drawingData == m_shownData) {
        // Even when the drawing is kept, the mouse goes back to the pointer and the editable state
        // is applied again.
        ApplyMode();
        m_loaded = true;
        return;
    }
    // Must come before RemoveAll, because drawingChanged would otherwise mark the chart modified
    // while it is being emptied and filled. Without a chart the flag stays false.
    m_loaded = false;
    m_control->RemoveAll();
    if (!chart)
        return;
    // This pair is what the test above compares on the next call. It records the stored text, not
    // the edited drawing, so the engineer's edits do not cause a reload.
    m_shownChart = chart;
    m_shownData = chart->drawingData;
    // With any other status the control stays empty after RemoveAll.
    if (chart->LoadStatus() == 1) {
        if (chart->drawingData.empty()) {
            BuildFromGroup();
        } else if (!m_control->LoadText(chart->drawingData)) {
            // The nodes are the group; only their drawing is lost, and it is
            // drawn again from them rather than shown empty.
            if (m_toldUnreadable != chart->drawingData) {
                // Remembers the text that was reported, so repeated loads of the same unreadable
                // drawing show the message once. A different unreadable text is reported again.
                m_toldUnreadable = chart->drawingData;
                const std::string text = "The flow chart's drawing could not be read, so it is drawn again "
                                         "from the group's nodes. " +
                                         m_control->Drawing().LoadError();
                Message(text.c_str());
            }
            BuildFromGroup();
        }
    }
    ApplyMode();
    m_loaded = true;
}

// Works in two passes: every node gets its box first, then the arrows are added. An arrow finds
// its ends by node id, so a following node listed later in the group must already have a box.
void CFlowChartDlg::BuildFromGroup() {
    FlowChart* chart = Chart();
    if (!chart || !chart->group)
        return;
    activex::FlowDrawing& drawing = m_control->Drawing();
    for (const QVPESComponentNode& node : chart->group->GetNodes()) {
        const bool judge = node.GetType() == enumQVPESComponentNodeCondition;
        // All boxes start at the origin with just a size, 170 by 64 for a judge and 130 by 36
        // otherwise. TreeLayout at the end gives them their places.
        const int key = drawing.AddBox(QRect(0, 0, judge ? 170 : 130, judge ? 64 : 36),
                                       judge ? activex::kShapeDiamond : activex::kShapeRect);
        FlowBox* box = drawing.Box(key);
        box->nodeId = node.GetID();
        box->text = ProcedureLabel(node);
        FlowNodeTag tag;
        // The group's node type tells a condition from the rest and no more, so a jump or
        // terminator comes back from here as a process box.
        tag.kind = judge ? kNodeJudge : kNodeProcess;
        // 1 stands for horizontal, matching the direction passed to TreeLayout below.
        tag.layout = 1;
        box->tag = tag.Write();
    }
    // A judge's lower following id is the branch its expression takes.
    for (const QVPESComponentNode& node : chart->group->GetNodes()) {
        FlowBox* from = drawing.BoxByNode(node.GetID());
        // Counts the arrows really added from this node. With following ids 4 and 7, the arrow to
        // 4 becomes branch 0 "Yes" and the one to 7 becomes branch 1 "No".
        int branch = 0;
        for (int next : node.GetNextIDs()) {
            FlowBox* to = drawing.BoxByNode(next);
            // A following id without a box is skipped and uses up no branch number.
            if (!from || !to)
                continue;
            // AddArrow may return no key. The label is set only for a new arrow that leaves a
            // diamond.
            if (auto key = drawing.AddArrow(from->key, to->key);
                key && from->shape == activex::kShapeDiamond) {
                drawing.Arrow(*key)->label = branch == 0 ? "Yes" : "No";
                drawing.Arrow(*key)->branch = branch++;
            }
        }
    }
    drawing.TreeLayout(std::nullopt, true);
    m_control->Refresh();
}

// Goes through SetDrawMode rather than the control alone, so the bar's checked button returns to
// the pointer as well.
void CFlowChartDlg::ApplyMode() {
    SetDrawMode(kCmdDrawPointer);
    m_control->SetEditable(m_editable);
    m_control->Refresh();
}

// Turns a bare box into a node of the chart: font, fresh id, kind, caption and layout direction.
// Any text the box had is replaced.
void CFlowChartDlg::InitNewBox(FlowBox& box) {
    // New boxes take the bar's font.
    if (m_drawBar)
        box.font = ToolbarFont();
    FlowChart* chart = Chart();
    // Counts up before use: with lastNodeId 6 the box gets 7 and 7 is remembered. Ids are not
    // taken from the boxes present, so deleting box 7 does not free its number here. Without a
    // chart the id is -1.
    const int id = chart ? ++chart->lastNodeId : -1;
    box.nodeId = id;
    if (chart)
        chart->RegisterNode(id);
    // Starts from the existing tag so that fields not set below are carried over.
    FlowNodeTag tag = FlowNodeTag::Read(box.tag);
    std::string text;
    for (const ShapeKind& sk : kShapeKinds)
        if (sk.shape == box.shape) {
            tag.kind = sk.kind;
            // The longest caption, "Teminator Node" with an 11-character id, needs 26 bytes
            // including the terminating zero.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, sk.text, id);
            text = buffer;
        }
    box.text = text;
    tag.layout = 1;
    box.tag = tag.Write();
}

// Adds a box under the first selected box and joins them with an arrow. The bar's shapes draw free
// boxes instead; this is the path behind the Add Child menu.
void CFlowChartDlg::AddChildNode(int shape) {
    const std::vector<int> selected = m_control->SelectedBoxesInOrder();
    if (selected.empty())
        return;
    const int parentKey = selected.front();
    const FlowNodeTag parentTag = Tag(parentKey);
    if (EndsBranch(parentTag.kind)) {
        Message(kNoChildText);
        return;
    }
    // Taken after the refusals and before the first change, so a refused command leaves no undo
    // step and one undo removes box, arrow and layout together.
    m_control->Checkpoint();
    activex::FlowDrawing& drawing = m_control->Drawing();
    // Held as a copy, so it does not depend on where the drawing keeps its boxes once another is
    // added.
    const QRect parentRect = drawing.Box(parentKey)->rect;
    const bool judge = shape == activex::kShapeDiamond;
    // The new box starts on the parent's corner; the TreeLayout call below moves it to its place.
    const int key =
        drawing.AddBox(QRect(parentRect.topLeft(), judge ? QSize(140, 50) : QSize(100, 30)), shape);
    // Must run before LabelBranches, which orders a judge's arrows by node id.
    InitNewBox(*drawing.Box(key));
    drawing.AddArrow(parentKey, key);
    // A new node has the highest id, so existing branches keep their places. A judge with children
    // 5 and 8 that gains 9 still has "Yes" to 5 and "No" to 8, and the arrow to 9 has no label.
    if (parentTag.kind == kNodeJudge)
        LabelBranches(parentKey);
    // Arranges the parent's tree alone, in the direction its tag remembers. Any layout value other
    // than 1 counts as vertical.
    drawing.TreeLayout(parentKey, parentTag.layout == 1);
    m_control->ClearSelection();
    // The parent stays selected, so repeating the command adds siblings rather than a chain.
    m_control->Select(parentKey);
    m_control->Refresh();
    MarkModified(true);
}

// The group runs a judge's lowest following node when its expression holds
// and the next one otherwise: the arrows say so, whatever was deleted or
// added before.
void CFlowChartDlg::LabelBranches(int judgeKey) {
    activex::FlowDrawing& drawing = m_control->Drawing();
    std::vector<std::pair<int, int>> byNode; // (node id, arrow key)
    for (const activex::FlowArrow* arrow : drawing.Outgoing(judgeKey))
        if (const FlowBox* to = drawing.Box(arrow->destination))
            byNode.emplace_back(to->nodeId, arrow->key);
    // Pairs sort by node id first and by arrow key on a tie. Following ids 12, 5 and 9 become 5
    // "Yes" as branch 0, 9 "No" as branch 1, and 12 without a label as branch 2.
    std::sort(byNode.begin(), byNode.end());
    for (size_t i = 0; i < byNode.size(); ++i) {
        activex::FlowArrow* arrow = drawing.Arrow(byNode[i].second);
        arrow->branch = static_cast<int>(i);
        arrow->label = i == 0 ? "Yes" : i == 1 ? "No" : "";
    }
}

// With a selection, lays out the tree of the first selected box and remembers the direction in
// that box. With none, the whole drawing is laid out and no tag changes.
void CFlowChartDlg::LayoutDirection(bool horizontal) {
    const std::vector<int> selected = m_control->SelectedBoxesInOrder();
    m_control->Checkpoint();
    if (!selected.empty()) {
        m_control->Drawing().TreeLayout(selected.front(), horizontal);
        FlowNodeTag tag = Tag(selected.front());
        // AddChildNode reads this value for later children, and the context menu shows it as a
        // check mark.
        tag.layout = horizontal ? 1 : 2;
        SetTag(selected.front(), tag);
    } else {
        m_control->Drawing().TreeLayout(std::nullopt, horizontal);
    }
    m_control->Refresh();
    MarkModified(true);
}

// Returns the text and leaves storing it to the caller. The selection is lost on the way, and an
// empty string means there was no chart or control.
std::string CFlowChartDlg::SaveChartText() {
    FlowChart* chart = Chart();
    if (!chart || !m_control)
        return {};
    m_control->ClearSelection();
    // A read-only view must not change the chart's jump targets just by being saved.
    if (m_editable)
        chart->PruneJumpTargets();
    return m_control->SaveText();
}

// Builds a complete new node for each box from three sources: the stored node for the call's
// details, the arrows for the links, and the chart for the procedure.
void CFlowChartDlg::CommitToGroup() {
    FlowChart* chart = Chart();
    if (!chart || !group || !m_control)
        return;
    const activex::FlowDrawing& drawing = m_control->Drawing();
    for (const FlowBox& box : drawing.Boxes()) {
        QVPESComponentNode node(box.nodeId);
        // What the drawing does not carry (the call's parameters, a judge's
        // expression, the description) stays as the group stored it.
        if (const QVPESComponentNode* stored = group->GetNodeByd(box.nodeId)) {
            // Everything is copied out of the stored node here, because DelNode below removes it
            // from the group.
            for (const QVPESComponentNodeParam& param : stored->GetParams())
                node.UpsertParam(param);
            node.SetDesc(stored->GetDesc());
            node.SetExpression(stored->GetExpression());
            node.SetIfElseType(stored->GetIfElseType());
        }
        // Two arrows to the same node count as one following id. The set also sorts the ids, which
        // agrees with the order LabelBranches uses for "Yes" and "No".
        std::set<int> next;
        for (const activex::FlowArrow* arrow : drawing.Outgoing(box.key))
            if (const FlowBox* to = drawing.Box(arrow->destination))
                next.insert(to->nodeId);
        node.SetNextIDs(next);
        // A node has a single previous id, so when several arrows meet at a box the first incoming
        // one supplies it. Without incoming arrows it is left unset.
        const auto incoming = drawing.Incoming(box.key);
        if (!incoming.empty())
            if (const FlowBox* from = drawing.Box(incoming.front()->origin))
                node.SetPrevID(from->nodeId);
        // Process, jump, terminator and start boxes are all stored as steps; their difference
        // lives in the drawing's tags.
        node.SetType(FlowNodeTag::Read(box.tag).kind == kNodeJudge ? enumQVPESComponentNodeCondition
                                                                   : enumQVPESComponentNodeStep);
        // The chart is the source for the location. DefineNode and LinkJumpNode both write it
        // there, so a new link reaches the group at this point.
        node.SetLocation(chart->GetNodeProcedure(box.nodeId));
        group->DelNode(box.nodeId);
        group->UpsertNode(node);
    }
}

// Passes the state on to the holder, the chart and the owner, each if present. The holder is told
// only when it owns the chart.
void CFlowChartDlg::MarkModified(bool modified) {
    if (m_holder && m_holder->IsOwner())
        m_holder->SetModified(modified);
    if (FlowChart* chart = Chart())
        chart->SetModified(modified);
    if (m_owner)
        m_owner->SetModified(modified);
}

// Presets the dialog with what is known about the one selected node, then writes the answer to the
// chart and, if there is one, to the group.
void CFlowChartDlg::DefineNode() {
    const std::vector<int> selected = m_control->SelectedBoxesInOrder();
    if (selected.size() != 1) {
        Message("Please Select Only 1 Node!");
        return;
    }
    FlowChart* chart = Chart();
    if (!chart)
        return;
    const int id = m_control->Drawing().Box(selected.front())->nodeId;
    // The group being edited comes first, and the chart's own is the fallback. If both are null,
    // only the chart's location is updated.
    QVPESComponent* target = group ? group : chart->group;
    // What the node holds so far: its call's arguments and, for a judge, the
    // condition are defined again from there.
    QVPESComponentNode node(id);
    // Works on a copy, so Cancel leaves the group as it was.
    if (const QVPESComponentNode* stored = target ? target->GetNodeByd(id) : nullptr)
        node = *stored;
    // The chart may hold a newer location than the stored node, for example after LinkJumpNode.
    node.SetLocation(chart->GetNodeProcedure(id));
    const bool judge = Tag(selected.front()).kind == kNodeJudge;
    CDlgDefineProcNode dlg(this);
    dlg.Preset(node, judge);
    if (target)
        dlg.SetGroupInputs(target->GetInputs());
    if (dlg.DoModal() != IDOK)
        return;
    chart->SetNodeProcedure(id, dlg.GetLocation());
    if (target) {
        // The rebuild on save keeps these fields from the stored node.
        const std::set<QVPESComponentNodeParam> before = node.GetParams();
        // Arguments the dialog no longer lists have to go, and upserting alone would keep them. If
        // A and B were stored and the dialog returns A, B disappears here. The loop runs over a
        // copy because it removes entries from the node.
        for (const QVPESComponentNodeParam& param : before)
            node.DelParam(param.GetName());
        for (const QVPESComponentNodeParam& param : dlg.GetParams())
            node.UpsertParam(param);
        node.SetLocation(dlg.GetLocation());
        node.SetDesc(dlg.GetDesc());
        node.SetExpression(dlg.GetExpression());
        node.SetType(judge ? enumQVPESComponentNodeCondition : enumQVPESComponentNodeStep);
        target->DelNode(id);
        target->UpsertNode(node);
    }
    MarkModified(true);
}

// Picks a procedure for the first selected box. The target is written to the chart; the group
// receives it in CommitToGroup.
void CFlowChartDlg::LinkJumpNode() {
    const std::vector<int> selected = m_control->SelectedBoxesInOrder();
    FlowChart* chart = Chart();
    if (!chart || selected.empty())
        return;
    CProcedureSelectDlg select(this, true);
    if (select.DoModal() != IDOK)
        return;
    if (m_owner && select.GetChosen() == m_owner->m_location) {
        // The group would call itself without end.
        Message("A procedure group cannot jump to itself.");
        return;
    }
    // A library location carries no object id of its own: the jump target
    // is the procedure the node runs.
    chart->SetNodeProcedure(m_control->Drawing().Box(selected.front())->nodeId, select.GetChosen());
    // Reached after a choice was accepted, so Cancel and the refused link to the group itself
    // leave the modified state alone.
    MarkModified(true);
}

// A boxKey of 0 means the click hit no box, and the menu then offers paste and layout for the
// whole drawing.
void CFlowChartDlg::ShowContextMenu(int boxKey, const QPoint& at) {
    if (!m_editable)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    // Paste only while the clipboard holds boxes of a chart.
    const UINT pasteState = FlowChartControl::CanPaste() ? 0 : MF_GRAYED;
    if (boxKey) {
        // The menu is the clicked box's alone.
        m_control->ClearSelection();
        m_control->Select(boxKey);
        const FlowNodeTag tag = Tag(boxKey);
        if (!EndsBranch(tag.kind)) {
            CMenu* add = CMenu::NewPopupMenu();
            add->AppendMenu(MF_STRING, kCmdAddProcessChild, "&Process Node");
            add->AppendMenu(MF_STRING, kCmdAddJudgeChild, "&Judge Node");
            add->AppendMenu(MF_STRING, kCmdAddJumpChild, "J&ump Node");
            add->AppendMenu(MF_STRING, kCmdAddTerminatorChild, "&Terminator Node");
            // With MF_POPUP the id argument carries the submenu's handle, hence the cast.
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(static_cast<HMENU>(*add)), "&Add Child");
            menu.AppendMenu(MF_STRING | (tag.layout == 1 ? MF_CHECKED : 0), kCmdLayoutHorizontal,
                            "Layout &Horizontal");
            // Both layout entries stay unchecked when the tag holds neither 1 nor 2.
            menu.AppendMenu(MF_STRING | (tag.layout == 2 ? MF_CHECKED : 0), kCmdLayoutVertical,
                            "Layout &Vertical");
        }
        menu.AppendMenu(MF_STRING, kCmdDefineNode, "D&efine Node...");
        if (m_control->Drawing().Box(boxKey)->shape == activex::kShapeJump)
            menu.AppendMenu(MF_STRING, kCmdLinkJumpNode, "&Link Procedure...");
        menu.AppendMenu(MF_SEPARATOR);
        // The start node cannot be cut or copied, the same rule CommandEnabled applies. Paste and
        // Delete are left out of its menu altogether.
        const UINT startState = tag.kind == kNodeStart ? MF_GRAYED : 0;
        menu.AppendMenu(MF_STRING | startState, kCmdChartCut, "Cu&t\tCtrl+X");
        menu.AppendMenu(MF_STRING | startState, kCmdChartCopy, "&Copy\tCtrl+C");
        if (tag.kind != kNodeStart) {
            menu.AppendMenu(MF_STRING | pasteState, kCmdChartPaste, "&Paste\tCtrl+V");
            menu.AppendMenu(MF_STRING, kCmdDeleteNode, "&Delete\tDel");
        }
    } else {
        menu.AppendMenu(MF_STRING | pasteState, kCmdChartPaste, "&Paste\tCtrl+V");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, kCmdLayoutHorizontal, "Layout &Horizontal");
        menu.AppendMenu(MF_STRING, kCmdLayoutVertical, "Layout &Vertical");
    }
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message, and
    // 0 means the menu was dismissed. The id is then sent through OnCmdMsg, like a click on the
    // bar.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, at.x(), at.y(), this));
    if (chosen)
        OnCmdMsg(chosen, CN_COMMAND, nullptr, nullptr);
    m_control->update();
}

// Serves two kinds of call: state queries for menu items and the commands themselves. A non-null
// pHandlerInfo asks who would handle the command, so it goes to the base class without running
// anything.
BOOL CFlowChartDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // A read-only chart does not answer state queries itself. Ids that CommandEnabled does not
    // know fall through to the base class too.
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && !pHandlerInfo && m_control && m_editable)
        if (std::optional<bool> enabled = CommandEnabled(nID)) {
            static_cast<CCmdUI*>(pExtra)->Enable(*enabled);
            return TRUE;
        }
    if (nCode != CN_COMMAND || pHandlerInfo != nullptr || !m_control)
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    switch (nID) {
    case kCmdAddProcessChild:
        AddChildNode(activex::kShapeRect);
        return TRUE;
    case kCmdAddJudgeChild:
        AddChildNode(activex::kShapeDiamond);
        return TRUE;
    case kCmdAddJumpChild:
        AddChildNode(activex::kShapeJump);
        return TRUE;
    case kCmdAddTerminatorChild:
        AddChildNode(activex::kShapeTerminator);
        return TRUE;
    case kCmdLayoutHorizontal:
    case kCmdLayoutVertical:
        LayoutDirection(nID == kCmdLayoutHorizontal);
        return TRUE;
    case kCmdDeleteNode:
        DeleteSelection();
        return TRUE;
    case kCmdDefineNode:
        DefineNode();
        return TRUE;
    case kCmdLinkJumpNode:
        LinkJumpNode();
        return TRUE;
    case kCmdChartCut:
    case kCmdChartCopy:
        CutCopy(nID == kCmdChartCut);
        return TRUE;
    case kCmdChartPaste:
        Paste();
        return TRUE;
    case kCmdChartUndo:
    case kCmdChartRedo:
        UndoRedo(nID == kCmdChartRedo);
        return TRUE;
    // The studio's Edit menu works on the chart while it is the active view.
    case kCmdEditUndo:
    case kCmdEditRedo:
        UndoRedo(nID == kCmdEditRedo);
        return TRUE;
    case kCmdEditCut:
    case kCmdEditCopy:
        CutCopy(nID == kCmdEditCut);
        return TRUE;
    case kCmdEditPaste:
        Paste();
        return TRUE;
    case kCmdEditSelectAll:
        SelectAll();
        return TRUE;
    // The format, draw mode and zoom commands are handled with the bar's code; whatever that
    // refuses goes on to CWnd.
    default:
        if (OnFormatCommand(nID))
            return TRUE;
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
}

// Three answers: true or false for a command the chart decides on, nullopt for one it leaves to
// others. It uses m_control untested, so the caller checks it first.
std::optional<bool> CFlowChartDlg::CommandEnabled(UINT id) const {
    switch (id) {
    case kCmdChartUndo:
    case kCmdEditUndo:
        return m_control->CanUndo();
    case kCmdChartRedo:
    case kCmdEditRedo:
        return m_control->CanRedo();
    case kCmdChartPaste:
    case kCmdEditPaste:
        return FlowChartControl::CanPaste();
    case kCmdEditSelectAll:
        return true;
    case kCmdChartCut:
    case kCmdChartCopy:
    case kCmdEditCut:
    case kCmdEditCopy: {
        // Some box, and never the start node.
        const std::vector<int> boxes = m_control->SelectedBoxesInOrder();
        return !boxes.empty() && std::none_of(boxes.begin(), boxes.end(),
                                              [this](int key) { return Tag(key).kind == kNodeStart; });
    }
    default:
        return std::nullopt;
    }
}

void CFlowChartDlg::Message(const char* text) {
    ::MessageBox(GetSafeHwnd(), text, "Procedure", MB_OK);
}

} // namespace scriptbench
