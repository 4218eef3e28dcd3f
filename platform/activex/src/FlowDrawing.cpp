// The flow-chart drawing: boxes and arrows, the tree layout and the JSON text
// the drawing is stored as.
#include "activex/FlowDrawing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace activex {

namespace {
constexpr int kGapAlong = 70, kGapAcross = 20, kMargin = 10;
}

int FlowDrawing::AddBox(const QRect& rect, int shape) {
    FlowBox box;
    box.key = m_nextKey++;
    box.rect = rect;
    box.shape = shape;
    m_boxes.push_back(box);
    return box.key;
}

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

void FlowDrawing::DeleteBox(int key) {
    std::erase_if(m_arrows, [key](const FlowArrow& a) { return a.origin == key || a.destination == key; });
    std::erase_if(m_boxes, [key](const FlowBox& b) { return b.key == key; });
}

void FlowDrawing::DeleteArrow(int key) {
    std::erase_if(m_arrows, [key](const FlowArrow& a) { return a.key == key; });
}

void FlowDrawing::Clear() {
    m_boxes.clear();
    m_arrows.clear();
}

FlowBox* FlowDrawing::Box(int key) {
    auto it = std::find_if(m_boxes.begin(), m_boxes.end(), [key](const FlowBox& b) { return b.key == key; });
    return it == m_boxes.end() ? nullptr : &*it;
}

const FlowBox* FlowDrawing::Box(int key) const {
    return const_cast<FlowDrawing*>(this)->Box(key);
}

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

std::vector<const FlowArrow*> FlowDrawing::Incoming(int boxKey) const {
    std::vector<const FlowArrow*> out;
    for (const FlowArrow& a : m_arrows)
        if (a.destination == boxKey)
            out.push_back(&a);
    return out;
}

std::vector<const FlowArrow*> FlowDrawing::Outgoing(int boxKey) const {
    std::vector<const FlowArrow*> out;
    for (const FlowArrow& a : m_arrows)
        if (a.origin == boxKey)
            out.push_back(&a);
    return out;
}

const FlowBox* FlowDrawing::BoxAt(const QPoint& point) const {
    for (auto it = m_boxes.rbegin(); it != m_boxes.rend(); ++it)
        if (it->rect.contains(point))
            return &*it;
    return nullptr;
}

QRect FlowDrawing::Bounds() const {
    QRect bounds;
    for (const FlowBox& b : m_boxes)
        bounds = bounds.united(b.rect);
    return bounds;
}

void FlowDrawing::TreeLayout(std::optional<int> rootKey, bool horizontal) {
    std::vector<int> roots;
    if (rootKey) {
        if (Box(*rootKey))
            roots.push_back(*rootKey);
    } else {
        for (const FlowBox& b : m_boxes)
            if (Incoming(b.key).empty())
                roots.push_back(b.key);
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
    std::function<int(int)> measure = [&](int key) {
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
        childAcross += (extent[key] - childSum) / 2;
        for (int child : children[key]) {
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
        const int from = rootKey
                             ? (horizontal ? start.top() : start.left()) - (extent[root] - across(start)) / 2
                             : acrossPos;
        place(root, depthPos, std::max(from, 0));
        acrossPos += extent[root] + kGapAcross;
    }
}

std::string FlowDrawing::Save() const {
    QJsonArray boxes;
    for (const FlowBox& b : m_boxes)
        boxes.append(QJsonObject{{"key", b.key},
                                 {"node", b.nodeId},
                                 {"shape", b.shape},
                                 {"x", b.rect.x()},
                                 {"y", b.rect.y()},
                                 {"w", b.rect.width()},
                                 {"h", b.rect.height()},
                                 {"text", QString::fromStdString(b.text)},
                                 {"tag", QString::fromStdString(b.tag)}});
    QJsonArray arrows;
    for (const FlowArrow& a : m_arrows)
        arrows.append(QJsonObject{{"key", a.key},
                                  {"from", a.origin},
                                  {"to", a.destination},
                                  {"label", QString::fromStdString(a.label)},
                                  {"branch", a.branch}});
    const QJsonObject root{{"boxes", boxes}, {"arrows", arrows}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

std::string FlowDrawing::SaveBoxes(const std::set<int>& boxKeys) const {
    FlowDrawing part;
    for (const FlowBox& b : m_boxes)
        if (boxKeys.count(b.key))
            part.m_boxes.push_back(b);
    for (const FlowArrow& a : m_arrows)
        if (boxKeys.count(a.origin) && boxKeys.count(a.destination))
            part.m_arrows.push_back(a);
    return part.Save();
}

std::vector<int> FlowDrawing::Merge(const std::string& text) {
    FlowDrawing part;
    if (!part.Load(text))
        return {};
    std::map<int, int> keys;
    std::vector<int> added;
    for (FlowBox b : part.m_boxes) {
        keys[b.key] = b.key = m_nextKey++;
        m_boxes.push_back(b);
        added.push_back(b.key);
    }
    for (FlowArrow a : part.m_arrows) {
        a.key = m_nextKey++;
        a.origin = keys[a.origin];
        a.destination = keys[a.destination];
        m_arrows.push_back(a);
    }
    return added;
}

bool FlowDrawing::Load(const std::string& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    FlowDrawing loaded;
    for (const QJsonValue& v : doc.object().value("boxes").toArray()) {
        const QJsonObject o = v.toObject();
        FlowBox b;
        b.key = o.value("key").toInt();
        b.nodeId = o.value("node").toInt(-1);
        b.shape = o.value("shape").toInt();
        b.rect = QRect(o.value("x").toInt(), o.value("y").toInt(), std::max(o.value("w").toInt(), 1),
                       std::max(o.value("h").toInt(), 1));
        b.text = o.value("text").toString().toStdString();
        b.tag = o.value("tag").toString().toStdString();
        if (b.key <= 0 || loaded.Box(b.key))
            return false;
        loaded.m_boxes.push_back(b);
        loaded.m_nextKey = std::max(loaded.m_nextKey, b.key + 1);
    }
    for (const QJsonValue& v : doc.object().value("arrows").toArray()) {
        const QJsonObject o = v.toObject();
        FlowArrow a;
        a.key = o.value("key").toInt();
        a.origin = o.value("from").toInt();
        a.destination = o.value("to").toInt();
        a.label = o.value("label").toString().toStdString();
        a.branch = o.value("branch").toInt();
        // An arrow whose box is gone is dropped rather than refusing the drawing.
        if (!loaded.Box(a.origin) || !loaded.Box(a.destination))
            continue;
        loaded.m_arrows.push_back(a);
        loaded.m_nextKey = std::max(loaded.m_nextKey, a.key + 1);
    }
    *this = std::move(loaded);
    return true;
}

} // namespace activex
