// The group editor's "Draw" bar: what the mouse draws next, the formatting
// of the selected boxes and arrows (font, colours, lines, arrow heads), zoom,
// undo and redo.
#include "scriptbench/CFlowChartDlg.h"

#include "FlowChartBarWidgets.h"

#include "scriptbench/FlowChartFormat.h"
#include "scriptbench/FontNameList.h"
#include "scriptbench/ScriptbenchIds.h"

#include "activex/FlowChartControl.h"
#include "mfc/CColorDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace scriptbench {

using activex::FlowChartControl;
using activex::FlowColor;
using namespace chartbar;

namespace {

// A value of -1 in shape or route means the button does not touch that setting of the control.
struct DrawButton {
    UINT id;
    const char* text;
    FlowChartControl::Mode mode;
    int shape;
    int route;
};
// One row is enough for a new draw tool: CreateDrawBar makes its button, OnFormatCommand accepts
// its id and SetDrawMode applies its settings.
constexpr DrawButton kDrawButtons[] = {
    {kCmdDrawPointer, "Select", FlowChartControl::kPointer, -1, -1},
    {kCmdDrawPan, "Pan", FlowChartControl::kPan, -1, -1},
    {kCmdDrawProcess, "Process", FlowChartControl::kDrawBoxes, activex::kShapeRect, -1},
    {kCmdDrawJudge, "Judge", FlowChartControl::kDrawBoxes, activex::kShapeDiamond, -1},
    {kCmdDrawJump, "Jump", FlowChartControl::kDrawBoxes, activex::kShapeJump, -1},
    {kCmdDrawTerminator, "Terminator", FlowChartControl::kDrawBoxes, activex::kShapeTerminator, -1},
    {kCmdDrawArrowPerpendicular, "Perpendicular Arrow", FlowChartControl::kDrawArrows, -1,
     activex::kRoutePerpendicular},
    {kCmdDrawArrow, "Arrow", FlowChartControl::kDrawArrows, -1, activex::kRoutePolyline},
    {kCmdDrawArrowCurve, "Curved Arrow", FlowChartControl::kDrawArrows, -1, activex::kRouteCurve},
};

} // namespace

