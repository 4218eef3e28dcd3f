// Everything that sits on a map page: the draw-object base with kind, type,
// state, deletion mark and bounds, and the map components built on it.
// Components hold plain data; drawing and hit testing live elsewhere.
#pragma once

#include "canvas/CanvasIds.h"

#include <QColor>
#include <QPointF>
#include <QRect>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace canvas {

using ObjectId = std::uint64_t;

// A new object id (a QVGuid2 value, carrying the host id).
ObjectId NewObjectId();

class CDrawObject {
public:
    CDrawObject(std::uint16_t baseType, std::uint16_t type) : m_baseType(baseType), m_type(type) {}
    virtual ~CDrawObject() = default;

    std::uint16_t GetBaseType() const { return m_baseType; }
    std::uint16_t GetType() const { return m_type; }
    void SetType(std::uint16_t type) { m_type = type; }

    std::uint32_t GetState() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }

    // Deleted objects stay in the map so that undo can bring them back; they
    // are neither drawn, hit nor saved.
    bool IsDeleted() const { return m_deleted; }
    void SetDeleted(bool deleted) { m_deleted = deleted; }

    // Highlighted objects are drawn with a halo until the highlight is
    // cleared; it is a view state, not part of the page file.
    bool IsHighlighted() const { return m_highlighted; }
    void SetHighlighted(bool on) { m_highlighted = on; }

    ObjectId GetId() const { return m_id; }
    void SetId(ObjectId id) { m_id = id; }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    // Bounds in map (logical) units at zoom 1.
    const QRect& GetRect() const { return m_rect; }
    void SetRect(const QRect& rect) { m_rect = rect; }
    QPoint Center() const {
        return QPoint(m_rect.x() + m_rect.width() / 2, m_rect.y() + m_rect.height() / 2);
    }

    virtual std::unique_ptr<CDrawObject> Clone() const = 0;

private:
    std::uint16_t m_baseType;
    std::uint16_t m_type;
    std::uint32_t m_state = 1;
    bool m_deleted = false;
    bool m_highlighted = false;
    ObjectId m_id = 0;
    std::string m_name;
    QRect m_rect;
};

class CCompBase : public CDrawObject {
public:
    using CDrawObject::CDrawObject;
    // The expand marker in the object's top-right corner, through which the
    // engineer asks for the neighbours of a device or a site (map units).
    QRect GetExpandMarkerRect() const;
    static constexpr int kExpandMarkerSize = 12;
    // The part of the object at a map point: 1 the expand marker, 0 the
    // object itself, -1 neither.
    virtual int HitTestPart(QPoint mapPoint) const;
};

