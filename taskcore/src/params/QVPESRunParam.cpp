// The parameter type table and declared inputs.
#include "taskcore/QVPESRunParam.h"

#include "taskcore/QVPyPGlobalSet.h"

#include <algorithm>

namespace {
// The type table hangs on the global set, which may be absent; callers must then do without type
// records.
const QVPESRunParamTypeManager* TypeManager() {
    QVPyPGlobalSet* set = QVPyPGlobalSet::Instance();
    return set ? set->GetQVPESRunParamTypeManager() : nullptr;
}
} // namespace

QVPESRunParamType::QVPESRunParamType(enumQVPESParamType type, const std::string& name,
                                     const std::string& displayName, bool target, bool pyBase, bool qvObj)
    : m_type(type), m_name(name), m_displayName(displayName), m_target(target), m_pyBase(pyBase),
      m_qvObj(qvObj) {}

// Replaces everything except the type and the subtypes. The type is the record's key in the
// manager's table and so has to stay as it is.
void QVPESRunParamType::SetData(const std::string& name, const std::string& displayName, bool target,
                                bool pyBase, bool qvObj) {
    m_name = name;
    m_displayName = displayName;
    m_target = target;
    m_pyBase = pyBase;
    m_qvObj = qvObj;
}

void QVPESRunParamType::AddSubType(enumQVPESParamType type) {
    // A repeated subtype is ignored, so the list holds each one once, in the order of first
    // adding.
    if (std::find(m_subTypes.begin(), m_subTypes.end(), type) == m_subTypes.end()) {
        m_subTypes.push_back(type);
    }
}

// Turns the stored type values into records by way of the global manager. Without a manager the
// list is empty, and subtypes it does not know are left out, so the result can be shorter than the
// subtype list. The pointers belong to the manager.
std::vector<const QVPESRunParamType*> QVPESRunParamType::GetSubTypeObjs() const {
    std::vector<const QVPESRunParamType*> objs;
    const QVPESRunParamTypeManager* manager = TypeManager();
    if (manager == nullptr) {
        return objs;
    }
    for (enumQVPESParamType sub : m_subTypes) {
        if (const QVPESRunParamType* record = manager->GetType(sub)) {
            objs.push_back(record);
        }
    }
    return objs;
}

// The None record lives apart from the table and starts with an empty name, so until it is
// replaced ParseType finds it for an empty string.
QVPESRunParamTypeManager::QVPESRunParamTypeManager()
    : m_none(enumQVPESParamTypeNone, "", "", false, true, false) {}

void QVPESRunParamTypeManager::AddType(const QVPESRunParamType& type) {
    // emplace does not overwrite, so a type already in the table keeps its first record.
    m_types.emplace(static_cast<int>(type.GetType()), type);
}

// Finds the record or creates one with empty names. The pointer leads to the stored record itself,
// so SetData and AddSubType on it change the table.
QVPESRunParamType* QVPESRunParamTypeManager::AddType(enumQVPESParamType type) {
    auto it = m_types.find(type);
    if (it == m_types.end()) {
        it = m_types.emplace(static_cast<int>(type), QVPESRunParamType(type, "", "", false, true, false))
                 .first;
    }
    return &it->second;
}

void QVPESRunParamTypeManager::SetNoneType(const QVPESRunParamType& type) {
    // Any other type is ignored, because GetType recognises the separate record by its type value.
    if (type.GetType() == enumQVPESParamTypeNone) {
        m_none = type;
    }
}

const QVPESRunParamType* QVPESRunParamTypeManager::GetType(enumQVPESParamType type) const {
    // None is tested first because it is not expected in the table; an unknown type gives null.
    if (type == m_none.GetType()) {
        return &m_none;
    }
    auto it = m_types.find(type);
    return it == m_types.end() ? nullptr : &it->second;
}

// The match is exact and on the name, not the display name: with the default table "str" finds the
// string type and "String" finds nothing.
const QVPESRunParamType* QVPESRunParamTypeManager::ParseType(const std::string& name) const {
    if (m_none.GetName() == name) {
        return &m_none;
    }
    for (const auto& entry : m_types) {
        if (entry.second.GetName() == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

// Counts only the table, so None cannot be reached this way. A table holding just the ten default
// rows accepts 0 to 9.
const QVPESRunParamType* QVPESRunParamTypeManager::GetTypeByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_types.size())) {
        return nullptr;
    }
    auto it = m_types.begin();
    std::advance(it, index);
    return &it->second;
}

void QVPESRunParamTypeManager::FillDefaultTable() {
    SetNoneType(QVPESRunParamType(enumQVPESParamTypeNone, "None", "None", false, false, false));
    struct Row {
        enumQVPESParamType type;
        const char* name;
        const char* display;
        bool target, pyBase, qvObj;
        std::vector<enumQVPESParamType> subs;
    };
    const Row rows[] = {
        {enumQVPESParamTypeMap,
         "CNetMap",
         "Map",
         true,
         false,
         true,
         {enumQVPESParamTypeDevice, enumQVPESParamTypeLink, enumQVPESParamTypeInterface,
          enumQVPESParamTypeNone}},
        {enumQVPESParamTypePath, "CPath", "Path", true, false, true, {enumQVPESParamTypeLink}},
        {enumQVPESParamTypeDevice, "CDevice", "Device", true, false, true, {}},
        {enumQVPESParamTypeLink, "CLink", "Link", true, false, true, {}},
        {enumQVPESParamTypeInterface, "CInterface", "Interface", true, false, true, {}},
        {enumQVPESParamTypeLan, "CLan", "Lan", true, false, true, {}},
        {enumQVPESParamTypeString, "str", "String", false, true, false, {}},
        {enumQVPESParamTypeInteger, "int", "Integer", false, true, false, {}},
        {enumQVPESParamTypeFloat, "float", "Float", false, true, false, {}},
        {enumQVPESParamTypeBool, "bool", "Bool", false, true, false, {}},
    };
    for (const Row& row : rows) {
        // AddType returns an existing record if there is one, and AddSubType skips repeats, so
        // filling the table twice refreshes it without doubling anything.
        QVPESRunParamType* record = AddType(row.type);
        record->SetData(row.name, row.display, row.target, row.pyBase, row.qvObj);
        for (enumQVPESParamType sub : row.subs) {
            record->AddSubType(sub);
        }
    }
}

QVPESRunParam::QVPESRunParam(const std::string& name, enumQVPESParamType type, const std::string& desc,
                             const std::string& defaultValue)
    : m_name(name), m_type(type), m_desc(desc), m_default(defaultValue) {}

// Null when there is no manager or the type is not in its table.
const QVPESRunParamType* QVPESRunParam::GetTypeObj() const {
    const QVPESRunParamTypeManager* manager = TypeManager();
    return manager ? manager->GetType(m_type) : nullptr;
}

// Orders by type, then name, then description. The default value takes no part, so two inputs that
// differ only in it count as equivalent in a sorted container.
bool QVPESRunParam::operator<(const QVPESRunParam& other) const {
    if (m_type != other.m_type) {
        return m_type < other.m_type;
    }
    if (m_name != other.m_name) {
        return m_name < other.m_name;
    }
    return m_desc < other.m_desc;
}

bool QVPESRunParam::operator==(const QVPESRunParam& other) const {
    // Compares the same three fields as operator<, and the two must stay in step so that neither
    // input sorts before the other exactly when they are equal.
    return m_type == other.m_type && m_name == other.m_name && m_desc == other.m_desc;
}
