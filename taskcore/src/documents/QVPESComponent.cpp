// Procedure groups: the ".qvpc" flow-chart file and the procedure script that
// is generated from it. Generated code is built only from checked parts:
// identifiers, single Python expressions and quoted literals.
#include "taskcore/QVPESComponent.h"

#include "documents/DocumentText.h"
#include "taskcore/PythonHelper.h"
#include "taskcore/QVPyPGlobalSet.h"

#include "corelib/CMarkup.h"
#include "corelib/QVLastError.h"

#include "corelib/CGlobalSet.h"

#include <cstdlib>
#include <vector>

namespace {

// Stores a procedure group as XML and turns its graph of nodes into one Python script. Load and
// Save move the nodes through the XML in a fixed element order, each level reading and writing its
// own part. Save also generates the script: BuildScriptText finds the start node and writes the
// head, then BuildNodeScript follows the next ids and writes a call for each node it visits, with
// an if and else where a condition branches. Nodes are linked by id alone, so every step to a next
// node is a lookup in the group's node set. Failures in generating code leave their reason in the
// last error.
bool Fail(const std::string& text) {
    QVLastError::Instance()->SetQVError(text, -1);
    return false;
}

// Moves the reading position forward to the element and does not go back, so a chain of these
// calls expects the elements in the order in which they were written.
bool ReadInt(CMarkup& xml, const char* name, int& value) {
    if (!xml.FindElem(name)) {
        return false;
    }
    value = std::atoi(xml.GetData().c_str());
    return true;
}

bool ReadText(CMarkup& xml, const char* name, std::string& value) {
    if (!xml.FindElem(name)) {
        return false;
    }
    value = xml.GetData();
    return true;
}

} // namespace

std::size_t QVPESComponent::MaxScriptBytes() {
    const int mb = CGlobalSet::GetConf().GetIntValue("Procedure", "GroupScriptMaxMB", 64);
    // Zero or a negative setting falls back to 64, which gives 67108864 bytes. The cast comes
    // before the multiplication because 2048 * 1024 * 1024 already overflows an int.
    return static_cast<std::size_t>(mb > 0 ? mb : 64) * 1024 * 1024;
}

// --- node parameters -------------------------------------------------------

bool QVPESComponentNodeParam::SaveXML(CMarkup& xml) const {
    return xml.AddElem("param") && xml.SetAttrib("name", m_name) && xml.SetAttrib("val", m_value) &&
           xml.SetAttrib("is_select", m_selected ? 1 : 0);
}

bool QVPESComponentNodeParam::LoadXML(CMarkup& xml) {
    if (!xml.FindElem("param")) {
        return false;
    }
    // An attribute that is present but empty reads as "", a missing one is a fault.
    for (const char* name : {"name", "val", "is_select"}) {
        bool present = false;
        for (int i = 0;; ++i) {
            // GetAttrib returns an empty text both for an empty and for a missing attribute, so
            // the names are walked by index until an empty name marks the end.
            const std::string attrib = xml.GetAttribName(i);
            if (attrib.empty()) {
                break;
            }
            present = present || attrib == name;
        }
        if (!present) {
            return false;
        }
    }
    m_name = xml.GetAttrib("name");
    m_value = xml.GetAttrib("val");
    m_selected = std::atoi(xml.GetAttrib("is_select").c_str()) != 0;
    return true;
}

// The name without regard to case is the whole key: "Path" and "path" cannot both be in one node.
// This order is also the order of the arguments in the generated call.
bool QVPESComponentNodeParam::operator<(const QVPESComponentNodeParam& other) const {
    return taskcore::CompareNoCase(m_name, other.m_name) < 0;
}

// --- nodes -----------------------------------------------------------------

bool QVPESComponentNode::UpsertParam(const QVPESComponentNodeParam& param) {
    // An entry with the same name is not replaced; it stays as it is and the result is false.
    return m_params.insert(param).second;
}

bool QVPESComponentNode::DelParam(const std::string& name) {
    // The empty value does not matter, since the comparison looks at names only.
    return m_params.erase(QVPESComponentNodeParam(name, "")) > 0;
}

const QVPESComponentNodeParam* QVPESComponentNode::GetParamByName(const std::string& name) const {
    auto it = m_params.find(QVPESComponentNodeParam(name, ""));
    return it == m_params.end() ? nullptr : &*it;
}