// The host must already have its layout, since the bar is added to it here. Being added before the
// scroll area puts the bar above the chart.
void CFlowChartDlg::CreateDrawBar(QWidget* host) {
    auto* bar = new QToolBar("Draw", host);
    bar->setObjectName("FlowChartDrawBar");
    bar->setIconSize(QSize(20, 20));
    m_drawBar = bar;
    host->layout()->addWidget(bar);
    // Makes a slot that sends an id through OnCmdMsg, so a bar button and a menu entry with the
    // same id run the same code.
    auto command = [this](UINT id) { return [this, id] { OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }; };

    // An action group is exclusive by default, so checking one draw tool unchecks the previous
    // one.
    auto* group = new QActionGroup(bar);
    for (const DrawButton& button : kDrawButtons) {
        QAction* action = bar->addAction(ShapeIcon(button.id), button.text);
        action->setCheckable(true);
        // The id also marks the action as a draw tool. SetDrawMode skips checkable actions without
        // data, which keeps it from clearing Bold, Italic and Underline.
        action->setData(button.id);
        action->setChecked(button.id == kCmdDrawPointer);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, bar, command(button.id));
    }
    bar->addSeparator();

    m_fontName = new QComboBox(bar);
    m_fontName->setObjectName("ChartFontName");
    m_fontName->setToolTip("Font");
    m_fontName->setMinimumContentsLength(12);
    // The box is sized for about 12 characters instead of the longest family name, which could
    // take up much of the bar.
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FontNameList::FillFamilies(m_fontName);
    // The face unformatted boxes are drawn in is always offered, even where
    // the font database names it differently (an alias such as "Sans Serif").
    if (m_fontName->findText(DefaultFace(), Qt::MatchExactly) < 0)
        m_fontName->insertItem(0, DefaultFace());
    // The face is certain to be found, because it was inserted above if the list lacked it.
    m_fontName->setCurrentIndex(m_fontName->findText(DefaultFace(), Qt::MatchExactly));
    bar->addWidget(m_fontName);
    m_fontSize = new QComboBox(bar);
    m_fontSize->setObjectName("ChartFontSize");
    m_fontSize->setToolTip("Font Size");
    bar->addWidget(m_fontSize);
    // The sizes of the family shown.
    FillSizes(m_fontName->currentText().toStdString());
    // Starts at 10 points where the face offers that size, otherwise at the first size listed.
    const int ten = m_fontSize->findText("10", Qt::MatchExactly);
    m_fontSize->setCurrentIndex(ten >= 0 ? ten : 0);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // UpdateDrawBar can move both boxes without formatting anything.
    QObject::connect(m_fontName, &QComboBox::activated, bar, [this] {
        // Read before FillSizes refills the list. If the new face also offers the size, say 12, it
        // stays chosen; otherwise the first size is taken.
        const QString size = m_fontSize->currentText();
        FillSizes(m_fontName->currentText().toStdString());
        const int keep = m_fontSize->findText(size, Qt::MatchExactly);
        m_fontSize->setCurrentIndex(keep >= 0 ? keep : 0);
        ApplyToolbarFont();
    });
    QObject::connect(m_fontSize, &QComboBox::activated, bar, [this] { ApplyToolbarFont(); });

    // The letter on each button is drawn in the style it switches, which is why the id decides the
    // action's font.
    auto toggle = [&](UINT id, const char* text, const char* name) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        QFont f = action->font();
        f.setBold(id == kCmdChartBold);
        f.setItalic(id == kCmdChartItalic);
        f.setUnderline(id == kCmdChartUnderline);
        action->setFont(f);
        // The command toggles the check itself.
        QObject::connect(action, &QAction::triggered, bar, [this, action, id](bool checked) {
            // Qt has already flipped the check when triggered arrives, and OnFormatCommand flips
            // it as well. Undoing Qt's flip leaves exactly one: off, on by Qt, off here, on by the
            // command.
            action->setChecked(!checked);
            OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        });
        return action;
    };
    m_bold = toggle(kCmdChartBold, "B", "ChartBold");
    m_italic = toggle(kCmdChartItalic, "I", "ChartItalic");
    m_underline = toggle(kCmdChartUnderline, "U", "ChartUnderline");
    bar->addSeparator();

    // A click on the button itself applies the current colour again; choosing another colour is
    // the job of the menu that ColorMenu adds.
    auto colorButton = [&](UINT id, const char* name, const char* tip) {
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        button->setToolTip(tip);
        QObject::connect(button, &QToolButton::clicked, bar, command(id));
        bar->addWidget(button);
        return button;
    };
    m_textColorButton = colorButton(kCmdChartTextColor, "ChartTextColor", "Text Color");
    // The callback stores the colour before applying it, because ApplyTextColor reads the member.
    // The entry for more colours runs as a command and ends in the colour dialog.
    m_textColorSelector = ColorMenu(
        m_textColorButton, "Text Color", "ChartTextColorSelector",
        [this](FlowColor c) {
            textColor = c;
            ApplyTextColor();
        },
        "ChartTextColorMore", command(kChartTextColorMore));
    m_backColorButton = colorButton(kCmdChartBackColor, "ChartBackColor", "Back Color");
    m_backColorSelector = ColorMenu(
        m_backColorButton, "Back Color", "ChartBackColorSelector",
        [this](FlowColor c) {
            backColor = c;
            ApplyBackColor();
        },
        "ChartBackColorMore", command(kChartBackColorMore));
    m_lineColorButton = colorButton(kCmdChartLineColor, "ChartLineColor", "Line Color");
    // Unlike the other two selectors, this one is given no command for more colours.
    m_lineColorSelector = ColorMenu(m_lineColorButton, nullptr, "ChartLineColorSelector",
                                    [this](FlowColor c) {
                                        lineColor = c;
                                        ApplyLineColor();
                                    },
                                    nullptr, {});
    // Above the selector, the colour lines have unless formatted.
    QMenu* lineMenu = m_lineColorButton->menu();
    QAction* automatic = new QAction(SwatchIcon("", 0), "Automatic", lineMenu);
    automatic->setObjectName("ChartLineColorAutomatic");
    // Relies on ColorMenu having filled the menu already: front() needs at least one action to
    // insert before.
    lineMenu->insertAction(lineMenu->actions().front(), automatic);
    // Stores 0 as the line colour and applies it like any other pick.
    QObject::connect(automatic, &QAction::triggered, bar, [this] {
        lineColor = 0;
        ApplyLineColor();
    });

    // Makes a button that opens its menu on a plain click and has no command of its own. The
    // returned menu is filled by the caller.
    auto popup = [&](const char* name, const char* tip, const QIcon& icon) {
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIcon(icon);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        button->setMenu(menu);
        bar->addWidget(button);
        return menu;
    };
    QMenu* widths = popup("ChartLineWidth", "Line Width", LineIcon(3, 0));
    // The width is captured by value, so each entry keeps its own number after the loop has moved
    // on.
    for (int width = 1; width <= 9; ++width)
        QObject::connect(widths->addAction(LineIcon(width, 0), QString("%1 pt").arg(width)),
                         &QAction::triggered, bar, [this, width] { ApplyLineWidth(width); });
    QMenu* styles = popup("ChartLineStyle", "Line Style", LineIcon(1, 1));
    static const char* const kStyleNames[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
    // The position in kStyleNames is the style number handed to the icon and to ApplyLineStyle,
    // from 0 for Solid to 4 for Dash Dot Dot. Reordering the names would mislabel the styles.
    for (int style = 0; style <= 4; ++style)
        QObject::connect(styles->addAction(LineIcon(1, style), kStyleNames[style]), &QAction::triggered, bar,
                         [this, style] { ApplyLineStyle(style); });
    QMenu* heads = popup("ChartArrowHead", "Arrow Head", HeadIcon(1));
    static const char* const kHeadNames[] = {"Filled", "Open",           "None",    "Filled Circle",
                                             "Circle", "Filled Diamond", "Diamond", "Bar",
                                             "Double", "Half",           "Square"};
    // Head numbers start at 1 and the names at 0, hence the minus one: head 3 is kHeadNames[2],
    // "None".
    for (int head = 1; head <= 11; ++head)
        QObject::connect(heads->addAction(HeadIcon(head), kHeadNames[head - 1]), &QAction::triggered, bar,
                         [this, head] { ApplyArrowHead(head); });
    bar->addSeparator();

    m_undo = bar->addAction("Undo");
    m_undo->setObjectName("ChartUndo");
    QObject::connect(m_undo, &QAction::triggered, bar, command(kCmdChartUndo));
    m_redo = bar->addAction("Redo");
    m_redo->setObjectName("ChartRedo");
    QObject::connect(m_redo, &QAction::triggered, bar, command(kCmdChartRedo));
    bar->addSeparator();
    struct Zoom {
        UINT id;
        const char* text;
        const char* tip;
    };
    for (const Zoom& zoom :
         {Zoom{kCmdChartZoomIn, "+", "Zoom In"}, Zoom{kCmdChartZoomOut, "-", "Zoom Out"},
          Zoom{kCmdChartZoom100, "100%", "Zoom 100%"}, Zoom{kCmdChartZoomFit, "Fit", "Zoom to Fit"}}) {
        QAction* action = bar->addAction(zoom.text);
        action->setToolTip(zoom.tip);
        QObject::connect(action, &QAction::triggered, bar, command(zoom.id));
    }
    UpdateDrawBar();
}

