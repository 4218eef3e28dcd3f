// The flow-chart drawing: boxes and arrows, the tree layout and the JSON text
// the drawing is stored as. Stored drawings come from files others write, so
// their keys and rectangles are range-checked before any sum is taken.
#include "activex/FlowDrawing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace activex {

namespace {
// Holds a flow chart as boxes, arrows that name their end boxes by key, and a map from box key to
// position in the box list. New boxes and arrows draw keys from one shared counter. Code that adds
// boxes goes through PushBox and deletion ends in Reindex, because a stale position would make Box
// return the wrong element. Load parses into a separate drawing and replaces this one only on
// success; Merge builds on Load and then renumbers, while SaveBoxes builds on Save. TreeLayout
// changes nothing but the boxes' rectangles.
constexpr int kGapAlong = 70, kGapAcross = 20, kMargin = 10;

// A whole number within [low, high]; a missing or non-number value gives
// `fallback`, as the text form always did; anything else gives none.
std::optional<int> ReadInt(const QJsonObject& o, const char* name, int low, int high, int fallback) {
    const QJsonValue v = o.value(name);
    // A missing name gives an undefined QJsonValue, which is not a double, so absent values and
    // strings both take this path.
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The tests run on the double because casting one outside int's range is undefined behaviour.
    // 2.5 fails the floor test and 1e12 fails the upper bound before the cast is reached.
    if (d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return static_cast<int>(d);
}

// Formatting is read leniently: a value out of its range keeps the default.
std::optional<FlowColor> ReadColor(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(name);
    // The upper limit leaves room for three 8-bit parts. Fractions and negatives count as unset,
    // so the drawing still loads.
    if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 0xFFFFFF ||
        v.toDouble() != std::floor(v.toDouble()))
        return std::nullopt;
    return static_cast<FlowColor>(v.toDouble());
}

// The fallback serves twice: ReadInt returns it for a missing value, and value_or supplies it for
// one that is out of range or fractional. A width of 2.5 with fallback 1 therefore reads as 1.
int ReadRange(const QJsonObject& o, const char* name, int low, int high, int fallback) {
    return ReadInt(o, name, low, high, fallback).value_or(fallback);
}

// Gives none unless "font" is an object. Inside an object each field is judged alone, so one bad
// field does not discard the others.
std::optional<FlowFont> ReadFont(const QJsonObject& o) {
    const QJsonValue v = o.value("font");
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject f = v.toObject();
    FlowFont font;
    const QString name = f.value("name").toString();
    // The cut counts UTF-16 units and comes before the conversion to UTF-8, so the stored string
    // may be longer than 31 bytes.
    if (!name.isEmpty())
        font.name = name.left(31).toStdString();
    // A missing size becomes 100000, which passes the range test below. A numeric size that fails
    // the test leaves the default FlowFont was built with.
    const double size = f.value("size").toDouble(100000);
    if (size >= 10000 && size <= 16380000 && size == std::floor(size))
        font.size = static_cast<std::int64_t>(size);
    font.bold = f.value("bold").toBool();
    font.italic = f.value("italic").toBool();
    font.underline = f.value("underline").toBool();
    return font;
}

// An unset color writes no name at all, and ReadColor turns a missing name back into none, so
// "unset" survives saving and loading.
void WriteColor(QJsonObject& o, const char* name, const std::optional<FlowColor>& color) {
    if (color)
        o.insert(name, static_cast<qint64>(*color));
}

void WriteFont(QJsonObject& o, const std::optional<FlowFont>& font) {
    if (font)
        o.insert("font", QJsonObject{{"name", QString::fromStdString(font->name)},
                                     {"size", static_cast<qint64>(font->size)},
                                     {"bold", font->bold},
                                     {"italic", font->italic},
                                     {"underline", font->underline}});
}

// Formats a value for the load error messages. Seventeen significant digits identify a double
// exactly, so a value just past a limit is not shown rounded to the limit.
std::string Number(const QJsonValue& v) {
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 17).toStdString() : std::string("none");
}
} // namespace

