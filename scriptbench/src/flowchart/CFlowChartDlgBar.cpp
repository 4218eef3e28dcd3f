// The group editor's "Draw" bar: what the mouse draws next, the formatting
// of the selected boxes and arrows (font, colours, lines, arrow heads), zoom,
// undo and redo.
#include "scriptbench/CFlowChartDlg.h"

#include "scriptbench/FlowChartFormat.h"
#include "scriptbench/FontNameList.h"
#include "scriptbench/ScriptbenchIds.h"

#include "activex/FlowChartControl.h"
#include "mfc/CColorDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

namespace scriptbench {

using activex::FlowChartControl;
using activex::FlowColor;

namespace {

struct DrawButton {
    UINT id;
    const char* text;
    FlowChartControl::Mode mode;
    int shape;
    int route;
};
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

// The colours the selectors offer (0x00BBGGRR), five rows of eight.
constexpr FlowColor kPalette[] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333, 0x000080, 0x0066FF,
    0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080, 0x0000FF, 0x0099FF, 0x00CC99, 0x669933,
    0xCCCC33, 0xFF6633, 0x800080, 0x999999, 0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00,
    0x663399, 0xC0C0C0, 0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

QColor ToQColor(FlowColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

FlowColor FromQColor(const QColor& color) {
    return static_cast<FlowColor>(color.red()) | static_cast<FlowColor>(color.green()) << 8 |
           static_cast<FlowColor>(color.blue()) << 16;
}

QIcon PaintedIcon(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

QIcon ShapeIcon(UINT id) {
    return PaintedIcon([id](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(226, 238, 252));
        switch (id) {
        case kCmdDrawPointer:
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygonF({{6, 3}, {6, 16}, {9, 13}, {12, 18}, {14, 17}, {11, 12}, {15, 12}}));
            break;
        case kCmdDrawPan:
            p.drawEllipse(QRectF(4, 4, 12, 12));
            p.drawLine(10, 1, 10, 19);
            p.drawLine(1, 10, 19, 10);
            break;
        case kCmdDrawProcess:
            p.drawRect(QRectF(2, 5, 16, 10));
            break;
        case kCmdDrawJudge:
            p.drawPolygon(QPolygonF({{10, 2}, {18, 10}, {10, 18}, {2, 10}}));
            break;
        case kCmdDrawJump:
            p.drawPolygon(QPolygonF({{5, 5}, {18, 5}, {15, 15}, {2, 15}}));
            break;
        case kCmdDrawTerminator:
            p.drawRoundedRect(QRectF(2, 5, 16, 10), 5, 5);
            break;
        default: {
            QPainterPath path(QPointF(3, 16));
            if (id == kCmdDrawArrowPerpendicular) {
                path.lineTo(3, 5);
                path.lineTo(15, 5);
            } else if (id == kCmdDrawArrowCurve) {
                path.quadTo(4, 3, 15, 5);
            } else {
                path.lineTo(15, 5);
            }
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setBrush(Qt::black);
            p.drawPolygon(QPolygonF({{17, 5}, {12, 2}, {12, 8}}));
        }
        }
    });
}

QIcon LineIcon(int width, int style) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    QPixmap pixmap(48, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, width, styles[std::clamp(style, 0, 4)], Qt::FlatCap));
    p.drawLine(2, 7, 46, 7);
    return QIcon(pixmap);
}

QIcon SwatchIcon(const char* letter, FlowColor color) {
    return PaintedIcon([letter, color](QPainter& p) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(QRect(0, 0, 20, 14), Qt::AlignCenter, letter);
        p.fillRect(QRect(2, 15, 16, 4), ToQColor(color));
    });
}

QMenu* ColorMenu(QToolButton* button, const char* selectorName, std::function<void(FlowColor)> chosen,
                 const char* moreName, std::function<void()> more) {
    auto* menu = new QMenu(button);
    auto* grid = new QWidget(menu);
    grid->setObjectName(selectorName);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(4, 4, 4, 4);
    int i = 0;
    for (FlowColor color : kPalette) {
        auto* swatch = new QToolButton(grid);
        swatch->setFixedSize(16, 16);
        swatch->setAutoRaise(false);
        swatch->setProperty("flowColor", static_cast<uint>(color));
        swatch->setStyleSheet(QString("background:%1;border:1px solid #888").arg(ToQColor(color).name()));
        QObject::connect(swatch, &QToolButton::clicked, menu, [menu, chosen, color] {
            menu->close();
            chosen(color);
        });
        layout->addWidget(swatch, i / 8, i % 8);
        ++i;
    }
    auto* gridAction = new QWidgetAction(menu);
    gridAction->setDefaultWidget(grid);
    menu->addAction(gridAction);
    if (moreName) {
        QAction* moreAction = menu->addAction("More Colors...");
        moreAction->setObjectName(moreName);
        QObject::connect(moreAction, &QAction::triggered, menu, more);
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return menu;
}

} // namespace

