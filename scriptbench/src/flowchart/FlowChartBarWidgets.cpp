/*
 * Paints the chart toolbar's small icons and builds its colour popups. ColorMenu hangs a menu on a
 * tool button and returns the selector inside it, which the caller keeps to pass to MarkColor.
 * Clicking a swatch hides the popup and hands the colour to the caller's callback; the frame
 * around the current colour moves when MarkColor is called. Colours travel as 0x00BBGGRR numbers
 * and are turned into QColor for painting and style sheets.
 */
#include "FlowChartBarWidgets.h"

#include "activex/FlowChartControl.h"
#include "scriptbench/ScriptbenchIds.h"

#include <QAction>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

namespace scriptbench::chartbar {

using activex::FlowColor;

namespace {

// The colours the selectors offer (0x00BBGGRR), five rows of eight.
constexpr FlowColor kPalette[] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333, 0x000080, 0x0066FF,
    0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080, 0x0000FF, 0x0099FF, 0x00CC99, 0x669933,
    0xCCCC33, 0xFF6633, 0x800080, 0x999999, 0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00,
    0x663399, 0xC0C0C0, 0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};

// The paint callback runs before this returns, so callers may capture locals and pointers that
// live just for the call.
QIcon PaintedIcon(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(20, 20);
    // A new pixmap has undefined content; without this fill, stray pixels would show around the
    // drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

// The frame contrasts with the fill by its lightness: 0x000080 is dark red with lightness 64 and
// gets the yellow frame, while mid grey 0x808080 has 128 and gets the black one.
QString SwatchStyle(FlowColor color, bool current) {
    const QColor fill = ToQColor(color);
    if (!current)
        return QString("background:%1;border:1px solid #888").arg(fill.name());
    // The current colour's swatch gets a thick frame that stands out on it.
    return QString("background:%1;border:3px solid %2")
        .arg(fill.name(), fill.lightness() < 128 ? "#ffd000" : "#000000");
}

// The palette as swatches, made again for each menu that shows it (the
// popup, and its copy when torn off); the current colour's swatch is marked.
class ColorSelector : public QWidgetAction {
public:
    ColorSelector(QMenu* menu, const char* name, std::function<void(FlowColor)> chosen)
        : QWidgetAction(menu), m_menu(menu), m_name(name), m_chosen(std::move(chosen)) {}

    // Remembers the colour for grids made later and updates those already on show, torn-off copies
    // included.
    void Mark(FlowColor current) {
        m_current = current;
        for (QWidget* grid : createdWidgets())
            MarkIn(grid);
    }

protected:
    // Qt calls this once for each menu that shows the action, so nothing here may assume a single
    // grid.
    QWidget* createWidget(QWidget* parent) override {
        auto* grid = new QWidget(parent);
        grid->setObjectName(m_name);
        auto* layout = new QGridLayout(grid);
        layout->setSpacing(2);
        layout->setContentsMargins(4, 4, 4, 4);
        int i = 0;
        for (FlowColor color : kPalette) {
            auto* swatch = new QToolButton(grid);
            swatch->setFixedSize(16, 16);
            swatch->setAutoRaise(false);
            swatch->setCheckable(true);
            // MarkIn reads the colour back from this property, so the two must use the same name
            // and type.
            swatch->setProperty("flowColor", static_cast<uint>(color));
            swatch->setToolTip(ToQColor(color).name());
            swatch->setStyleSheet(SwatchStyle(color, false));
            // The grid is the connection's context object, so the connection ends when that grid
            // is destroyed.
            QObject::connect(swatch, &QToolButton::clicked, grid, [this, color] {
                // A torn-off copy stays open; the popup closes.
                m_menu->hide();
                m_chosen(color);
            });
            // Eight swatches to a row: index 9 lands in row 1, column 1.
            layout->addWidget(swatch, i / 8, i % 8);
            ++i;
        }
        // Mark may have run before this grid existed, so it picks up the remembered colour here.
        MarkIn(grid);
        return grid;
    }

private:
    // A current colour outside the palette leaves no swatch checked or framed.
    void MarkIn(QWidget* grid) const {
        for (QToolButton* swatch : grid->findChildren<QToolButton*>()) {
            const auto color = static_cast<FlowColor>(swatch->property("flowColor").toUInt());
            const bool current = color == m_current;
            // A click toggles the swatch itself; the check follows the colour.
            swatch->setChecked(current);
            // An unset property reads as false, so in a fresh grid just the current swatch is
            // restyled; later calls restyle the swatch that loses the mark and the one that gains
            // it.
            if (swatch->property("marked").toBool() == current)
                continue;
            swatch->setProperty("marked", current);
            swatch->setStyleSheet(SwatchStyle(color, current));
        }
    }

    QMenu* m_menu;
    QString m_name;
    std::function<void(FlowColor)> m_chosen;
    // Zero is black, so the black swatch is marked until Mark is first called.
    FlowColor m_current = 0;
};

// A colour popup: a caption when torn off, the selector and optionally a
// more-colours entry. Returns the selector.
} // namespace

// Red sits in the lowest byte: 0x0066FF gives red 255, green 102, blue 0.
QColor ToQColor(FlowColor color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The inverse of ToQColor; alpha is dropped because the number has no place for it.
FlowColor FromQColor(const QColor& color) {
    return static_cast<FlowColor>(color.red()) | static_cast<FlowColor>(color.green()) << 8 |
           static_cast<FlowColor>(color.blue()) << 16;
}

QIcon ShapeIcon(unsigned id) {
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
        // Ids without a case of their own are drawn as arrows: perpendicular, curved, or straight
        // for any other id.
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
            // With a brush set, drawPath would fill the area between the bent line and its ends;
            // the brush returns for the solid head.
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
    // A style outside the table is clamped to its nearest end, so 7 draws as dash-dot-dot and -1
    // as solid.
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

// A short line ending in arrow head `head`, drawn as the chart draws it.
QIcon HeadIcon(int head) {
    // Square, so that a menu's icon column shows the head at its own size;
    // the line runs to the tip as in the chart.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // The tip lies at x = 19, the last column of the pixmap, and PaintArrowHead is given the same
    // point so line and head meet.
    p.drawLine(QPointF(0, 10), QPointF(19, 10));
    activex::PaintArrowHead(p, head, QPointF(19, 10), 0, Qt::black);
    return QIcon(pixmap);
}

// The button owns the menu and the menu owns the selector, so the returned pointer must not
// outlive the button. A null tearOffTitle gives a menu that cannot be torn off; a null moreName
// leaves out the extra entry, otherwise more must be callable.
QWidgetAction* ColorMenu(QToolButton* button, const char* tearOffTitle, const char* selectorName,
                         std::function<void(FlowColor)> chosen, const char* moreName,
                         std::function<void()> more) {
    auto* menu = new QMenu(button);
    if (tearOffTitle) {
        menu->setTitle(tearOffTitle);
        menu->setTearOffEnabled(true);
    }
    auto* selector = new ColorSelector(menu, selectorName, std::move(chosen));
    menu->addAction(selector);
    if (moreName) {
        QAction* moreAction = menu->addAction("More Colors...");
        moreAction->setObjectName(moreName);
        QObject::connect(moreAction, &QAction::triggered, menu, more);
    }
    button->setMenu(menu);
    // The arrow part opens the menu, while the main part still sends the button's own click.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return selector;
}

// The cast is unchecked: pass nothing but a selector returned by ColorMenu.
void MarkColor(QWidgetAction* selector, FlowColor current) {
    static_cast<ColorSelector*>(selector)->Mark(current);
}

} // namespace scriptbench::chartbar
