// The icons of commands and icon resources. Generic actions (open, save,
// undo, print, find, help) take the desktop's freedesktop icon theme by its
// standard name, with a picture of ours as the fallback; the network
// commands take pictures drawn for this program (SVG files of the resource
// folder, compiled in), some with a small badge laid over a shared base.
#include "resdeck/Resdeck.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace resdeck {
namespace {

struct Picture {
    const char* theme; // freedesktop icon name, or null: ours alone
    const char* base;  // our SVG (its file name without ".svg")
    const char* badge; // a badge over the base's lower right corner, or null
};

// Icon resource ids and command ids alike.
const std::map<unsigned, Picture>& Pictures() {
    static const std::map<unsigned, Picture> pictures = {
        // The application and its system button.
        {117, {nullptr, "app", nullptr}},
        {3965, {nullptr, "app", nullptr}},
        {3988, {nullptr, "app", nullptr}},
        {34282, {nullptr, "app", nullptr}},
        // Files, edits, printing.
        {32823, {"document-open", "open", nullptr}},
        {32824, {"document-save", "save", nullptr}},
        {33898, {"document-save-as", "save-as", nullptr}},
        {32987, {"edit-undo", "undo", nullptr}},
        {32986, {"edit-redo", "redo", nullptr}},
        {57607, {"document-print", "print", nullptr}},
        {4010, {"document-print", "print", nullptr}},
        {57606, {"document-print", "print", nullptr}},
        {57609, {"document-print-preview", "print", nullptr}},
        {57665, {"application-exit", "exit", nullptr}},
        {57602, {"window-close", "close", nullptr}},
        {32893, {"insert-text", "text", nullptr}},
        {32871, {"accessories-text-editor", "text", nullptr}},
        {221, {"go-up", "chevron-up", nullptr}},
        {222, {"go-down", "chevron-down", nullptr}},
        {223, {"go-next", "text", nullptr}},
        {224, {"go-previous", "text", nullptr}},
        {32981, {"zoom-fit-best", "zoom-fit", nullptr}},
        {32948, {"edit-find", "find", nullptr}},
        {242, {"edit-find", "find", nullptr}},
        {32954, {"go-home", "home", nullptr}},
        {33019, {"preferences-system", "settings", nullptr}},
        {33020, {"dialog-password", "password", nullptr}},
        {33010, {"view-refresh", "refresh", nullptr}},
        {32794, {"document-properties", "properties", nullptr}},
        {34366, {"document-properties", "properties", nullptr}},
        {34756, {"document-properties", "properties", nullptr}},
        {34340, {"network-wired", "properties", nullptr}},
        {34891, {nullptr, "properties", nullptr}},
        {34892, {nullptr, "properties", nullptr}},
        // Help.
        {4064, {"help-about", "about", nullptr}},
        {57664, {"help-contents", "help", nullptr}},
        {57670, {"help-contents", "help", nullptr}},
        {33021, {"help-contents", "help", nullptr}},
        {33003, {"help-faq", "help", nullptr}},
        {33022, {"web-browser", "web", nullptr}},
        {34270, {"web-browser", "web", nullptr}},
        {33030, {"mail-send", "mail", nullptr}},
        {33899, {"mail-send", "mail", nullptr}},
        // The ribbon's own buttons.
        {4121, {nullptr, "chevron-down", nullptr}},
        {9164, {nullptr, "chevron-down", nullptr}},
        {4122, {nullptr, "chevron-up", nullptr}},
        {9163, {nullptr, "chevron-up", nullptr}},
        // Maps.
        {3630, {nullptr, "map", "badge-plus"}},
        {4007, {nullptr, "map", "badge-plus"}},
        {32792, {nullptr, "pane", nullptr}},
        {34707, {nullptr, "map", nullptr}},
        {3976, {nullptr, "export", nullptr}},
        {33566, {nullptr, "export", nullptr}},
        {33511, {nullptr, "auto-layout", nullptr}},
        {32887, {nullptr, "auto-link", nullptr}},
        {6693, {nullptr, "select", nullptr}},
        {6686, {nullptr, "select-area", nullptr}},
        {34250, {nullptr, "hand", nullptr}},
        {34251, {nullptr, "select-area", nullptr}},
        {34252, {nullptr, "select-multiple", nullptr}},
        // The selection-mode button's pictures of the three modes.
        {3946, {nullptr, "hand", nullptr}},
        {3947, {nullptr, "select-area", nullptr}},
        {3948, {nullptr, "select-multiple", nullptr}},
        {2657, {nullptr, "draw-shape", nullptr}},
        {2653, {nullptr, "draw-shape", nullptr}},
        {33536, {nullptr, "map-tips", nullptr}},
        {34166, {nullptr, "analyse-map", nullptr}},
        {3993, {nullptr, "analyse-map", nullptr}},
        {32827, {nullptr, "map-note", nullptr}},
        {3999, {nullptr, "map-note", nullptr}},
        {33836, {nullptr, "map-note", nullptr}},
        {34150, {nullptr, "analyse-map", "badge-play"}},
        {4022, {nullptr, "analyse-map", "badge-play"}},
        {34165, {nullptr, "document", "badge-play"}},
        // The drawing bar: fonts, alignment, colours and line styles.
        {34238, {"preferences-desktop-font", "font", nullptr}},
        {34243, {nullptr, "colour-text", nullptr}},
        {34244, {"format-justify-left", "align-left", nullptr}},
        {34245, {"format-justify-center", "align-center", nullptr}},
        {34246, {"format-justify-right", "align-right", nullptr}},
        {32866, {nullptr, "colour-line", nullptr}},
        {32867, {nullptr, "colour-fill", nullptr}},
        {32868, {nullptr, "colour-fill", nullptr}},
        {32869, {nullptr, "line-width", nullptr}},
        {32870, {nullptr, "line-dash", nullptr}},
        {34241, {nullptr, "arrow-style", nullptr}},
        {34253, {nullptr, "colour-text", "badge-gear"}},
        // Icon sizes and icons of devices, their labels.
        {34255, {nullptr, "select", "badge-plus"}},
        {34256, {nullptr, "select", nullptr}},
        {34257, {nullptr, "select", "badge-close"}},
        {34097, {nullptr, "draw-shape", "badge-wand"}},
        {32899, {nullptr, "text", "badge-close"}},
        {34824, {nullptr, "map-config", "badge-plus"}},
        // Live network, discovery, benchmark and show commands.
        {34823, {nullptr, "map-config", nullptr}},
        {4043, {nullptr, "map-config", nullptr}},
        {34817, {nullptr, "discover", nullptr}},
        {4029, {nullptr, "discover", nullptr}},
        {33158, {nullptr, "discover", nullptr}},
        {33093, {nullptr, "benchmark", nullptr}},
        {116, {nullptr, "benchmark", "badge-play"}},
        {32943, {nullptr, "benchmark", nullptr}},
        {33784, {nullptr, "benchmark", "badge-clock"}},
        {6697, {nullptr, "benchmark", nullptr}},
        {6696, {nullptr, "show-command", nullptr}},
        {6685, {nullptr, "show-command", nullptr}},
        {33840, {nullptr, "terminal", nullptr}},
        {34037, {nullptr, "results", nullptr}},
        {6704, {nullptr, "results", nullptr}},
        {34022, {nullptr, "results", nullptr}},
        {1664, {nullptr, "terminal", nullptr}},
        {1665, {nullptr, "terminal", nullptr}},
        {33096, {nullptr, "terminal", "badge-play"}},
        {33072, {nullptr, "terminal", "badge-gear"}},
        {57714, {nullptr, "password", nullptr}},
        {33543, {nullptr, "password", "badge-gear"}},
        {4037, {nullptr, "discover", "badge-gear"}},
        {4039, {nullptr, "discover", "badge-gear"}},
        {4030, {nullptr, "discover", "badge-close"}},
        // Paths and route tables.
        {32911, {nullptr, "path", nullptr}},
        {33050, {nullptr, "path", nullptr}},
        {33913, {nullptr, "path", "badge-gear"}},
        {34706, {nullptr, "trace-route", nullptr}},
        {33057, {nullptr, "trace-route", "badge-play"}},
        {33604, {nullptr, "import", nullptr}},
        {3892, {nullptr, "import", nullptr}},
        {34704, {nullptr, "trace-route", "badge-clock"}},
        {33138, {nullptr, "route-table", nullptr}},
        {33005, {nullptr, "route-table", nullptr}},
        {33156, {nullptr, "route-table", nullptr}},
        {33157, {nullptr, "route-table", nullptr}},
        {4105, {nullptr, "route-table", "badge-play"}},
        {34136, {nullptr, "route-table", "badge-select"}},
        {4001, {nullptr, "route-table", "badge-select"}},
        {112, {nullptr, "route-table", "badge-gear"}},
        {33607, {nullptr, "path", "badge-play"}},
        {33606, {nullptr, "path", "badge-gear"}},
        // Layer 2 and monitoring.
        {33358, {nullptr, "l2-map", nullptr}},
        {33397, {nullptr, "l2-map", nullptr}},
        {33354, {nullptr, "l2-map", nullptr}},
        {3672, {nullptr, "l2-map", nullptr}},
        // The group icons by which network documents name their pictures:
        // a map, a diagram document, a file archive, a network document.
        {3673, {nullptr, "map", nullptr}},
        {3798, {nullptr, "draw-shape", nullptr}},
        {3799, {nullptr, "archive", nullptr}},
        {3870, {nullptr, "document", nullptr}},
        {34000, {nullptr, "l2-map", nullptr}},
        {33666, {nullptr, "l2-map", nullptr}},
        {33370, {nullptr, "l2-map", nullptr}},
        {1666, {nullptr, "l2-map", nullptr}},
        {33011, {nullptr, "monitor", nullptr}},
        {34431, {nullptr, "monitor", "badge-play"}},
        {33012, {nullptr, "monitor", "badge-play"}},
        {33014, {nullptr, "monitor", "badge-close"}},
        {33018, {nullptr, "monitor", "badge-gear"}},
        {33023, {nullptr, "monitor", "badge-open"}},
        {33110, {nullptr, "monitor", nullptr}},
        // Workspaces, imports and procedures.
        {32793, {nullptr, "workspace", nullptr}},
        {33004, {nullptr, "workspace", "badge-plus"}},
        {32918, {nullptr, "workspace", "badge-open"}},
        {33902, {nullptr, "workspace", "badge-wand"}},
        {33134, {nullptr, "workspace", "badge-close"}},
        {32924, {"document-save", "save", nullptr}},
        {33353, {nullptr, "workspace", "badge-gear"}},
        {33010, {nullptr, "workspace", "badge-gear"}},
        {33064, {nullptr, "password", "badge-select"}},
        {34084, {nullptr, "workspace", "badge-clock"}},
        {34085, {nullptr, "workspace", "badge-open"}},
        {33151, {nullptr, "workspace", "badge-select"}},
        {32944, {nullptr, "workspace", "badge-open"}},
        {33065, {nullptr, "import", nullptr}},
        {4033, {nullptr, "import", nullptr}},
        {33095, {nullptr, "import", nullptr}},
        {33094, {nullptr, "export", nullptr}},
        {33742, {nullptr, "import", nullptr}},
        {33743, {nullptr, "export", nullptr}},
        {34470, {nullptr, "procedure", nullptr}},
        {34530, {nullptr, "procedure", "badge-play"}},
        {34541, {nullptr, "procedure", "badge-select"}},
        {34532, {nullptr, "results", nullptr}},
        // Docking panes, by pane id (the pictures of the pane strip 288).
        {161, {nullptr, "pane", nullptr}},
        {163, {nullptr, "route-table", nullptr}},
        {164, {nullptr, "map", nullptr}},
        {165, {nullptr, "workspace", nullptr}},
        {166, {"edit-find", "find", nullptr}},
        {167, {nullptr, "map", nullptr}},
        {168, {"document-properties", "properties", nullptr}},
        {169, {"document-properties", "properties", nullptr}},
        {170, {nullptr, "results", nullptr}},
        {1523, {nullptr, "path", nullptr}},
        {32993, {nullptr, "monitor", nullptr}},
        {33707, {nullptr, "terminal", nullptr}},
        // Windows and tab groups.
        {9158, {nullptr, "tab-group-h", nullptr}},
        {9157, {nullptr, "tab-group-v", nullptr}},
        {33922, {"preferences-system", "settings", nullptr}},
        {33598, {nullptr, "document", "badge-plus"}},
        {33132, {nullptr, "export", nullptr}},
        {33589, {"document-properties", "properties", nullptr}},
        {34445, {nullptr, "map", "badge-play"}},
        {34446, {nullptr, "map", "badge-clock"}},
        // The map browser: its command and its window.
        {34050, {nullptr, "map", "badge-open"}},
        {286, {nullptr, "map", "badge-open"}},
        // The event console's window.
        {285, {nullptr, "event-console", nullptr}},
    };
    return pictures;
}

QImage ReadSvg(const char* name, int size) {
    QImageReader reader(QString(":/resdeck/icons/%1.svg").arg(QString::fromLatin1(name)));
    reader.setScaledSize(QSize(size, size));
    return reader.read();
}

QPixmap OurPicture(const Picture& p, int size) {
    QImage image = ReadSvg(p.base, size);
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (p.badge) {
        QPainter painter(&image);
        painter.drawImage(0, 0, ReadSvg(p.badge, size));
    }
    return QPixmap::fromImage(image);
}

QIcon OurIcon(const Picture& p) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        const QPixmap pm = OurPicture(p, size);
        if (!pm.isNull())
            icon.addPixmap(pm);
    }
    return icon;
}