// Prefers Arial if the font list offers it, then the control's own font. The application font
// serves while the bar is being built, before there is a control.
QString CFlowChartDlg::DefaultFace() const {
    if (m_fontName && m_fontName->findText("Arial", Qt::MatchExactly) >= 0)
        return "Arial";
    return m_control ? m_control->font().family() : QApplication::font().family();
}

void CFlowChartDlg::FillSizes(const std::string& face) {
    FontNameList::FillSizes(m_fontSize, face.c_str());
}

// Sets the control's mode, and the shape or route where the button names one, then brings the
// bar's checks into line. It also works without a bar, as in a read-only editor.
void CFlowChartDlg::SetDrawMode(UINT command) {
    for (const DrawButton& button : kDrawButtons)
        if (button.id == command) {
            m_control->SetMode(button.mode);
            if (button.shape >= 0)
                m_control->SetDrawShape(button.shape);
            if (button.route >= 0)
                m_control->SetArrowRoute(button.route);
        }
    // Changing a check by code does not emit triggered, so this does not send the draw command
    // again.
    if (m_drawBar)
        for (QAction* action : m_drawBar->actions())
            if (action->isCheckable() && action->data().isValid())
                action->setChecked(action->data().toUInt() == command);
}

// Returns true when the id belongs to the bar, even if nothing was selected and nothing changed.
// False lets OnCmdMsg pass the command to the base class.
bool CFlowChartDlg::OnFormatCommand(UINT id) {
    for (const DrawButton& button : kDrawButtons)
        if (button.id == id) {
            SetDrawMode(id);
            return true;
        }
    switch (id) {
    case kCmdChartBold:
    case kCmdChartItalic:
    case kCmdChartUnderline: {
        // The three style actions exist only together with the bar, so without it the command is
        // accepted and does nothing.
        if (!m_drawBar)
            return true;
        QAction* action = id == kCmdChartBold ? m_bold : id == kCmdChartItalic ? m_italic : m_underline;
        // The single place where the style check changes; ApplyToolbarFont then reads the new
        // state back from the actions.
        action->setChecked(!action->isChecked());
        ApplyToolbarFont();
        return true;
    }
    case kCmdChartTextColor:
        ApplyTextColor();
        return true;
    case kCmdChartBackColor:
        ApplyBackColor();
        return true;
    case kCmdChartLineColor:
        ApplyLineColor();
        return true;
    case kChartTextColorMore:
    case kChartBackColorMore: {
        // A reference to the member, so the colour picked stays the current one for later clicks
        // on the button. Cancel leaves it as it was.
        std::uint32_t& color = id == kChartTextColorMore ? textColor : backColor;
        CColorDialog dlg(ToQColor(color), this);
        if (dlg.DoModal() != IDOK)
            return true;
        color = FromQColor(dlg.GetColor());
        id == kChartTextColorMore ? ApplyTextColor() : ApplyBackColor();
        return true;
    }
    case kCmdChartZoomIn:
        m_control->ZoomIn();
        return true;
    case kCmdChartZoomOut:
        m_control->ZoomOut();
        return true;
    case kCmdChartZoom100:
        m_control->SetZoom(100);
        return true;
    case kCmdChartZoomFit:
        m_control->ZoomToFit();
        return true;
    default:
        return false;
    }
}

