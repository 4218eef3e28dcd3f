// A single procedure: one Python script whose QVMain signature declares the
// inputs and whose docstring carries the header. The document reads both from
// the script and rewrites the script's head from edited properties.
#pragma once

#include "taskcore/QVPESBase.h"
#include "taskcore/TaskcoreExport.h"

#include <string>

class TASKCORE_EXPORT QVPESSingle : public QVPESBase {
public:
    QVPESSingle() = default;
    QVPESSingle(const QVPESSingle&) = default;
    QVPESSingle& operator=(const QVPESSingle&) = default;
    ~QVPESSingle() override = default;

    int GetType() const override { return enumQVPESTypeProcedure; }
    const char* GetTypeName() override { return "Procedure"; }
    QVPESBase* CreateObj() override { return new QVPESSingle; }
    bool CopyTo(QVPESBase* target) override;
    void Reset() override;
    bool Load(const QVPESLocation& location) override;
    bool Save(QVPESLocation& location) override;

    void GetScript(std::string& script) const { script = m_script; }
    const std::string& GetScript() const { return m_script; }
    void SetScript(const std::string& script) { m_script = script; }

    // Inputs and header from the script's QVMain; false (nothing changed) when the
    // signature cannot be read or uses *args, keyword-only or **kwargs.
    bool ParserFromScript(const std::string& script);
    // Appends to `out` the script with its head (import line when nothing precedes
    // QVMain, def line, docstring) rebuilt from this document. False, appending
    // nothing, when an input cannot be written as Python or the old QVMain cannot
    // be read at all (rebuilding would drop the user's code).
    bool ScriptFromProperty(std::string& out, const std::string& script) const;

private:
    std::string m_script;
};
