// The flow-chart document of a procedure group (what the drawing cannot
// carry: node ids, each node's procedure, jump targets), the node record kept
// in each box's tag, and the holder through which a studio document owns it.
#pragma once

#include "corelib/QVGuid2.h"
#include "taskcore/QVPESLocation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class QVPESComponent;

namespace scriptbench {

enum FlowNodeKind : int {
    kNodeNone = 0,
    kNodeProcess = 1,
    kNodeJump = 2,
    kNodeJudge = 3,
    kNodeStart = 4,
    kNodeTerminator = 5
};

// "kind;layout;reserved;clipMark;targetId;attachment"
struct FlowNodeTag {
    int kind = kNodeNone;
    int layout = 0; // 0 none, 1 horizontal, 2 vertical
    int reserved = -1;
    int clipMark = 0;
    std::int64_t targetId = -1;
    std::string attachment;

    // Fields the text does not supply keep their defaults; out-of-range kind
    // and layout read as 0.
    static FlowNodeTag Read(const std::string& text);
    std::string Write() const;
};

class FlowChart {
public:
    static constexpr int kDocumentType = 286;
    explicit FlowChart(const QVGuid2& id) : m_id(id) {}

    // Checks that the file at the full name is well-formed XML; the load
    // status becomes 1 when it is. Nothing is read into the chart.
    bool Load();
    int LoadStatus() const { return m_loadStatus; }
    void SetFullName(const std::string& path) { m_fullName = path; }
    const std::string& FullName() const { return m_fullName; }
    const QVGuid2& Id() const { return m_id; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsModified() const { return m_modified; }

    // Adds the id to the live nodes and, with a group, an empty node of that
    // id unless the group holds one.
    void RegisterNode(int id);
    int UnregisterNode(int id);
    void SetJumpTarget(int id, const QVGuid2& target) { m_jumpTargets[id] = target; }
    QVGuid2 GetJumpTarget(int id) const;
    void SetNodeProcedure(int id, const QVPESLocation& location) { m_nodeProcedures[id] = location; }
    QVPESLocation GetNodeProcedure(int id) const;
    // Drops the jump targets of nodes no longer in the drawing.
    void PruneJumpTargets();

    QVPESComponent* group = nullptr; // not owned
    std::string drawingData;
    int lastNodeId = -1;
    const std::set<int>& LiveNodes() const { return m_liveNodes; }
    const std::map<int, QVGuid2>& JumpTargets() const { return m_jumpTargets; }

private:
    QVGuid2 m_id;
    std::string m_fullName;
    int m_loadStatus = 0;
    bool m_modified = false;
    std::map<int, QVGuid2> m_jumpTargets;
    std::map<int, QVPESLocation> m_nodeProcedures;
    std::set<int> m_liveNodes;
};

// A chart made for an existing group file (id -1), or null when it cannot be made.
std::unique_ptr<FlowChart> LoadFlowChartFile(const std::string& path);

class FlowChartHolder {
public:
    struct Notifier {
        virtual ~Notifier() = default;
        virtual bool CanEdit() = 0;
        virtual void ModifiedChanged(bool modified) = 0;
    };

    bool CreateNew();
    bool LoadFromFile(const std::string& path);
    void Release() { m_chart.reset(); }

    FlowChart* Chart() const { return m_chart.get(); }
    bool IsEditable() const { return m_notifier ? m_notifier->CanEdit() : m_owner; }
    bool IsOwner() const { return m_owner; }
    void SetModified(bool modified);
    bool IsModified() const { return m_modified; }
    void SetNotifier(Notifier* notifier) { m_notifier = notifier; }

private:
    std::unique_ptr<FlowChart> m_chart;
    Notifier* m_notifier = nullptr;
    bool m_owner = true;
    bool m_modified = false;
};

} // namespace scriptbench
