// Procedure documents: the common base of single procedures and procedure
// groups (header fields, declared inputs, the "qvroot" header XML) and the
// factory that opens the right document for a procedure location.
#pragma once

#include "taskcore/IDynCreateClass.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParam.h"
#include "taskcore/TaskcoreExport.h"

#include <string>
#include <vector>

class CMarkup;

class TASKCORE_EXPORT QVPESBase : public IDynCreateClass<QVPESBase> {
public:
    QVPESBase() = default;
    QVPESBase(const QVPESBase&) = default;
    QVPESBase& operator=(const QVPESBase&) = default;
    ~QVPESBase() override = default;

    bool CopyTo(QVPESBase* target) override;
    virtual void Reset();
    // Base: true exactly when the location's type is this document's type.
    virtual bool Load(const QVPESLocation& location);
    // Base checks before a write: matching type, no procedure of the other type
    // with the same name beside it.
    virtual bool Save(QVPESLocation& location);
    // Generates the document's Python script; base: nothing to build.
    virtual bool BuildScript(const QVPESLocation& location) { return true; }

    const std::string& GetCreator() const { return m_creator; }
    const std::string& GetDesc() const { return m_desc; }
    const std::string& GetTag() const { return m_tag; }
    void SetCreator(const std::string& text) { m_creator = text; }
    void SetDesc(const std::string& text) { m_desc = text; }
    void SetTag(const std::string& text) { m_tag = text; }

    std::vector<QVPESRunParam>& GetInputs() { return m_inputs; }
    const std::vector<QVPESRunParam>& GetInputs() const { return m_inputs; }
    void SetInputs(const std::vector<QVPESRunParam>& inputs) { m_inputs = inputs; }
    // The first input's type when it is a target type, else 0.
    enumQVPESParamType GetTargetType() const;

    // The header as "<qvroot>…</qvroot>" text.
    bool BuildXmlDoc(std::string& xml) const;
    // Finds the header in `text`; `rest` receives what follows "</qvroot>".
    bool ParseDoc(const std::string& text, std::string& rest, bool readHeader);

protected:
    bool BuildBaseInfo(CMarkup& xml) const;
    bool ParseBaseInfo(CMarkup& xml);

private:
    std::string m_creator;
    std::string m_desc;
    std::string m_tag;
    std::vector<QVPESRunParam> m_inputs;
};

extern template class TASKCORE_EXPORT DynCreateClassFactory<QVPESBase>;

class TASKCORE_EXPORT QVPESBaseFactory {
public:
    // A new document of the location's type, loaded from it; null on failure.
    static QVPESBase* LoadFromLocation(const QVPESLocation& location);
};

namespace taskcore {
// The "def QVMain(...):" line for `inputs`. Names must be Python identifiers and
// defaults are written as valid literals; false (with the reason on the
// last-error object) otherwise.
TASKCORE_EXPORT bool BuildEntrySignature(const std::vector<QVPESRunParam>& inputs, std::string& line);
} // namespace taskcore