void FlowDrawing::PushBox(const FlowBox& box) {
    // Must come before push_back: the size at this moment is the position the box is about to
    // take.
    m_boxAt[box.key] = m_boxes.size();
    m_boxes.push_back(box);
}

// Needed after an erase, which shifts later boxes down and leaves their mapped positions wrong.
void FlowDrawing::Reindex() {
    m_boxAt.clear();
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxAt[m_boxes[i].key] = i;
}

int FlowDrawing::AddBox(const QRect& rect, int shape) {
    FlowBox box;
    box.key = m_nextKey++;
    box.rect = rect;
    box.shape = shape;
    PushBox(box);
    return box.key;
}

// Both ends must exist, or no key is used up and none is returned. A box may point to itself, and
// two boxes may be joined more than once.
std::optional<int> FlowDrawing::AddArrow(int originKey, int destinationKey) {
    if (!Box(originKey) || !Box(destinationKey))
        return std::nullopt;
    FlowArrow arrow;
    arrow.key = m_nextKey++;
    arrow.origin = originKey;
    arrow.destination = destinationKey;
    m_arrows.push_back(arrow);
    return arrow.key;
}

// Takes the arrows at either end along with the box, so that no arrow is left naming a missing
// key.
void FlowDrawing::DeleteBox(int key) {
    std::erase_if(m_arrows, [key](const FlowArrow& a) { return a.origin == key || a.destination == key; });
    std::erase_if(m_boxes, [key](const FlowBox& b) { return b.key == key; });
    Reindex();
}

void FlowDrawing::DeleteArrow(int key) {
    std::erase_if(m_arrows, [key](const FlowArrow& a) { return a.key == key; });
}

// The key counter is left alone, so boxes added afterwards do not reuse keys handed out before.
void FlowDrawing::Clear() {
    m_boxes.clear();
    m_boxAt.clear();
    m_arrows.clear();
}

// The pointer leads into m_boxes, so adding or deleting boxes can invalidate it. An unknown key
// gives null.
FlowBox* FlowDrawing::Box(int key) {
    const auto it = m_boxAt.find(key);
    return it == m_boxAt.end() ? nullptr : &m_boxes[it->second];
}

const FlowBox* FlowDrawing::Box(int key) const {
    return const_cast<FlowDrawing*>(this)->Box(key);
}

// Node ids are not indexed and may repeat, since LoadBox gives -1 to boxes without one; the first
// match in list order wins.
FlowBox* FlowDrawing::BoxByNode(int nodeId) {
    auto it = std::find_if(m_boxes.begin(), m_boxes.end(),
                           [nodeId](const FlowBox& b) { return b.nodeId == nodeId; });
    return it == m_boxes.end() ? nullptr : &*it;
}

FlowArrow* FlowDrawing::Arrow(int key) {
    auto it =
        std::find_if(m_arrows.begin(), m_arrows.end(), [key](const FlowArrow& a) { return a.key == key; });
    return it == m_arrows.end() ? nullptr : &*it;
}

// The pointers lead into m_arrows and hold only until arrows are added or removed.
std::vector<const FlowArrow*> FlowDrawing::Incoming(int boxKey) const {
    std::vector<const FlowArrow*> out;
    for (const FlowArrow& a : m_arrows)
        if (a.destination == boxKey)
            out.push_back(&a);
    return out;
}

// Results keep the order of m_arrows, which TreeLayout uses as the order of siblings.
std::vector<const FlowArrow*> FlowDrawing::Outgoing(int boxKey) const {
    std::vector<const FlowArrow*> out;
    for (const FlowArrow& a : m_arrows)
        if (a.origin == boxKey)
            out.push_back(&a);
    return out;
}

// Searches from the back, so where boxes overlap the one added last is found.
const FlowBox* FlowDrawing::BoxAt(const QPoint& point) const {
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it)
        if (it->rect.contains(point))
            return &*it;
    return nullptr;
}

