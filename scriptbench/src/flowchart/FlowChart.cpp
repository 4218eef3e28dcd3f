// The group's chart document, its node tags and the holder that owns it.
#include "scriptbench/FlowChart.h"

#include "taskcore/QVPESComponent.h"

#include <QFile>
#include <QXmlStreamReader>

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace scriptbench {

// Parses "kind;layout;reserved;clipMark;targetId;attachment". For example "2;1;0;1;45;" gives kind
// 2, layout 1, reserved 0, clip mark 1, target 45 and an empty attachment.
FlowNodeTag FlowNodeTag::Read(const std::string& text) {
    FlowNodeTag tag;
    long long target = tag.targetId;
    // Room for the 255 characters the format admits plus the terminating zero.
    char attachment[256] = {0};
    // Fields missing from the text keep the defaults sscanf leaves alone.
    std::sscanf(text.c_str(), "%d;%d;%d;%d;%lld;%255s", &tag.kind, &tag.layout, &tag.reserved, &tag.clipMark,
                &target, attachment);
    tag.targetId = target;
    tag.attachment = attachment;
    // The text comes from the drawing, so numbers out of range fall back: a kind of 7 becomes
    // kNodeNone, a layout of 3 becomes 0.
    if (tag.kind < 0 || tag.kind > 5)
        tag.kind = kNodeNone;
    if (tag.layout < 0 || tag.layout > 2)
        tag.layout = 0;
    return tag;
}

std::string FlowNodeTag::Write() const {
    char text[128];
    // The numeric part takes at most 69 characters (four ints of 11, a 20-digit target, five
    // separators), so it fits; the attachment is appended outside the buffer.
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%lld;", kind, layout, reserved, clipMark,
                  static_cast<long long>(targetId));
    return text + attachment;
}

bool FlowChart::Load() {
    QFile file(QString::fromStdString(m_fullName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    // Reads to the end just to learn whether the XML is well-formed; no content is kept. A parse
    // error also ends the loop.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return false;
    m_loadStatus = 1;
    return true;
}

// Without a group, only the live set changes. A caller that wants the nodes in the group must
// therefore set group first.
void FlowChart::RegisterNode(int id) {
    m_liveNodes.insert(id);
    if (group)
        group->UpsertNode(QVPESComponentNode(id));
}

// Returns 1 if the node was live, otherwise 0. Its jump target stays behind, so a node that undo
// brings back still has it.
int FlowChart::UnregisterNode(int id) {
    return static_cast<int>(m_liveNodes.erase(id));
}

QVGuid2 FlowChart::GetJumpTarget(int id) const {
    auto it = m_jumpTargets.find(id);
    return it == m_jumpTargets.end() ? QVGuid2() : it->second;
}

QVPESLocation FlowChart::GetNodeProcedure(int id) const {
    auto it = m_nodeProcedures.find(id);
    return it == m_nodeProcedures.end() ? QVPESLocation() : it->second;
}

// Ids are collected first because erasing inside the range loop would invalidate its iterator.
void FlowChart::PruneJumpTargets() {
    std::vector<int> gone;
    for (const auto& [id, target] : m_jumpTargets)
        if (!m_liveNodes.count(id))
            gone.push_back(id);
    for (int id : gone)
        m_jumpTargets.erase(id);
}

std::unique_ptr<FlowChart> LoadFlowChartFile(const std::string& path) {
    auto chart = std::make_unique<FlowChart>(QVGuid2(-1));
    chart->SetFullName(path);
    // A file that is not well-formed still gives a chart; its load status
    // tells the editor not to take drawing data from it.
    chart->Load();
    return chart;
}

bool FlowChartHolder::CreateNew() {
    // Assigning m_chart destroys the previous chart, so pointers to that one must be fetched
    // again.
    m_chart = std::make_unique<FlowChart>(QVGuid2::GenerateGuid());
    if (m_owner)
        SetModified(false);
    return true;
}

bool FlowChartHolder::LoadFromFile(const std::string& path) {
    std::unique_ptr<FlowChart> chart = LoadFlowChartFile(path);
    if (!chart)
        return false;
    m_chart = std::move(chart);
    if (m_owner)
        SetModified(false);
    return true;
}

// The notifier is told on each call, even when the flag keeps its value.
void FlowChartHolder::SetModified(bool modified) {
    m_modified = modified;
    if (m_notifier)
        m_notifier->ModifiedChanged(modified);
}

} // namespace scriptbench