// The desktop's theme where it has our generic names; else the theme the
// install script adds, so that offscreen runs and bare window managers see
// the same pictures as a desktop does.
void ChooseTheme() {
    static const bool chosen = [] {
        if (!QIcon::hasThemeIcon("document-open")) {
            const QString before = QIcon::themeName();
            QIcon::setThemeName("Adwaita");
            if (!QIcon::hasThemeIcon("document-open"))
                QIcon::setThemeName(before);
        }
        return true;
    }();
    (void)chosen;
}

// The drawing shapes and tools of the map's draw popup: a line, a
// polyline, a curve, a rectangle, a rounded rectangle, an ellipse, a
// triangle, a cloud, a free hand stroke and a text frame.
QPixmap ShapePicture(unsigned id, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(29, 74, 128), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(219, 232, 248));
    switch (id) {
    case 1437: // rectangle
        p.drawRect(QRectF(4, 7, 24, 18));
        break;
    case 1438: // rounded shape: the ellipse and the rounded rectangle
        p.drawRoundedRect(QRectF(4, 7, 24, 18), 9, 9);
        break;
    case 1439: // rich-text box: a frame with lines of text
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setPen(QPen(QColor(59, 67, 80), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 11), QPointF(24, 11));
        p.drawLine(QPointF(8, 16), QPointF(21, 16));
        p.drawLine(QPointF(8, 21), QPointF(23, 21));
        break;
    case 1641: { // note: a sheet with a folded corner
        p.setBrush(QColor(255, 243, 176));
        const QPointF sheet[] = {{6, 4}, {21, 4}, {27, 10}, {27, 28}, {6, 28}};
        p.drawPolygon(sheet, 5);
        p.setBrush(Qt::NoBrush);
        const QPointF fold[] = {{21, 4}, {21, 10}, {27, 10}};
        p.drawPolyline(fold, 3);
        break;
    }
    case 2652: { // cloud
        QPainterPath cloud;
        cloud.addEllipse(QRectF(4, 13, 12, 12));
        cloud.addEllipse(QRectF(10, 7, 14, 14));
        cloud.addEllipse(QRectF(17, 12, 12, 12));
        cloud.addRect(QRectF(10, 17, 13, 8));
        p.drawPath(cloud.simplified());
        break;
    }
    case 2654: // straight line
        p.drawLine(QPointF(5, 27), QPointF(27, 5));
        break;
    case 1435: // line between two end points
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
        p.drawEllipse(QPointF(6, 26), 2.5, 2.5);
        p.drawEllipse(QPointF(26, 6), 2.5, 2.5);
        break;
    case 3471: { // polyline
        const QPointF l[] = {{4, 26}, {11, 9}, {19, 22}, {28, 6}};
        p.drawPolyline(l, 4);
        break;
    }
    case 3472: { // curve
        QPainterPath curve(QPointF(4, 26));
        curve.cubicTo(QPointF(8, 2), QPointF(24, 30), QPointF(28, 6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        break;
    }
    case 4176: { // free hand stroke
        QPainterPath stroke(QPointF(4, 20));
        stroke.quadTo(QPointF(8, 6), QPointF(13, 16));
        stroke.quadTo(QPointF(18, 26), QPointF(22, 12));
        stroke.quadTo(QPointF(25, 4), QPointF(28, 14));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stroke);
        break;
    }
    case 6341: // text frame
        p.drawRect(QRectF(4, 6, 24, 20));
        p.setPen(QPen(QColor(59, 67, 80), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 11), QPointF(22, 11));
        p.drawLine(QPointF(16, 11), QPointF(16, 22));
        break;
    default:
        return {};
    }
    return pm;
}