QRect FlowDrawing::Bounds() const {
    // Uniting with a null rectangle returns the other one, so the origin is not drawn into the
    // bounds. An empty drawing gives a null rectangle.
    QRect bounds;
    for (const FlowBox& b : m_boxes)
        bounds = bounds.united(b.rect);
    return bounds;
}

// Works in two passes per root: measure finds the space each subtree needs, then place moves the
// boxes. With a root key only that box's tree moves; an unknown key moves nothing.
void FlowDrawing::TreeLayout(std::optional<int> rootKey, bool horizontal) {
    std::vector<int> roots;
    if (rootKey) {
        if (Box(*rootKey))
            roots.push_back(*rootKey);
    } else {
        for (const FlowBox& b : m_boxes)
            if (Incoming(b.key).empty())
                roots.push_back(b.key);
        // In a ring such as A to B to A each box has an incoming arrow, so none qualifies as a
        // root and the first box starts the tree.
        if (roots.empty() && !m_boxes.empty())
            roots.push_back(m_boxes.front().key);
    }
    // Depth and size of each subtree across the growth direction; a box
    // reached twice (or through a cycle) is placed once, where first met.
    std::set<int> placed;
    std::map<int, std::vector<int>> children;
    std::map<int, int> extent;
    auto across = [horizontal](const QRect& r) { return horizontal ? r.height() : r.width(); };
    auto along = [horizontal](const QRect& r) { return horizontal ? r.width() : r.height(); };
    // Returns the larger of the box's own size and its children's total with gaps. Children of 50
    // and 30 under a box of 60 give 50 + 20 + 30 = 100, so the extent is 100.
    std::function<int(int)> measure = [&](int key) {
        // Marked before the recursion, so an arrow leading back here finds the box placed and the
        // recursion ends.
        placed.insert(key);
        int sum = 0;
        for (const FlowArrow* a : Outgoing(key))
            if (!placed.count(a->destination)) {
                children[key].push_back(a->destination);
                sum += measure(a->destination) + kGapAcross;
            }
        if (sum > 0)
            sum -= kGapAcross;
        extent[key] = std::max(sum, across(Box(key)->rect));
        return extent[key];
    };
    std::function<void(int, int, int)> place = [&](int key, int depthPos, int acrossPos) {
        FlowBox* box = Box(key);
        // Centres the box over its subtree: extent 100 and size 60 give an offset of 20.
        const int offset = (extent[key] - across(box->rect)) / 2;
        if (horizontal)
            box->rect.moveTo(depthPos, acrossPos + offset);
        else
            box->rect.moveTo(acrossPos + offset, depthPos);
        int childAcross = acrossPos;
        int childSum = 0;
        for (int child : children[key])
            childSum += extent[child] + kGapAcross;
        if (childSum > 0)
            childSum -= kGapAcross;
        // Centres the children when the box is the wider one: extent 60 and a child of 30 shift
        // the child by 15. Otherwise the shift is 0.
        childAcross += (extent[key] - childSum) / 2;
        for (int child : children[key]) {
            // The next level starts past this box's own length, so children of a longer sibling
            // start further along.
            place(child, depthPos + along(box->rect) + kGapAlong, childAcross);
            childAcross += extent[child] + kGapAcross;
        }
    };
    int acrossPos = kMargin;
    for (int root : roots) {
        if (placed.count(root) && !rootKey)
            continue;
        const QRect start = Box(root)->rect;
        measure(root);
        const int depthPos = rootKey ? (horizontal ? start.left() : start.top()) : kMargin;
        // Takes off the offset that place will add, so the given root stays put: start 200, extent
        // 100 and size 60 give 180, and 180 + 20 is 200 again.
        const int from = rootKey
                             ? (horizontal ? start.top() : start.left()) - (extent[root] - across(start)) / 2
                             : acrossPos;
        // The clamp keeps the tree from starting below 0; a root near the edge is then pushed
        // inwards.
        place(root, depthPos, std::max(from, 0));
        acrossPos += extent[root] + kGapAcross;
    }
}