// A device symbol. Its type is the device type; the symbol id picks the
// picture (0: the default symbol of the type). The code of another kind of
// object (a text, a link, a switch port …) is never a device's type: code
// that sees such a type takes the object for that kind, so a device built
// with one is an unknown device instead.
class CCompDevice : public CCompBase {
public:
    explicit CCompDevice(std::uint16_t deviceType = kTypeRouter)
        : CCompBase(kBaseDevice, IsDeviceType(deviceType) ? deviceType : std::uint16_t{kTypeUnknownDevice}) {}
    // False for the type codes of the other objects on a page.
    static bool IsDeviceType(long long type);
    // The name under which the workspace topology knows the device.
    const std::string& GetDevNmgrID() const { return m_nmgrId.empty() ? GetName() : m_nmgrId; }
    void SetDevNmgrID(const std::string& id) { m_nmgrId = id; }
    int GetSymbolID() const { return m_symbolId; }
    void SetSymbolID(int id) { m_symbolId = id; }
    int GetDefaultSymbolID() const { return GetType(); }
    // The colour drawn behind the symbol (a colour category of the map gives
    // it); an invalid colour draws none.
    QColor GetBackColor() const { return m_back; }
    void SetBackColor(QColor color) { m_back = color; }
    // The device's end of a path drawn for it: 0 none, 1 the A end (source),
    // 2 the B end (destination); shown as the path's source or destination
    // mark on the symbol.
    int GetABType() const { return m_abType; }
    void SetABType(int role) {
        m_abType = role;
        std::uint32_t state = GetState() & ~(kStatePathSource | kStatePathDestination);
        if (role == 1)
            state |= kStatePathSource;
        else if (role == 2)
            state |= kStatePathDestination;
        SetState(state);
    }
    // The site object that holds the device as one of its border devices
    // (0: none).
    ObjectId GetParentObjectID() const { return m_parent; }
    void SetParentObjectID(ObjectId id) { m_parent = id; }
    // The font of the name under the symbol, as a QFont description (empty:
    // the map's font for device names).
    const std::string& GetNameFont() const { return m_nameFont; }
    void SetNameFont(const std::string& font) { m_nameFont = font; }
    // The symbol's size level: 0 small, 1 normal, 2 large, drawn with the
    // side IconSide gives; a device drawn at another size is of the level
    // nearest to it.
    static int IconSide(int level) { return level <= 0 ? 28 : level == 1 ? 40 : 56; }
    int GetIconSizeLevel() const {
        const int side = GetRect().width();
        return side >= 48 ? 2 : side >= 34 ? 1 : 0;
    }
    // The bounds the symbol has at the level, around its centre.
    QRect RectOfIconSizeLevel(int level) const {
        QRect rect(0, 0, IconSide(level), IconSide(level));
        rect.moveCenter(GetRect().center());
        return rect;
    }
    // Devices that stand for a workspace device (not clouds, LANs or ports).
    bool IsRealDevice() const;
    // The symbol's part at a map point: 1 the expand marker, 0 the symbol or
    // the name below it, -1 neither.
    int HitTestPart(QPoint mapPoint) const override;
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompDevice>(*this); }

protected:
    struct SwitchPortKind {};
    explicit CCompDevice(SwitchPortKind) : CCompBase(kBaseDevice, kTypeSwitchPort) {}

private:
    std::string m_nmgrId;
    int m_symbolId = 0;
    QColor m_back;
    int m_abType = 0;
    ObjectId m_parent = 0;
    std::string m_nameFont;
};

class CCompSwitch : public CCompDevice {
public:
    CCompSwitch() : CCompDevice(kTypeSwitch) {}
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompSwitch>(*this); }
};

class CCompSwitchPort : public CCompDevice {
public:
    CCompSwitchPort() : CCompDevice(SwitchPortKind{}) {}
    const std::string& GetSwitchName() const { return m_switch; }
    void SetSwitchName(const std::string& name) { m_switch = name; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompSwitchPort>(*this); }

private:
    std::string m_switch;
};

// How a line is stroked: its dash style (0 solid, 1 dash, 2 dot, 3 dash-dot,
// 4 dash-dot-dot) and its arrow heads (0 none; 1 to 11 pick the ends and the
// kind of head, see ArrowHeadsOf).
constexpr int kDashStyleCount = 5;
constexpr int kArrowStyleCount = 11;
enum class ArrowHead { None, Filled, Open };
struct ArrowHeads {
    ArrowHead start = ArrowHead::None;
    ArrowHead end = ArrowHead::None;
};
ArrowHeads ArrowHeadsOf(int arrowStyle);