bool IsShape(unsigned id) {
    switch (id) {
    case 1435:
    case 1437:
    case 1438:
    case 1439:
    case 1641:
    case 2652:
    case 2654:
    case 3471:
    case 3472:
    case 4176:
    case 6341:
        return true;
    default:
        return false;
    }
}

} // namespace

QIcon Icon(unsigned id) {
    if (IsShape(id)) {
        QIcon icon;
        for (int size : {16, 24, 32})
            icon.addPixmap(ShapePicture(id, size));
        return icon;
    }
    auto it = Pictures().find(id);
    if (it == Pictures().end())
        return {};
    const Picture& p = it->second;
    if (p.theme) {
        ChooseTheme();
        if (QIcon::hasThemeIcon(QString::fromLatin1(p.theme)))
            return QIcon::fromTheme(QString::fromLatin1(p.theme));
    }
    return OurIcon(p);
}

bool HasIcon(unsigned id) {
    return IsShape(id) || Pictures().count(id) != 0;
}

QIcon BundledIcon(unsigned id) {
    if (IsShape(id))
        return Icon(id);
    auto it = Pictures().find(id);
    return it == Pictures().end() ? QIcon() : OurIcon(it->second);
}

std::vector<unsigned> IconIds() {
    std::vector<unsigned> ids;
    for (const auto& entry : Pictures())
        ids.push_back(entry.first);
    for (unsigned id : {1435u, 1437u, 1438u, 1439u, 1641u, 2652u, 2654u, 3471u, 3472u, 4176u, 6341u})
        ids.push_back(id);
    return ids;
}

