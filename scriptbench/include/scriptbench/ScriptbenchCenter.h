// The studio centre: the one interface through which the program and the
// studio's own windows reach the procedure studio. The program includes only
// this header; the registry loads libscriptbench.so on the first Instance.
#pragma once

#include "modhub/CModhubBase.h"
#include "taskcore/QVPESRunParamTypeData.h"

#include <vector>

class CWnd;
class PESTaskResult;
class QVGuid2;
class QVPESLocation;

class ScriptbenchCenter : public CModhubBase {
    MODHUB_CENTRE(ScriptbenchCenter, "ScriptbenchCenter", "scriptbench")
public:
    ~ScriptbenchCenter() override = default;

    // The answers below are those of the placeholder that stands in while the
    // studio cannot be loaded: nothing is shown, and values handed over with a
    // run request are freed, since their ownership passes with the call.
    virtual bool DestroyOutputPane() { return false; }
    virtual bool ResetOutputPane() { return false; }
    virtual bool NewProcedure(const QVGuid2& id) { return false; }
    virtual void OpenProcedureGroup(const QVGuid2& id, QVPESLocation* location) {}
    virtual void OpenProcedure(const QVGuid2& id, QVPESLocation* location) {}
    virtual CWnd* GetStudioFrame(CWnd* parent) { return nullptr; }
    virtual CWnd* GetActiveStudioFrame() { return nullptr; }
    virtual CWnd* ShowPythonShell() { return nullptr; }
    // Takes every element; the caller keeps only the vector's own storage.
    virtual int RunProcedures(std::vector<QVPESRunParamTypeDataBase*>& values) {
        for (auto*& v : values) {
            delete v;
            v = nullptr;
        }
        return 0;
    }
    // Takes the value (null: open the run dialog without a target).
    virtual int RunOnTarget(QVPESRunParamTypeDataBase* value) {
        delete value;
        return 0;
    }
    virtual CWnd* GetOutputPane(CWnd* parent) { return nullptr; }
    virtual bool ShowTaskResult(PESTaskResult* result) { return false; }
    virtual CWnd* GetNoteDialog(CWnd* parent) { return nullptr; }
    virtual CWnd* GetNoteDialogEx(CWnd* parent) { return nullptr; }
    virtual bool IsNoteDialogActive() { return false; }
    virtual bool ShowResultManager(CWnd* parent) { return false; }
    virtual CWnd* GetResultManager(CWnd* parent) { return nullptr; }
    virtual bool IsRunning() { return false; }
    virtual CWnd* GetRunDialog() { return nullptr; }
    virtual bool NewProcedureGroup(const QVGuid2& id) { return false; }
    // Before the program closes: each modified studio document asks its own
    // question (Yes saves, No lets the edits go and nothing asks again at
    // the teardown); false when one was cancelled or could not be saved, and
    // then nothing is closed.
    virtual bool QueryCloseDocuments() { return true; }
};