// The order of the elements is part of the format, because LoadXML searches forward for each of
// them.
bool QVPESComponentNode::SaveXML(CMarkup& xml) const {
    if (!xml.AddElem("node") || !xml.IntoElem()) {
        return false;
    }
    bool ok = xml.AddElem("id", m_id) && xml.AddElem("prev_id", m_prevId) && xml.AddElem("next_ids") &&
              xml.IntoElem();
    for (int id : m_nextIds) {
        ok = ok && xml.AddElem("id", id);
    }
    ok = ok && xml.OutOfElem() && xml.AddElem("type", static_cast<int>(m_type)) &&
         xml.AddElem("ifelse_type", static_cast<int>(m_ifElseType)) && xml.AddElem("desc", m_desc) &&
         xml.AddElem("expr", m_expr) && xml.AddElem("loc") && xml.IntoElem() && m_location.SaveToXml(xml) &&
         xml.OutOfElem() && xml.AddElem("params") && xml.IntoElem();
    for (const auto& param : m_params) {
        ok = ok && param.SaveXML(xml);
    }
    ok = ok && xml.OutOfElem();
    // OutOfElem stands first so that it is called even when ok is already false.
    return xml.OutOfElem() && ok;
}

// Fills a local node and assigns it at the very end, so a failed read leaves this object
// unchanged. False also tells the caller's loop that there are no more nodes.
bool QVPESComponentNode::LoadXML(CMarkup& xml) {
    if (!xml.FindElem("node") || !xml.IntoElem()) {
        return false;
    }
    QVPESComponentNode node;
    int type = 0;
    int ifElse = 0;
    bool ok = ReadInt(xml, "id", node.m_id) && ReadInt(xml, "prev_id", node.m_prevId) &&
              xml.FindElem("next_ids") && xml.IntoElem();
    if (ok) {
        int id = 0;
        // These ids sit one level below the node's own "id", so the two are not mixed up.
        while (ReadInt(xml, "id", id)) {
            node.m_nextIds.insert(id);
        }
        ok = xml.OutOfElem();
    }
    ok = ok && ReadInt(xml, "type", type) && ReadInt(xml, "ifelse_type", ifElse) &&
         ReadText(xml, "desc", node.m_desc) && ReadText(xml, "expr", node.m_expr) && xml.FindElem("loc") &&
         xml.IntoElem();
    if (ok) {
        ok = node.m_location.LoadFromXml(xml);
        // The "loc" element is left first, whatever the location made of it, and only then is its
        // result taken into account.
        ok = xml.OutOfElem() && ok;
    }
    ok = ok && xml.FindElem("params") && xml.IntoElem();
    if (ok) {
        QVPESComponentNodeParam param;
        while (param.LoadXML(xml)) {
            node.m_params.insert(param);
        }
        ok = xml.OutOfElem();
    }
    xml.OutOfElem();
    if (!ok) {
        return false;
    }
    // The numbers are not checked against the enum; the script writer only asks whether the type
    // is a condition and writes a plain call for any other value.
    node.m_type = static_cast<enumQVPESComponentNodeType>(type);
    node.m_ifElseType = static_cast<enumQVPESComponentNodeIfElseType>(ifElse);
    *this = node;
    return true;
}

// --- the group -------------------------------------------------------------

bool QVPESComponent::UpsertNode(const QVPESComponentNode& node) {
    // Like UpsertParam, this adds but does not replace: an equal node already in the set stays and
    // the result is false.
    return m_nodes.insert(node).second;
}

bool QVPESComponent::DelNode(int id) {
    return m_nodes.erase(QVPESComponentNode(id)) > 0;
}

const QVPESComponentNode* QVPESComponent::GetNodeByd(int id) const {
    auto it = m_nodes.find(QVPESComponentNode(id));
    return it == m_nodes.end() ? nullptr : &*it;
}

bool QVPESComponent::CopyTo(QVPESBase* target) {
    if (!QVPESBase::CopyTo(target)) {
        return false;
    }
    // A target that is not a group still gets the base fields, and the result is true.
    auto* group = dynamic_cast<QVPESComponent*>(target);
    if (group != nullptr && group != this) {
        group->m_nodes = m_nodes;
        group->m_fcData = m_fcData;
    }
    return true;
}

void QVPESComponent::Reset() {
    QVPESBase::Reset();
    m_nodes.clear();
    m_fcData.clear();
}

bool QVPESComponent::Load(const QVPESLocation& location) {
    if (!QVPESBase::Load(location)) {
        return false;
    }
    CMarkup xml;
    const std::string path = location.GetFilePath();
    if (path.empty() || !xml.Load(path)) {
        return false;
    }
    if (!xml.FindElem("root") || !xml.IntoElem()) {
        return false;
    }
    if (!xml.FindElem("base_info") || !xml.IntoElem() || !ParseBaseInfo(xml) || !xml.OutOfElem()) {
        return false;
    }
    if (!xml.FindElem("nodes") || !xml.IntoElem()) {
        return false;
    }
    // Nodes and chart data are collected in locals and taken over only after the last element was
    // read, so a failure on the way leaves the members alone. The base information has been parsed
    // into its fields by then.
    std::set<QVPESComponentNode> nodes;
    QVPESComponentNode node;
    while (node.LoadXML(xml)) {
        nodes.insert(node);
    }
    xml.OutOfElem();
    std::string fcData;
    if (!ReadText(xml, "fc_data", fcData)) {
        return false;
    }
    m_nodes = nodes;
    m_fcData = fcData;
    return true;
}