// Takes the selection as it stands now. The Apply methods may then drop boxes or arrows from their
// copy without changing what is selected on screen.
FlowSelection CFlowChartDlg::Selection() const {
    return FlowSelection{m_control->SelectedBoxesInOrder(), m_control->SelectedArrows()};
}

// Collects the bar's current choices, and a part without a widget or a chosen entry keeps its
// default. The resolution comes from the control, or 96 when there is none.
activex::FlowFont CFlowChartDlg::ToolbarFont() const {
    ToolbarFontChoice choice;
    if (m_fontName && m_fontName->currentIndex() >= 0)
        choice.name = m_fontName->currentText().toStdString();
    if (m_fontSize && m_fontSize->currentIndex() >= 0)
        choice.size = m_fontSize->currentText().toInt();
    choice.bold = m_bold && m_bold->isChecked();
    choice.italic = m_italic && m_italic->isChecked();
    choice.underline = m_underline && m_underline->isChecked();
    return FlowChartFormat::MakeFont(choice, m_control ? m_control->logicalDpiY() : 96);
}

// Opens a formatting step. Without a selection it returns false and takes no checkpoint, so no
// empty undo step appears. The checkpoint must come before the drawing is changed.
bool CFlowChartDlg::BeginFormat(const FlowSelection& selection) {
    if (selection.Empty())
        return false;
    m_control->Checkpoint();
    return true;
}

// Closes a formatting step: repaints, marks the chart if something changed, and updates the bar
// last because the checkpoint may have changed what can be undone.
void CFlowChartDlg::EndFormat(bool changed) {
    m_control->Refresh();
    if (changed)
        MarkModified(true);
    UpdateDrawBar();
}

void CFlowChartDlg::ApplyToolbarFont() {
    const FlowSelection selection = Selection();
    if (!BeginFormat(selection))
        return;
    // The bar's font is read before EndFormat runs, which matters because EndFormat sets the bar
    // again from the first selected box.
    EndFormat(FlowChartFormat::ApplyFont(m_control->Drawing(), selection, ToolbarFont()));
}