const std::vector<unsigned>& GroupIconIds() {
    static const std::vector<unsigned> ids = {1440, 3590, 3672, 3673, 3798, 3799, 3870, 4193};
    return ids;
}

QPixmap DrawingStrip() {
    // Resource 34296: the drawing bar's ten commands at 16 x 16, in the
    // order the frame registers them.
    const unsigned ids[] = {34238, 34243, 34244, 34245, 34246, 32867, 32866, 32869, 32870, 34241};
    QPixmap strip(16 * 10, 16);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < 10; ++i)
        p.drawPixmap(i * 16, 0, BundledIcon(ids[i]).pixmap(16, 16));
    return strip;
}

QPixmap PaneIconStrip() {
    // Resource 288: 18 pane icons of 16 x 16 on the mask colour.
    const unsigned pictures[18] = {164, 165, 166, 167, 168, 169, 170,   163,  161,
                                   161, 161, 161, 161, 161, 161, 32993, 1523, 33707};
    QPixmap strip(18 * 16, 16);
    strip.fill(QColor(0, 255, 0));
    QPainter p(&strip);
    for (int i = 0; i < 18; ++i)
        p.drawPixmap(i * 16, 0, BundledIcon(pictures[i]).pixmap(16, 16));
    return strip;
}

QPixmap EventImageStrip() {
    // Resource 175: the event console's images of 16 x 16 on the mask
    // colour: unread (3) and read (4) events, the selected row's mark (10)
    // and the selection column's header (11); the other places are empty.
    const std::pair<int, const char*> pictures[] = {
        {3, "event-unread"}, {4, "event-read"}, {10, "event-selected"}, {11, "event-column"}};
    QPixmap strip(12 * 16, 16);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    for (const auto& [index, name] : pictures)
        p.drawImage(index * 16, 0, ReadSvg(name, 16));
    return strip;
}

} // namespace resdeck