bool QVPESComponent::Save(QVPESLocation& location) {
    if (!QVPESBase::Save(location)) {
        return false;
    }
    CMarkup xml;
    bool ok = xml.AddElem("root") && xml.IntoElem() && xml.AddElem("base_info") && xml.IntoElem() &&
              BuildBaseInfo(xml) && xml.OutOfElem() && xml.AddElem("nodes") && xml.IntoElem();
    for (const auto& node : m_nodes) {
        ok = ok && node.SaveXML(xml);
    }
    ok = ok && xml.OutOfElem() && xml.AddElem("fc_data", m_fcData) && xml.OutOfElem();
    if (!ok) {
        return false;
    }
    // The result is not used: a group that gives no script, such as one without nodes, can still
    // be saved as a chart.
    BuildScript(location);
    const std::string text = xml.GetDoc();
    return location.SaveFile(text.data(), text.size());
}

// Puts together import line, entry line, header docstring and the code of the nodes reachable from
// the start node. The text is handed over only when every part succeeded.
bool QVPESComponent::BuildScriptText(std::string& text) const {
    if (m_nodes.empty()) {
        return Fail("The procedure group has no nodes.");
    }
    const QVPESComponentNode* start = nullptr;
    for (const auto& node : m_nodes) {
        // A previous id of -1 marks the start; if several nodes have it, the first in set order is
        // taken.
        if (node.GetPrevID() == -1) {
            start = &node;
            break;
        }
    }
    if (start == nullptr) {
        return Fail("The procedure group has no start node.");
    }
    std::string signature;
    if (!taskcore::BuildEntrySignature(GetInputs(), signature)) {
        return false;
    }
    std::string xml;
    if (!BuildXmlDoc(xml)) {
        return false;
    }
    std::string out = "import pylib_init\r\n\r\n";
    out += signature + "\r\n";
    out += "    '''\r\n";
    std::string header = taskcore::ProtectForDocstring(xml);
    // The XML may end in line feeds of its own; without them the closing quotes come on the very
    // next line.
    while (!header.empty() && (header.back() == '\n' || header.back() == '\r')) {
        header.pop_back();
    }
    out += header + "\r\n";
    out += "    '''\r\n";
    std::set<int> onPath;
    // Depth 1 is the body of QVMain, four spaces in.
    if (!BuildNodeScript(*start, 1, onPath, out)) {
        return false;
    }
    text = out;
    return true;
}

bool QVPESComponent::BuildScript(const QVPESLocation& location) {
    std::string text;
    if (!BuildScriptText(text)) {
        return false;
    }
    // The type is changed on a copy, so the script goes to the procedure file of the same name
    // while the caller's location still means the group.
    QVPESLocation script = location;
    script.SetType(enumQVPESTypeProcedure);
    return script.SaveFile(text.data(), text.size());
}

namespace {

// One step of the walk that writes the generated script: visit a node at an
// indent depth, write a fixed text, or leave a node (drop it from the path).
struct ScriptStep {
    enum Kind { Visit, Write, Leave } kind;
    // Points into the group's node set, which must not change during the walk; null for Write, the
    // only kind that uses the text.
    const QVPESComponentNode* node = nullptr;
    int depth = 0;
    std::string text;
};

} // namespace

