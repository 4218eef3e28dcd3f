// A procedure group: a flow chart of procedure calls stored as NAME.qvpc, from
// which the engine generates an ordinary procedure script NAME.py.
#pragma once

#include "taskcore/QVPESBase.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/TaskcoreExport.h"

#include <cstddef>
#include <set>
#include <string>

class CMarkup;

enum enumQVPESComponentNodeType : int {
    enumQVPESComponentNodeStep = 0,
    enumQVPESComponentNodeCondition = 1,
};

enum enumQVPESComponentNodeIfElseType : int {
    enumQVPESComponentNodeIfElseNone = 0,
};

class TASKCORE_EXPORT QVPESComponentNodeParam {
public:
    QVPESComponentNodeParam() = default;
    QVPESComponentNodeParam(const std::string& name, const std::string& value, bool selected = false)
        : m_name(name), m_value(value), m_selected(selected) {}

    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    // A Python expression written into the generated call.
    void SetVal(const std::string& value) { m_value = value; }
    const std::string& GetVal() const { return m_value; }
    void SetIsSelect(bool selected) { m_selected = selected; }
    bool IsSelect() const { return m_selected; }

    bool LoadXML(CMarkup& xml);
    bool SaveXML(CMarkup& xml) const;
    // By name, ignoring case.
    bool operator<(const QVPESComponentNodeParam& other) const;

private:
    std::string m_name;
    std::string m_value;
    bool m_selected = false;
};

class TASKCORE_EXPORT QVPESComponentNode {
public:
    static constexpr int invalidid = -1;

    QVPESComponentNode() = default;
    explicit QVPESComponentNode(int id) : m_id(id) {}

    void SetID(int id) { m_id = id; }
    int GetID() const { return m_id; }
    void SetPrevID(int id) { m_prevId = id; }
    int GetPrevID() const { return m_prevId; }
    void SetNextIDs(const std::set<int>& ids) { m_nextIds = ids; }
    const std::set<int>& GetNextIDs() const { return m_nextIds; }
    void SetType(enumQVPESComponentNodeType type) { m_type = type; }
    enumQVPESComponentNodeType GetType() const { return m_type; }
    void SetIfElseType(enumQVPESComponentNodeIfElseType type) { m_ifElseType = type; }
    enumQVPESComponentNodeIfElseType GetIfElseType() const { return m_ifElseType; }
    void SetLocation(const QVPESLocation& location) { m_location = location; }
    const QVPESLocation& GetLocation() const { return m_location; }
    void SetDesc(const std::string& desc) { m_desc = desc; }
    const std::string& GetDesc() const { return m_desc; }
    // A Python condition in which "Result" stands for the procedure's return value.
    void SetExpression(const std::string& expr) { m_expr = expr; }
    const std::string& GetExpression() const { return m_expr; }

    // Adds the parameter unless one of that name (ignoring case) is present.
    bool UpsertParam(const QVPESComponentNodeParam& param);
    bool DelParam(const std::string& name);
    const QVPESComponentNodeParam* GetParamByName(const std::string& name) const;
    const std::set<QVPESComponentNodeParam>& GetParams() const { return m_params; }

    bool LoadXML(CMarkup& xml);
    bool SaveXML(CMarkup& xml) const;
    bool operator<(const QVPESComponentNode& other) const { return m_id < other.m_id; }

private:
    int m_id = invalidid;
    int m_prevId = invalidid;
    std::set<int> m_nextIds;
    enumQVPESComponentNodeType m_type = enumQVPESComponentNodeStep;
    QVPESLocation m_location;
    std::set<QVPESComponentNodeParam> m_params;
    std::string m_desc;
    std::string m_expr;
    enumQVPESComponentNodeIfElseType m_ifElseType = enumQVPESComponentNodeIfElseNone;
};

class TASKCORE_EXPORT QVPESComponent : public QVPESBase {
public:
    QVPESComponent() = default;
    QVPESComponent(const QVPESComponent&) = default;
    QVPESComponent& operator=(const QVPESComponent&) = default;
    ~QVPESComponent() override = default;

    int GetType() const override { return enumQVPESTypeComponent; }
    const char* GetTypeName() override { return "Procedure Group"; }
    QVPESBase* CreateObj() override { return new QVPESComponent; }
    bool CopyTo(QVPESBase* target) override;
    void Reset() override;
    bool Load(const QVPESLocation& location) override;
    bool Save(QVPESLocation& location) override;
    // Writes NAME.py beside NAME.qvpc; false when there is no start node, the
    // next-ids form a cycle, or a parameter cannot be written as Python.
    bool BuildScript(const QVPESLocation& location) override;

    // Adds the node unless a node with its id is present.
    bool UpsertNode(const QVPESComponentNode& node);
    bool DelNode(int id);
    const QVPESComponentNode* GetNodeByd(int id) const;
    const std::set<QVPESComponentNode>& GetNodes() const { return m_nodes; }
    void SetFCData(const std::string& data) { m_fcData = data; }
    const std::string& GetFCData() const { return m_fcData; }

    // The generated script text (what BuildScript writes).
    bool BuildScriptText(std::string& text) const;

    // Python refuses blocks nested deeper than this; so does the generator.
    static constexpr int kMaxScriptDepth = 99;
    // The largest generated script ("Procedure" GroupScriptMaxMB, 64 MB by default).
    static std::size_t MaxScriptBytes();

private:
    bool BuildNodeScript(const QVPESComponentNode& node, int depth, std::set<int>& onPath,
                         std::string& text) const;

    std::set<QVPESComponentNode> m_nodes;
    std::string m_fcData;
};
