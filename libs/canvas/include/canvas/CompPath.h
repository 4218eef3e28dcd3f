// The components that show a calculated path on a page: one curve per branch
// (CPathLinkBezier) running over the devices the branch crosses, and the path
// object (CCompPathlet), the box that names the path and lists its branches.
// Both hold plain texts, so a page keeps its paths without the workspace.
#pragma once

#include "canvas/CDrawObject.h"

#include <QColor>

#include <string>
#include <vector>

namespace canvas {

// One device a branch crosses, with the interfaces the traffic enters and
// leaves by and the route it takes there (texts as the tables print them).
struct PathHopData {
    std::string device;
    std::string inInterface, inIp;
    std::string outInterface, outIp;
    std::string nextHop;
    std::string route;
    bool operator==(const PathHopData&) const = default;
};

// One branch of a path. Its box stays empty: the curve runs between the
// centres of the devices it names, wherever they are on the page.
class CPathLinkBezier : public CCompBase {
public:
    CPathLinkBezier() : CCompBase(kBasePath, kTypePathLink) {}

    // The path object the branch belongs to, and its place among the
    // path's branches (0 is the primary path).
    ObjectId GetPathId() const { return m_pathId; }
    void SetPathId(ObjectId id) { m_pathId = id; }
    int GetBranch() const { return m_branch; }
    void SetBranch(int branch) { m_branch = branch; }
    // 0 a calculated path; 6 a path defined by hand.
    int GetPathType() const { return m_pathType; }
    void SetPathType(int type) { m_pathType = type; }
    static constexpr int kManualPath = 6;
    // A route illustration: one hop from a device to its next hop, labelled
    // with its name (the route's destination), drawn for route analysis.
    static constexpr int kIllustrativeLink = 7;

    const std::string& GetSource() const { return m_source; }
    void SetSource(const std::string& address) { m_source = address; }
    const std::string& GetDestination() const { return m_destination; }
    void SetDestination(const std::string& address) { m_destination = address; }
    // How the branch ended ("reached", "no route", "discard", "loop", "hop
    // limit", ...) and, when it did not reach, the sentence that says why.
    const std::string& GetEnd() const { return m_end; }
    void SetEnd(const std::string& end) { m_end = end; }
    const std::string& GetReason() const { return m_reason; }
    void SetReason(const std::string& reason) { m_reason = reason; }
    bool IsReached() const { return m_end == "reached"; }

    const std::vector<PathHopData>& GetHops() const { return m_hops; }
    void SetHops(std::vector<PathHopData> hops) { m_hops = std::move(hops); }

    QColor GetColor() const { return m_color; }
    void SetColor(QColor color) { m_color = color; }
    // The two texts the engineer wrote on the branch, shown beside its
    // curve; both empty by default.
    const std::string& GetFirstText() const { return m_text1; }
    const std::string& GetSecondText() const { return m_text2; }
    void SetTexts(const std::string& first, const std::string& second) {
        m_text1 = first;
        m_text2 = second;
    }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CPathLinkBezier>(*this); }

private:
    ObjectId m_pathId = 0;
    int m_branch = 0;
    int m_pathType = 0;
    std::string m_source, m_destination;
    std::string m_end = "reached";
    std::string m_reason;
    std::vector<PathHopData> m_hops;
    std::string m_text1, m_text2;
    QColor m_color = QColor(200, 30, 30);
    int m_width = 3;
};

// The path object: its name on top, then one line per branch. Its id is the
// path id its branches carry. A path object saved in the workspace (a
// D-route) also names the workspace's path by its id and name; one without
// branches yet lists its two ends.
class CCompPathlet : public CCompBase {
public:
    CCompPathlet() : CCompBase(kBasePath, kTypePathlet) {}
    ObjectId GetObjectGuid() const { return m_objectGuid; }
    void SetObjectGuid(ObjectId guid) { m_objectGuid = guid; }
    const std::string& GetObjectName() const { return m_objectName; }
    void SetObjectName(const std::string& name) { m_objectName = name; }
    const std::string& GetSource() const { return m_source; }
    void SetSource(const std::string& address) { m_source = address; }
    const std::string& GetDestination() const { return m_destination; }
    void SetDestination(const std::string& address) { m_destination = address; }
    const std::vector<std::string>& GetLines() const { return m_lines; }
    void SetLines(std::vector<std::string> lines) { m_lines = std::move(lines); }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompPathlet>(*this); }

    // State bit of the path object that is the map's active path.
    static constexpr std::uint32_t kStateActive = 2;
    // Line height and margin of the box, in map units at zoom 1.
    static constexpr int kLineHeight = 16;
    static constexpr int kMargin = 6;

private:
    ObjectId m_objectGuid = 0;
    std::string m_objectName;
    std::string m_source, m_destination;
    std::vector<std::string> m_lines;
};

} // namespace canvas