// On failure the text may hold part of the script and onPath some open ids, so the caller must
// throw both away.
bool QVPESComponent::BuildNodeScript(const QVPESComponentNode& start, int startDepth, std::set<int>& onPath,
                                     std::string& text) const {
    // Walked with a stack of its own, not by recursion: a chain of many
    // thousand nodes must not exhaust the call stack. A node reached along
    // several paths (the join of two branches) is written on each of them;
    // only a path back into itself is refused. The text is bounded, since
    // joins repeated one after another double it each time.
    const std::size_t limit = MaxScriptBytes();
    std::vector<ScriptStep> steps;
    steps.push_back({ScriptStep::Visit, &start, startDepth, {}});
    while (!steps.empty()) {
        // Taken off the stack as a value, because the pushes further down may move the vector's
        // storage.
        ScriptStep step = std::move(steps.back());
        steps.pop_back();
        if (step.kind == ScriptStep::Leave) {
            onPath.erase(step.node->GetID());
            continue;
        }
        if (step.kind == ScriptStep::Write) {
            text += step.text;
            continue;
        }
        const QVPESComponentNode& node = *step.node;
        const int depth = step.depth;
        // The path holds the nodes whose followers are still being written. With 1 leading to 2
        // and 3, and both of these to 4, node 4 has left the path before the second branch reaches
        // it and is written twice; if 4 led back to 1, it would stop here.
        if (onPath.count(node.GetID()) > 0) {
            return Fail("The procedure group has a cycle through node " + std::to_string(node.GetID()) + ".");
        }
        // Depth grows only inside the branches of a condition; a plain chain of any length stays
        // at its depth.
        if (depth > kMaxScriptDepth) {
            return Fail("The procedure group nests conditions deeper than " +
                        std::to_string(kMaxScriptDepth) + " levels at node " + std::to_string(node.GetID()) +
                        ".");
        }
        // Checked at each visit, so the text can pass the limit only by what is added before the
        // next visit.
        if (text.size() > limit) {
            return Fail("The script of the procedure group would be larger than " + std::to_string(limit) +
                        " bytes.");
        }
        onPath.insert(node.GetID());
        const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
        const QVPESLocation& location = node.GetLocation();
        if (location.GetAnchor() == nullptr || location.GetName().GetName().empty()) {
            return Fail("The node " + std::to_string(node.GetID()) + " names no procedure.");
        }
        const std::string target = location.GetFullNameFromAnchor('.');
        // If the location's parts are lib and Clean, the call goes to lib.Clean and the variable
        // is lib_Clean_Ret, since dots cannot stand in a variable name.
        const std::string resultName = location.GetFullNameFromAnchor('_') + "_Ret";

        std::string line = indent;
        // Only a condition keeps the return value, because its expression may refer to it.
        if (node.GetType() == enumQVPESComponentNodeCondition) {
            line += resultName + "=";
        }
        line += target + "(";
        bool first = true;
        for (const auto& param : node.GetParams()) {
            if (!PythonHelper::IsIdentifier(param.GetName())) {
                return Fail("The parameter name \"" + param.GetName() + "\" of node " +
                            std::to_string(node.GetID()) + " is not a valid Python identifier.");
            }
            std::string value;
            std::string error;
            // What gets written is the checked text in value, not the stored one, so an argument
            // cannot bring in a second argument or statement.
            if (!PythonHelper::CheckExpression(param.GetVal(), value, error)) {
                return Fail("The value of parameter \"" + param.GetName() + "\" of node " +
                            std::to_string(node.GetID()) + " is not valid: " + error);
            }
            if (!first) {
                line += ",";
            }
            first = false;
            line += param.GetName() + "=" + value;
        }
        line += ")\r\n";
        text += line;

        // The steps after this node go on the stack in reverse order.
        steps.push_back({ScriptStep::Leave, &node, depth, {}});
        const std::set<int>& next = node.GetNextIDs();
        // The set is ascending, so the smallest id follows directly or becomes the if branch, and
        // the second smallest becomes the else branch; further ids get no code.
        const QVPESComponentNode* firstNext = next.empty() ? nullptr : GetNodeByd(*next.begin());
        // No follower, or an id without a node, ends this path. For a condition this comes before
        // the if is written, as an if without a body is not valid Python.
        if (firstNext == nullptr) {
            continue;
        }
        if (node.GetType() != enumQVPESComponentNodeCondition) {
            steps.push_back({ScriptStep::Visit, firstNext, depth, {}});
            continue;
        }
        std::string expr = node.GetExpression();
        // Replaced before the check, so that exactly the expression to be written is checked:
        // "Result > 5" becomes a comparison of lib_Clean_Ret with 5.
        PythonHelper::ReplaceName(expr, "Result", resultName);
        std::string condition;
        std::string error;
        if (!PythonHelper::CheckExpression(expr, condition, error)) {
            return Fail("The condition of node " + std::to_string(node.GetID()) + " is not valid: " + error);
        }
        text += indent + "if " + condition + " :\r\n";
        if (next.size() > 1) {
            // An unknown second id writes no else at all, for the same reason as above: it would
            // have no body.
            if (const QVPESComponentNode* other = GetNodeByd(*std::next(next.begin()))) {
                steps.push_back({ScriptStep::Visit, other, depth + 1, {}});
                steps.push_back({ScriptStep::Write, nullptr, depth, indent + "else:\r\n"});
            }
        }
        // Pushed last and so taken first. For node 1 with followers 2 and 3 the stack gives 2 with
        // all that follows it, then the else line, then 3, and at the end the step that takes 1
        // off the path.
        steps.push_back({ScriptStep::Visit, firstNext, depth + 1, {}});
    }
    // Catches what the last visited node added, since no further visit checks it.
    if (text.size() > limit) {
        return Fail("The script of the procedure group would be larger than " + std::to_string(limit) +
                    " bytes.");
    }
    return true;
}