// Boxes are written in list order, which BoxAt depends on after reloading. The key counter is not
// stored; Load rebuilds it from the keys it reads.
std::string FlowDrawing::Save() const {
    QJsonArray boxes;
    for (const FlowBox& b : m_boxes) {
        QJsonObject o{{"key", b.key},
                      {"node", b.nodeId},
                      {"shape", b.shape},
                      {"x", b.rect.x()},
                      {"y", b.rect.y()},
                      {"w", b.rect.width()},
                      {"h", b.rect.height()},
                      {"text", QString::fromStdString(b.text)},
                      {"tag", QString::fromStdString(b.tag)},
                      {"frameStyle", b.frameStyle},
                      {"frameWidth", b.frameWidth}};
        WriteColor(o, "fill", b.fillColor);
        WriteColor(o, "frame", b.frameColor);
        WriteColor(o, "textColor", b.textColor);
        WriteFont(o, b.font);
        boxes.append(o);
    }
    QJsonArray arrows;
    for (const FlowArrow& a : m_arrows) {
        QJsonObject o{{"key", a.key},         {"from", a.origin},
                      {"to", a.destination},  {"label", QString::fromStdString(a.label)},
                      {"branch", a.branch},   {"route", a.route},
                      {"style", a.lineStyle}, {"width", a.lineWidth},
                      {"head", a.head}};
        WriteColor(o, "color", a.color);
        WriteFont(o, a.font);
        arrows.append(o);
    }
    const QJsonObject root{{"boxes", boxes}, {"arrows", arrows}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

// Keeps the original keys and takes an arrow only if both its ends are chosen, so the text loads
// by itself.
std::string FlowDrawing::SaveBoxes(const std::set<int>& boxKeys) const {
    FlowDrawing part;
    for (const FlowBox& b : m_boxes)
        if (boxKeys.count(b.key))
            part.PushBox(b);
    for (const FlowArrow& a : m_arrows)
        if (boxKeys.count(a.origin) && boxKeys.count(a.destination))
            part.m_arrows.push_back(a);
    return part.Save();
}

// Returns the new keys in the order of the loaded boxes. Text that does not load changes nothing
// and gives an empty list.
std::vector<int> FlowDrawing::Merge(const std::string& text) {
    FlowDrawing part;
    if (!part.Load(text))
        return {};
    std::map<int, int> keys;
    std::vector<int> added;
    for (FlowBox b : part.m_boxes) {
        // Two statements: in one, the new key would be stored under itself.
        const int oldKey = b.key;
        b.key = m_nextKey++;
        keys[oldKey] = b.key;
        PushBox(b);
        added.push_back(b.key);
    }
    for (FlowArrow a : part.m_arrows) {
        a.key = m_nextKey++;
        // Load has dropped arrows without both boxes, so these lookups find keys stored by the
        // loop above.
        a.origin = keys[a.origin];
        a.destination = keys[a.destination];
        m_arrows.push_back(a);
    }
    return added;
}

bool FlowDrawing::LoadBox(const QJsonObject& o, int index) {
    const std::string which = "Box " + std::to_string(index + 1) + " of the drawing";
    // The fallback 0 lies below the lowest key, so a missing key is refused by the same test as a
    // bad one.
    const auto key = ReadInt(o, "key", 1, kMaxKey, 0);
    if (!key || *key <= 0) {
        m_loadError = which + " has the key " + Number(o.value("key")) + "; keys run from 1 to " +
                      std::to_string(kMaxKey) + ".";
        return false;
    }
    // A second box with this key would take over the index entry and leave the first one
    // unreachable by key.
    if (Box(*key)) {
        m_loadError = which + " repeats the key " + std::to_string(*key) + ".";
        return false;
    }
    const auto x = ReadInt(o, "x", -kMaxCoordinate, kMaxCoordinate, 0);
    const auto y = ReadInt(o, "y", -kMaxCoordinate, kMaxCoordinate, 0);
    // Sides under 1 have always been read as 1.
    const auto w = ReadInt(o, "w", INT_MIN, kMaxSide, 1);
    // The low bound INT_MIN lets zero and negative sides through to be raised to 1 later; a side
    // above kMaxSide or a fractional one refuses the box.
    const auto h = ReadInt(o, "h", INT_MIN, kMaxSide, 1);
    if (!x || !y || !w || !h) {
        m_loadError = which + " (key " + std::to_string(*key) + ") lies outside the drawing area: x " +
                      Number(o.value("x")) + ", y " + Number(o.value("y")) + ", width " +
                      Number(o.value("w")) + ", height " + Number(o.value("h")) + "; corners lie within " +
                      std::to_string(kMaxCoordinate) + " of the origin and sides up to " +
                      std::to_string(kMaxSide) + ".";
        return false;
    }
    FlowBox b;
    b.key = *key;
    b.nodeId = o.value("node").toInt(-1);
    b.shape = o.value("shape").toInt();
    b.rect = QRect(*x, *y, std::max(*w, 1), std::max(*h, 1));
    b.text = o.value("text").toString().toStdString();
    b.tag = o.value("tag").toString().toStdString();
    b.fillColor = ReadColor(o, "fill");
    b.frameColor = ReadColor(o, "frame");
    b.textColor = ReadColor(o, "textColor");
    b.frameStyle = ReadRange(o, "frameStyle", kLineSolid, kLineDashDotDot, kLineSolid);
    b.frameWidth = ReadRange(o, "frameWidth", 1, kMaxLineWidth, 1);
    b.font = ReadFont(o);
    PushBox(b);
    // Keeps the counter above the keys loaded so far, so new items do not collide with them.
    m_nextKey = std::max(m_nextKey, b.key + 1);
    return true;
}

// A refusal leaves boxes and arrows as they were and sets only m_loadError.
bool FlowDrawing::Load(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        m_loadError = error.error != QJsonParseError::NoError
                          ? "The drawing does not read: " + error.errorString().toStdString() + " at byte " +
                                std::to_string(error.offset) + "."
                          : std::string("The drawing does not read: it is not an object.");
        return false;
    }
    FlowDrawing loaded;
    int index = 0;
    // A missing "boxes" reads as an empty array, so an empty object loads as an empty drawing. An
    // entry that is not an object becomes an empty one and fails on its key.
    for (const QJsonValue& v : doc.object().value("boxes").toArray())
        if (!loaded.LoadBox(v.toObject(), index++)) {
            // The message was written into the temporary drawing, which is about to be destroyed.
            m_loadError = loaded.m_loadError;
            return false;
        }
    index = 0;
    // Must follow the boxes, since both ends of an arrow are looked up among those already loaded.
    for (const QJsonValue& v : doc.object().value("arrows").toArray()) {
        const QJsonObject o = v.toObject();
        ++index;
        FlowArrow a;
        a.key = o.value("key").toInt();
        if (a.key > kMaxKey) {
            m_loadError = "Arrow " + std::to_string(index) + " of the drawing has the key " +
                          std::to_string(a.key) + "; keys run to " + std::to_string(kMaxKey) + ".";
            return false;
        }
        a.origin = o.value("from").toInt();
        a.destination = o.value("to").toInt();
        a.label = o.value("label").toString().toStdString();
        a.branch = o.value("branch").toInt();
        a.route = ReadRange(o, "route", kRouteCurve, kRoutePerpendicular, kRoutePolyline);
        a.lineStyle = ReadRange(o, "style", kLineSolid, kLineDashDotDot, kLineSolid);
        a.lineWidth = ReadRange(o, "width", 1, kMaxLineWidth, 1);
        a.head = ReadRange(o, "head", 1, kArrowHeads, 1);
        a.color = ReadColor(o, "color");
        a.font = ReadFont(o);
        // An arrow whose box is gone is dropped rather than refusing the drawing.
        if (!loaded.Box(a.origin) || !loaded.Box(a.destination))
            continue;
        loaded.m_arrows.push_back(a);
        loaded.m_nextKey = std::max(loaded.m_nextKey, a.key + 1);
    }
    *this = std::move(loaded);
    m_loadError.clear();
    return true;
}

} // namespace activex