void CFlowChartDlg::CreateDrawBar(QWidget* host) {
    auto* bar = new QToolBar("Draw", host);
    bar->setObjectName("FlowChartDrawBar");
    bar->setIconSize(QSize(20, 20));
    m_drawBar = bar;
    host->layout()->addWidget(bar);
    auto command = [this](UINT id) { return [this, id] { OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }; };

    auto* group = new QActionGroup(bar);
    for (const DrawButton& button : kDrawButtons) {
        QAction* action = bar->addAction(ShapeIcon(button.id), button.text);
        action->setCheckable(true);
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
    m_fontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FontNameList::FillFamilies(m_fontName);
    // The face unformatted boxes are drawn in is always offered, even where
    // the font database names it differently (an alias such as "Sans Serif").
    if (m_fontName->findText(DefaultFace(), Qt::MatchExactly) < 0)
        m_fontName->insertItem(0, DefaultFace());
    m_fontName->setCurrentIndex(m_fontName->findText(DefaultFace(), Qt::MatchExactly));
    bar->addWidget(m_fontName);
    m_fontSize = new QComboBox(bar);
    m_fontSize->setObjectName("ChartFontSize");
    m_fontSize->setToolTip("Font Size");
    bar->addWidget(m_fontSize);
    // The sizes of the family shown.
    FillSizes(m_fontName->currentText().toStdString());
    const int ten = m_fontSize->findText("10", Qt::MatchExactly);
    m_fontSize->setCurrentIndex(ten >= 0 ? ten : 0);
    QObject::connect(m_fontName, &QComboBox::activated, bar, [this] {
        const QString size = m_fontSize->currentText();
        FillSizes(m_fontName->currentText().toStdString());
        const int keep = m_fontSize->findText(size, Qt::MatchExactly);
        m_fontSize->setCurrentIndex(keep >= 0 ? keep : 0);
        ApplyToolbarFont();
    });
    QObject::connect(m_fontSize, &QComboBox::activated, bar, [this] { ApplyToolbarFont(); });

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
            action->setChecked(!checked);
            OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
        });
        return action;
    };
    m_bold = toggle(kCmdChartBold, "B", "ChartBold");
    m_italic = toggle(kCmdChartItalic, "I", "ChartItalic");
    m_underline = toggle(kCmdChartUnderline, "U", "ChartUnderline");
    bar->addSeparator();

    auto colorButton = [&](UINT id, const char* name, const char* tip) {
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        button->setToolTip(tip);
        QObject::connect(button, &QToolButton::clicked, bar, command(id));
        bar->addWidget(button);
        return button;
    };
    m_textColorButton = colorButton(kCmdChartTextColor, "ChartTextColor", "Text Color");
    ColorMenu(
        m_textColorButton, "ChartTextColorSelector",
        [this](FlowColor c) {
            textColor = c;
            ApplyTextColor();
        },
        "ChartTextColorMore", command(kChartTextColorMore));
    m_backColorButton = colorButton(kCmdChartBackColor, "ChartBackColor", "Back Color");
    ColorMenu(
        m_backColorButton, "ChartBackColorSelector",
        [this](FlowColor c) {
            backColor = c;
            ApplyBackColor();
        },
        "ChartBackColorMore", command(kChartBackColorMore));
    m_lineColorButton = colorButton(kCmdChartLineColor, "ChartLineColor", "Line Color");
    ColorMenu(m_lineColorButton, "ChartLineColorSelector",
              [this](FlowColor c) {
                  lineColor = c;
                  ApplyLineColor();
              },
              nullptr, {});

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
    for (int width = 1; width <= 9; ++width)
        QObject::connect(widths->addAction(LineIcon(width, 0), QString("%1 pt").arg(width)),
                         &QAction::triggered, bar, [this, width] { ApplyLineWidth(width); });
    QMenu* styles = popup("ChartLineStyle", "Line Style", LineIcon(1, 1));
    static const char* const kStyleNames[] = {"Solid", "Dash", "Dot", "Dash Dot", "Dash Dot Dot"};
    for (int style = 0; style <= 4; ++style)
        QObject::connect(styles->addAction(LineIcon(1, style), kStyleNames[style]), &QAction::triggered, bar,
                         [this, style] { ApplyLineStyle(style); });
    QMenu* heads = popup("ChartArrowHead", "Arrow Head", ShapeIcon(kCmdDrawArrow));
    static const char* const kHeadNames[] = {"Filled", "Open",           "None",    "Filled Circle",
                                             "Circle", "Filled Diamond", "Diamond", "Bar",
                                             "Double", "Half",           "Square"};
    for (int head = 1; head <= 11; ++head)
        QObject::connect(heads->addAction(kHeadNames[head - 1]), &QAction::triggered, bar,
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

QString CFlowChartDlg::DefaultFace() const {
    if (m_fontName && m_fontName->findText("Arial", Qt::MatchExactly) >= 0)
        return "Arial";
    return m_control ? m_control->font().family() : QApplication::font().family();
}

void CFlowChartDlg::FillSizes(const std::string& face) {
    FontNameList::FillSizes(m_fontSize, face.c_str());
}

void CFlowChartDlg::SetDrawMode(UINT command) {
    for (const DrawButton& button : kDrawButtons)
        if (button.id == command) {
            m_control->SetMode(button.mode);
            if (button.shape >= 0)
                m_control->SetDrawShape(button.shape);
            if (button.route >= 0)
                m_control->SetArrowRoute(button.route);
        }
    if (m_drawBar)
        for (QAction* action : m_drawBar->actions())
            if (action->isCheckable() && action->data().isValid())
                action->setChecked(action->data().toUInt() == command);
}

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
        if (!m_drawBar)
            return true;
        QAction* action = id == kCmdChartBold ? m_bold : id == kCmdChartItalic ? m_italic : m_underline;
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

FlowSelection CFlowChartDlg::Selection() const {
    return FlowSelection{m_control->SelectedBoxesInOrder(), m_control->SelectedArrows()};
}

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

bool CFlowChartDlg::BeginFormat(const FlowSelection& selection) {
    if (selection.Empty())
        return false;
    m_control->Checkpoint();
    return true;
}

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
    EndFormat(FlowChartFormat::ApplyFont(m_control->Drawing(), selection, ToolbarFont()));
}