// A link between two interface ends, each named by device and port.
class CCompLink : public CCompBase {
public:
    CCompLink() : CCompBase(kBaseLinkObject, kTypeLink) {}
    const std::string& GetDevName(int end) const { return m_ends[end & 1].device; }
    const std::string& GetPortName(int end) const { return m_ends[end & 1].port; }
    void SetEnd(int end, const std::string& device, const std::string& port) {
        m_ends[end & 1] = {device, port};
    }
    QColor GetColor() const { return m_color; }
    void SetColor(QColor color) { m_color = color; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetDashStyle() const { return m_dash; }
    void SetDashStyle(int dash) { m_dash = dash; }
    int GetArrowStyle() const { return m_arrow; }
    void SetArrowStyle(int arrow) { m_arrow = arrow; }
    // The font of the port names at its ends, as a QFont description (empty:
    // the map's font for port names), and whether they are written straight
    // on the map rather than on a light box.
    const std::string& GetPortFont() const { return m_portFont; }
    void SetPortFont(const std::string& font) { m_portFont = font; }
    bool IsPortLabelTransparent() const { return m_portTransparent; }
    void SetPortLabelTransparent(bool transparent) { m_portTransparent = transparent; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompLink>(*this); }

private:
    struct End {
        std::string device;
        std::string port;
    };
    End m_ends[2];
    QColor m_color = QColor(40, 80, 160);
    int m_width = 1;
    int m_dash = 0;
    int m_arrow = 0;
    std::string m_portFont;
    bool m_portTransparent = false;
};

// A simple shape the engineer draws (base kind 3): a line, a rectangle, an
// ellipse, a rounded rectangle or a cloud in its bounds. A line runs from the top-left to the bottom-right
// corner of its bounds, or between the other two corners, so moving the
// bounds moves the whole line.
class CCompSimple : public CCompBase {
public:
    explicit CCompSimple(std::uint16_t shape = kShapeRectangle) : CCompBase(kBaseShape, shape) {}
    static bool IsShapeType(long long type) {
        return type == kShapeLine || type == kShapeRectangle || type == kShapeEllipse ||
               type == kShapeRoundRect || type == kShapeCloud || IsStrokeType(type);
    }
    static bool IsStrokeType(long long type) {
        return type == kShapeFreehand || type == kShapePolyline || type == kShapeCurve;
    }
    bool IsStroke() const { return IsStrokeType(GetType()); }
    // A stroke's points: its bounds become theirs, and the points follow
    // the bounds when the shape is moved.
    void SetStroke(const std::vector<QPoint>& points);
    std::vector<QPointF> GetStroke() const;
    // The points as fractions of the bounds (0 to 1), as a page keeps them.
    const std::vector<QPointF>& GetStrokeFractions() const { return m_stroke; }
    void SetStrokeFractions(std::vector<QPointF> fractions) { m_stroke = std::move(fractions); }
    bool IsLine() const { return GetType() == kShapeLine; }
    // A line from a to b: its bounds and which diagonal it takes.
    void SetLine(QPoint a, QPoint b);
    void GetLine(QPoint& a, QPoint& b) const;
    bool IsAntiDiagonal() const { return m_antiDiagonal; }
    void SetAntiDiagonal(bool anti) { m_antiDiagonal = anti; }
    QColor GetLineColor() const { return m_line; }
    void SetLineColor(QColor color) { m_line = color; }
    // A shape without fill shows what lies under it.
    bool IsFilled() const { return m_filled; }
    QColor GetFillColor() const { return m_fill; }
    void SetFillColor(QColor color) {
        m_fill = color;
        m_filled = true;
    }
    void SetNoFill() { m_filled = false; }
    int GetLineWidth() const { return m_width; }
    void SetLineWidth(int width) { m_width = width; }
    int GetDashStyle() const { return m_dash; }
    void SetDashStyle(int dash) { m_dash = dash; }
    int GetArrowStyle() const { return m_arrow; }
    void SetArrowStyle(int arrow) { m_arrow = arrow; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompSimple>(*this); }

private:
    bool m_antiDiagonal = false;
    std::vector<QPointF> m_stroke;
    QColor m_line = Qt::black;
    QColor m_fill = Qt::white;
    bool m_filled = false;
    int m_width = 1;
    int m_dash = 0;
    int m_arrow = 0;
};

// Free text on the map (type 52), or a map note (type 65).
class CCompText : public CCompBase {
public:
    explicit CCompText(std::uint16_t type = kTypeText)
        : CCompBase(kBaseText, type), m_fill(DefaultFill(type)) {}
    // A text stands on the map itself; a note on its yellow paper.
    static QColor DefaultFill(std::uint16_t type) {
        return type == kTypeMapNote ? QColor(255, 250, 200) : QColor(Qt::transparent);
    }
    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    QColor GetTextColor() const { return m_color; }
    void SetTextColor(QColor color) { m_color = color; }
    // 0 left, 1 centred, 2 right.
    int GetAlignment() const { return m_align; }
    void SetAlignment(int align) { m_align = align; }
    // The font as QFont::toString() text; empty draws in the map's own font.
    const std::string& GetFont() const { return m_font; }
    void SetFont(const std::string& font) { m_font = font; }
    // The background behind the text; a transparent one is not drawn.
    QColor GetFillColor() const { return m_fill; }
    void SetFillColor(QColor color) { m_fill = color; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompText>(*this); }

private:
    std::string m_text;
    QColor m_color = Qt::black;
    int m_align = 0;
    std::string m_font;
    QColor m_fill;
};

// A label attached to an owner object by name: its value type says what it
// shows (0 free text, others a property of the owner), its texts the lines.
class CCompLabel : public CCompBase {
public:
    CCompLabel() : CCompBase(kBaseText, kTypeLabel) {}
    const std::string& GetOwnerName() const { return m_owner; }
    void SetOwnerName(const std::string& owner) { m_owner = owner; }
    // The device a label belongs to, and for a port label (value type 9) the
    // port it names (its first line); empty otherwise.
    const std::string& GetDeviceName() const { return m_owner; }
    std::string GetPortName() const {
        return m_valueType == kPortLabel && !m_texts.empty() ? m_texts.front() : "";
    }
    static constexpr int kPortLabel = 9;
    int GetValueType() const { return m_valueType; }
    void SetValueType(int type) { m_valueType = type; }
    const std::vector<std::string>& GetTexts() const { return m_texts; }
    void SetTexts(std::vector<std::string> texts) { m_texts = std::move(texts); }
    const std::string& GetAlias() const { return m_alias; }
    void SetAlias(const std::string& alias) { m_alias = alias; }
    bool IsAlarm() const { return m_alarm; }
    void SetAlarm(bool alarm) { m_alarm = alarm; }
    // As for a text: the font as QFont::toString() text (empty: the map's
    // own), and a background that is not drawn while transparent.
    const std::string& GetFont() const { return m_font; }
    void SetFont(const std::string& font) { m_font = font; }
    QColor GetFillColor() const { return m_fill; }
    void SetFillColor(QColor color) { m_fill = color; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompLabel>(*this); }

private:
    std::string m_owner;
    int m_valueType = 0;
    std::vector<std::string> m_texts;
    std::string m_alias;
    bool m_alarm = false;
    std::string m_font;
    QColor m_fill = Qt::transparent;
};

// A box of formatted text (type 70), such as the title of a map drawn from
// a group. The text is kept as Qt rich text (HTML), so fonts, colours and
// alignment survive the page file; the box is filled and framed behind it.
class CCompRichText : public CCompBase {
public:
    CCompRichText() : CCompBase(kBaseText, kTypeRichText) {}
    // Rich-text boxes and the notes with a hyperlink, which are drawn, saved
    // and formatted as such boxes.
    static bool IsRichTextType(long long type) { return type == kTypeRichText || type == kTypeNoteHyperlink; }
    const std::string& GetRichText() const { return m_html; }
    void SetRichText(const std::string& html) { m_html = html; }
    // The text without its formatting, one line per paragraph.
    std::string GetPlainText() const;
    // The font of the text as QFont::toString() text: its first character's
    // (the box's own font while it holds no text).
    std::string GetFont() const;
    // Gives all of the text the font (face, size, weight, italic, underline,
    // strike-out); the colours and alignment of its parts stay theirs.
    void SetFont(const std::string& font);
    QColor GetFillColor() const { return m_fill; }
    void SetFillColor(QColor color) { m_fill = color; }
    QColor GetFrameColor() const { return m_frame; }
    void SetFrameColor(QColor color) { m_frame = color; }
    // 0 draws no frame.
    int GetFrameWidth() const { return m_frameWidth; }
    void SetFrameWidth(int width) { m_frameWidth = width; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompRichText>(*this); }

protected:
    explicit CCompRichText(std::uint16_t type) : CCompBase(kBaseText, type) {}

private:
    std::string m_html;
    QColor m_fill = Qt::white;
    QColor m_frame = Qt::black;
    int m_frameWidth = 1;
};

// The parameters of a note's hyperlink: key -> pair, whose second text is
// the value read for the key.
using HyperlinkParams = std::map<std::string, std::pair<std::string, std::string>>;

// A note with a hyperlink (type 73): a rich-text box whose click follows its
// link. The kind says what the link opens (-1 none, 0 a show-command result
// named by the note's own fields, 1 a stored show-command result, 2 an
// address, 4 an attached file, 14 a one-IP table); what else it needs is in
// the parameters. The link text is what the note shows of the link.
class CCompRichTextHyperlink : public CCompRichText {
public:
    static constexpr int kNoLink = -1;
    CCompRichTextHyperlink() : CCompRichText(kTypeNoteHyperlink) {}
    void GetLinkFunPara(HyperlinkParams& params, int& kind, std::string& text) const {
        params = m_params;
        kind = m_kind;
        text = m_linkText;
    }
    void SetLinkFunPara(const HyperlinkParams& params, int kind, const std::string& text) {
        m_params = params;
        m_kind = kind;
        m_linkText = text;
    }
    // The show-command result a kind-0 link names: the device, the data
    // folder below the map's data folder, the command and when it ran.
    const std::string& GetDevice() const { return m_device; }
    void SetDevice(const std::string& device) { m_device = device; }
    const std::string& GetDataFolder() const { return m_dataFolder; }
    void SetDataFolder(const std::string& folder) { m_dataFolder = folder; }
    const std::string& GetShowCommand() const { return m_command; }
    void SetShowCommand(const std::string& command) { m_command = command; }
    const std::string& GetExecTime() const { return m_execTime; }
    void SetExecTime(const std::string& time) { m_execTime = time; }
    std::unique_ptr<CDrawObject> Clone() const override {
        return std::make_unique<CCompRichTextHyperlink>(*this);
    }

private:
    HyperlinkParams m_params;
    int m_kind = kNoLink;
    std::string m_linkText;
    std::string m_device;
    std::string m_dataFolder;
    std::string m_command;
    std::string m_execTime;
};

// A site: a named area of the map that groups devices. Its title is the
// alias when it has one (else its name), written in the title font; the
// description, when shown, is written below it in its own font. Fonts are
// QFont::toString() texts, empty for the map's own.
class CCompSite : public CCompBase {
public:
    CCompSite() : CCompBase(kBaseLinkObject, kTypeSite) {}
    QColor GetFillColor() const { return m_fill; }
    void SetFillColor(QColor color) { m_fill = color; }
    const std::string& GetAlias() const { return m_alias; }
    void SetAlias(const std::string& alias) { m_alias = alias; }
    const std::string& GetTitle() const { return m_alias.empty() ? GetName() : m_alias; }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }
    bool IsDescriptionShown() const { return m_showDescription; }
    void ShowDescription(bool show) { m_showDescription = show; }
    const std::string& GetTitleFont() const { return m_titleFont; }
    void SetTitleFont(const std::string& font) { m_titleFont = font; }
    const std::string& GetDescriptionFont() const { return m_descriptionFont; }
    void SetDescriptionFont(const std::string& font) { m_descriptionFont = font; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompSite>(*this); }

private:
    QColor m_fill = QColor(235, 242, 250);
    std::string m_alias;
    std::string m_description;
    bool m_showDescription = false;
    std::string m_titleFont;
    std::string m_descriptionFont;
};

// A device group of the workspace shown as one object (type 66): a named
// box that stands for the group's devices.
class CCompDeviceGroup : public CCompBase {
public:
    CCompDeviceGroup() : CCompBase(kBaseLinkObject, kTypeDeviceGroup) {}
    QColor GetFillColor() const { return m_fill; }
    void SetFillColor(QColor color) { m_fill = color; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompDeviceGroup>(*this); }

private:
    QColor m_fill = QColor(245, 240, 225);
};

} // namespace canvas
