// The vocabulary of procedure inputs: the parameter type table (which kinds of
// input exist and how a script's signature names them) and a declared input.
#pragma once

#include "taskcore/TaskcoreExport.h"

#include <list>
#include <map>
#include <string>
#include <vector>

enum enumQVPESParamType : int {
    enumQVPESParamTypeNone = 0,
    enumQVPESParamTypeMap = 1,
    enumQVPESParamTypePath = 2,
    enumQVPESParamTypeDevice = 3,
    enumQVPESParamTypeLink = 4,
    enumQVPESParamTypeInterface = 5,
    enumQVPESParamTypeLan = 6,
    enumQVPESParamTypeString = 100,
    enumQVPESParamTypeInteger = 101,
    enumQVPESParamTypeFloat = 102,
    enumQVPESParamTypeBool = 103,
};

class TASKCORE_EXPORT QVPESRunParamType {
public:
    QVPESRunParamType() = default;
    QVPESRunParamType(enumQVPESParamType type, const std::string& name, const std::string& displayName,
                      bool target, bool pyBase, bool qvObj);

    void SetData(const std::string& name, const std::string& displayName, bool target, bool pyBase,
                 bool qvObj);
    enumQVPESParamType GetType() const { return m_type; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetDisplayName() const { return m_displayName; }
    bool IsTarget() const { return m_target; }
    bool IsPyBase() const { return m_pyBase; }
    bool IsQVObj() const { return m_qvObj; }

    // Appends a contained type unless it is listed already.
    void AddSubType(enumQVPESParamType type);
    std::list<enumQVPESParamType> GetSubTypes() const { return m_subTypes; }
    // The records of the contained types from the global set's type manager.
    std::vector<const QVPESRunParamType*> GetSubTypeObjs() const;

private:
    enumQVPESParamType m_type = enumQVPESParamTypeNone;
    std::string m_name;
    std::string m_displayName;
    bool m_target = false;
    bool m_pyBase = false;
    bool m_qvObj = false;
    std::list<enumQVPESParamType> m_subTypes;
};

class TASKCORE_EXPORT QVPESRunParamTypeManager {
public:
    QVPESRunParamTypeManager();

    void AddType(const QVPESRunParamType& type);
    // The stored record of `type`, inserted empty first when missing.
    QVPESRunParamType* AddType(enumQVPESParamType type);
    void SetNoneType(const QVPESRunParamType& type);
    const QVPESRunParamType* GetType(enumQVPESParamType type) const;
    // The record whose Python class name is `name` (exact); the None record first.
    const QVPESRunParamType* ParseType(const std::string& name) const;
    // The stored record at `index` in type order; the None record is not counted.
    const QVPESRunParamType* GetTypeByIndex(int index) const;

    // Fills the engine's table (None, 1 to 6, 100 to 103).
    void FillDefaultTable();

private:
    std::map<int, QVPESRunParamType> m_types;
    QVPESRunParamType m_none;
};

class TASKCORE_EXPORT QVPESRunParam {
public:
    QVPESRunParam() = default;
    QVPESRunParam(const std::string& name, enumQVPESParamType type, const std::string& desc,
                  const std::string& defaultValue);

    const std::string& GetName() const { return m_name; }
    enumQVPESParamType GetType() const { return m_type; }
    const std::string& GetDesc() const { return m_desc; }
    const std::string& GetDefault() const { return m_default; }
    void SetDesc(const std::string& desc) { m_desc = desc; }
    void SetDefault(const std::string& value) { m_default = value; }
    const QVPESRunParamType* GetTypeObj() const;

    bool operator<(const QVPESRunParam& other) const;
    // Type, name and description; the default is ignored.
    bool operator==(const QVPESRunParam& other) const;

private:
    std::string m_name;
    enumQVPESParamType m_type = enumQVPESParamTypeNone;
    std::string m_desc;
    std::string m_default;
};
