// Values of procedure inputs: the polymorphic value base that Mapdesk derives
// its object values from, the engine's four scalar values, the factory that
// reads a value back from XML, and the named value a run passes to a procedure.
#pragma once

#include "taskcore/IDynCreateClass.h"
#include "taskcore/QVPESRunParam.h"
#include "taskcore/TaskcoreExport.h"

#include <string>
#include <vector>

class CMarkup;
struct _object;
typedef struct _object PyObject;

class TASKCORE_EXPORT QVPESRunParamTypeDataBase : public IDynCreateClass<QVPESRunParamTypeDataBase> {
public:
    QVPESRunParamTypeDataBase() = default;
    ~QVPESRunParamTypeDataBase() override = default;

    virtual enumQVPESParamType GetParamType() const = 0;
    // Base: reads nothing, true.
    virtual bool LoadXML(CMarkup& xml);
    // Base: the elements "type" (class id) and "paramtype" at the current level.
    virtual bool SaveXML(CMarkup& xml);
    // The contained values of `type` (a map's devices, a path's links); base: false.
    virtual bool GetSubs(enumQVPESParamType type, std::vector<QVPESRunParamTypeDataBase*>& subs);
    // A new reference to the Python object passed to QVMain; needs the interpreter lock.
    virtual bool GetPyObj(PyObject*& obj) = 0;
    // Base body: 1 against null, else the difference of the class ids.
    virtual int Compare(const QVPESRunParamTypeDataBase* other) const = 0;
    virtual std::string GetShowName() const;
    // The strict weak order that named values (and the maps keyed by them)
    // sort by; base: Compare is negative. A class whose Compare is not
    // transitive gives an exact order here.
    virtual bool OrdersBefore(const QVPESRunParamTypeDataBase* other) const;

    const QVPESRunParamType* GetParamTypeObj() const;
};

extern template class TASKCORE_EXPORT DynCreateClassFactory<QVPESRunParamTypeDataBase>;

class TASKCORE_EXPORT QVPESRunParamTypeDataBaseFactory {
public:
    // Reads "type" at the current level, makes that value and lets it load itself.
    static QVPESRunParamTypeDataBase* LoadFromXml(CMarkup& xml);
};

class TASKCORE_EXPORT QVPESRunParamTypeDataString : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 100;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Str"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataString; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeString; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& obj) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override { return m_value; }

    const std::string& GetValue() const { return m_value; }
    void SetValue(const std::string& value) { m_value = value; }

private:
    std::string m_value;
};

class TASKCORE_EXPORT QVPESRunParamTypeDataInt : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 101;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Int"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataInt; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeInteger; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& obj) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override { return std::to_string(m_value); }

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    int m_value = 0;
};

class TASKCORE_EXPORT QVPESRunParamTypeDataFloat4Double : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 103;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Double"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataFloat4Double; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeFloat; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& obj) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    bool OrdersBefore(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override;

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value = 0.0;
};

class TASKCORE_EXPORT QVPESRunParamTypeDataBool : public QVPESRunParamTypeDataBase {
public:
    static constexpr int kClassId = 104;
    int GetType() const override { return kClassId; }
    const char* GetTypeName() override { return "Bool"; }
    QVPESRunParamTypeDataBase* CreateObj() override { return new QVPESRunParamTypeDataBool; }
    bool CopyTo(QVPESRunParamTypeDataBase* other) override;
    enumQVPESParamType GetParamType() const override { return enumQVPESParamTypeBool; }
    bool LoadXML(CMarkup& xml) override;
    bool SaveXML(CMarkup& xml) override;
    bool GetPyObj(PyObject*& obj) override;
    int Compare(const QVPESRunParamTypeDataBase* other) const override;
    std::string GetShowName() const override { return m_value ? "True" : "False"; }

    bool GetValue() const { return m_value; }
    void SetValue(bool value) { m_value = value; }

private:
    bool m_value = false;
};

// A value for one named input of a procedure; owns its value unless told otherwise.
class TASKCORE_EXPORT QVPESRunParamData {
public:
    QVPESRunParamData() = default;
    QVPESRunParamData(const std::string& name, bool isTarget);
    QVPESRunParamData(const QVPESRunParamData& other);
    QVPESRunParamData& operator=(const QVPESRunParamData& other);
    ~QVPESRunParamData();

    void SetData(QVPESRunParamTypeDataBase* value, bool owner);
    QVPESRunParamTypeDataBase* GetData() const { return m_value; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    bool IsTarget() const { return m_target; }
    void SetTarget(bool target) { m_target = target; }
    // The value's display text; empty without a value.
    std::string GetDataName() const;

    bool operator<(const QVPESRunParamData& other) const;
    bool operator==(const QVPESRunParamData& other) const;

    // "name", "is_target" and, with a value, "data" holding the value's own XML.
    bool LoadFromXml(CMarkup& xml);
    bool SaveToXml(CMarkup& xml) const;

private:
    void DropValue();

    std::string m_name;
    bool m_target = false;
    QVPESRunParamTypeDataBase* m_value = nullptr;
    bool m_owner = true;
};