void CFlowChartDlg::ApplyTextColor() {
    FlowSelection selection = Selection();
    selection.arrows.clear();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyTextColor(m_control->Drawing(), selection, textColor));
}

void CFlowChartDlg::ApplyBackColor() {
    FlowSelection selection = Selection();
    selection.arrows.clear();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyFillColor(m_control->Drawing(), selection, backColor));
}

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
    EndFormat(true);
}

void CFlowChartDlg::ApplyLineStyle(int style) {
    const FlowSelection selection = Selection();
    if (BeginFormat(selection))
        FlowChartFormat::ApplyLineStyle(m_control->Drawing(), selection, style);
    EndFormat(true);
}

void CFlowChartDlg::ApplyArrowHead(int head) {
    FlowSelection selection = Selection();
    selection.boxes.clear();
    if (BeginFormat(selection))
        EndFormat(FlowChartFormat::ApplyArrowHead(m_control->Drawing(), selection, head));
}

void CFlowChartDlg::UpdateDrawBar() {
    if (!m_drawBar || !m_control)
        return;
    m_undo->setEnabled(m_control->CanUndo());
    m_redo->setEnabled(m_control->CanRedo());
    const std::vector<int> boxes = m_control->SelectedBoxesInOrder();
    if (const activex::FlowBox* first = boxes.empty() ? nullptr : m_control->Drawing().Box(boxes.front())) {
        const std::optional<activex::FlowFont>& font = first->font;
        m_bold->setChecked(font && font->bold);
        m_italic->setChecked(font && font->italic);
        m_underline->setChecked(font && font->underline);
        if (!m_fontName->hasFocus()) {
            const int at = m_fontName->findText(font ? QString::fromStdString(font->name) : DefaultFace(),
                                                Qt::MatchExactly);
            if (at >= 0 && at != m_fontName->currentIndex()) {
                m_fontName->setCurrentIndex(at);
                FillSizes(m_fontName->currentText().toStdString());
            }
        }
        if (!m_fontSize->hasFocus()) {
            const int at =
                m_fontSize->findText(QString::number(FlowChartFormat::FontPoints(font)), Qt::MatchExactly);
            if (at >= 0)
                m_fontSize->setCurrentIndex(at);
        }
        textColor = first->textColor.value_or(0);
        backColor = first->fillColor.value_or(activex::DefaultFill(first->shape));
    }
    m_textColorButton->setIcon(SwatchIcon("A", textColor));
    m_backColorButton->setIcon(SwatchIcon("F", backColor));
    m_lineColorButton->setIcon(SwatchIcon("L", lineColor));
}

} // namespace scriptbench