void CFlowChartDlg::ApplyTextColor() {
    FlowSelection selection = Selection();
    // Text colour concerns boxes here. With only arrows selected nothing is left, so no undo step
    // is taken and the chart is not marked.
    selection.arrows.clear();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyTextColor(m_control->Drawing(), selection, textColor));
}

void CFlowChartDlg::ApplyBackColor() {
    FlowSelection selection = Selection();
    // Arrows have no fill, so they are dropped before the test for an empty selection.
    selection.arrows.clear();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyFillColor(m_control->Drawing(), selection, backColor));
}

// Applies to boxes and arrows alike. With nothing selected the bar is still updated, so its swatch
// shows the colour chosen for next time.
void CFlowChartDlg::ApplyLineColor() {
    const FlowSelection selection = Selection();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyLineColor(m_control->Drawing(), selection, lineColor));
    else
        UpdateDrawBar();
}

// Width and style mark the chart modified even with nothing selected.
void CFlowChartDlg::ApplyLineWidth(int width) {
    const FlowSelection selection = Selection();
    if (BeginFormat(selection))
        FlowChartFormat::ApplyLineWidth(m_control->Drawing(), selection, width);
    // Stands outside the test, so the bar is refreshed and the chart marked in both cases. The
    // checkpoint still depends on a selection.
    EndFormat(true);
}

void CFlowChartDlg::ApplyLineStyle(int style) {
    const FlowSelection selection = Selection();
    if (BeginFormat(selection))
        FlowChartFormat::ApplyLineStyle(m_control->Drawing(), selection, style);
    EndFormat(true);
}

// Boxes have no arrow heads, so a selection of boxes alone ends without an undo step.
void CFlowChartDlg::ApplyArrowHead(int head) {
    FlowSelection selection = Selection();
    selection.boxes.clear();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyArrowHead(m_control->Drawing(), selection, head));
}

// Makes the bar show the first selected box. With no box selected, the font and colour choices
// stay as they were, and just the undo and redo states and the swatches are refreshed.
void CFlowChartDlg::UpdateDrawBar() {
    if (!m_drawBar || !m_control)
        return;
    m_undo->setEnabled(m_control->CanUndo());
    m_redo->setEnabled(m_control->CanRedo());
    const std::vector<int> boxes = m_control->SelectedBoxesInOrder();
    if (const activex::FlowBox* first = boxes.empty() ? nullptr : m_control->Drawing().Box(boxes.front())) {
        // A box without a font of its own shows as plain text in the default face.
        const std::optional<activex::FlowFont>& font = first->font;
        m_bold->setChecked(font && font->bold);
        m_italic->setChecked(font && font->italic);
        m_underline->setChecked(font && font->underline);
        // While the user is working in the font list its entry is not changed underneath them; the
        // size list gets the same care.
        if (!m_fontName->hasFocus()) {
            const int at = m_fontName->findText(font ? QString::fromStdString(font->name) : DefaultFace(),
                                                Qt::MatchExactly);
            // The size list is refilled only when the face really changes. This comes before the
            // size is looked up below, since the sizes offered depend on the face. A face not in
            // the list leaves the box alone.
            if (at >= 0 && at != m_fontName->currentIndex()) {
                m_fontName->setCurrentIndex(at);
                FillSizes(m_fontName->currentText().toStdString());
            }
        }
        if (!m_fontSize->hasFocus()) {
            const int at =
                m_fontSize->findText(QString::number(FlowChartFormat::FontPoints(font)), Qt::MatchExactly);
            // A size the face does not offer leaves the previous entry showing.
            if (at >= 0)
                m_fontSize->setCurrentIndex(at);
        }
        // Selecting a box replaces the current text and back colours: unset text counts as 0 and
        // an unset fill as the default for the shape. The line colour is not read from the box and
        // stays the last one picked.
        textColor = first->textColor.value_or(0);
        backColor = first->fillColor.value_or(activex::DefaultFill(first->shape));
    }
    // Done with or without a selection, since a colour may have been picked while no box was
    // selected.
    m_textColorButton->setIcon(SwatchIcon("A", textColor));
    m_backColorButton->setIcon(SwatchIcon("F", backColor));
    m_lineColorButton->setIcon(SwatchIcon("L", lineColor));
    MarkColor(m_textColorSelector, textColor);
    MarkColor(m_backColorSelector, backColor);
    MarkColor(m_lineColorSelector, lineColor);
}

} // namespace scriptbench
