// The one implementation of the studio centre. It owns the studio's
// long-lived windows, made on first request and kept: the studio frame (made
// by the document manager), the Run Procedure dialog and the output pane.
#pragma once

#include "scriptbench/ScriptbenchCenter.h"

#include "corelib/EventDispatcher.h"

#include <atomic>

namespace scriptbench {

class CDPEditMainFrame;
class CTSDetailDlg;
class CTSDetailDlgEx;
class CDlgRunProcedure;
class CProcedureOutputPaneDlg;
class CDlgResultManager;
class ScriptbenchCenterImpl;

// Keeps the centre current: results load and close with the workspace
// (event 266), the running flag follows the run task (event 1304).
class ScriptbenchSubscriber : public EventSubscriber {
public:
    explicit ScriptbenchSubscriber(ScriptbenchCenterImpl* centre) : m_centre(centre) {}
    int IsDoable(PublishData) override { return 1; }
    int OnPublishBefore(PublishData) override { return 1; }
    void OnPublishAfter(PublishData data) override;

private:
    ScriptbenchCenterImpl* m_centre;
};

class ScriptbenchCenterImpl : public ScriptbenchCenter {
public:
    static constexpr int kEventWorkspace = 266;
    static ScriptbenchCenterImpl* GetInstance();
    ~ScriptbenchCenterImpl() override;
    // Modhub's Destroy: the centre goes, its windows stay with their owners.
    void OnDestroy() override;

    bool DestroyOutputPane() override;
    bool ResetOutputPane() override;
    bool NewProcedure(const QVGuid2& id) override;
    void OpenProcedureGroup(const QVGuid2& id, QVPESLocation* location) override;
    void OpenProcedure(const QVGuid2& id, QVPESLocation* location) override;
    CWnd* GetStudioFrame(CWnd* parent) override;
    CWnd* GetActiveStudioFrame() override;
    CWnd* ShowPythonShell() override;
    CWnd* GetNoteDialog(CWnd* parent) override;
    CWnd* GetNoteDialogEx(CWnd* parent) override;
    bool IsNoteDialogActive() override;
    int RunProcedures(std::vector<QVPESRunParamTypeDataBase*>& values) override;
    int RunOnTarget(QVPESRunParamTypeDataBase* value) override;
    CWnd* GetOutputPane(CWnd* parent) override;
    bool ShowTaskResult(PESTaskResult* result) override;
    bool ShowResultManager(CWnd* parent) override;
    CWnd* GetResultManager(CWnd* parent) override;
    // A run the studio started, or scripts of a stopped one still running.
    bool IsRunning() override;
    CWnd* GetRunDialog() override;
    bool NewProcedureGroup(const QVGuid2& id) override;
    bool QueryCloseDocuments() override;

    void SetRunning(bool running) { m_running = running; }
    CDlgRunProcedure* RunDialog() const { return m_runDialog; }
    CProcedureOutputPaneDlg* OutputPane() const { return m_outputPane; }

private:
    ScriptbenchCenterImpl();

    CDPEditMainFrame* m_studioFrame = nullptr;
    CTSDetailDlg* m_noteDialog = nullptr;
    CTSDetailDlgEx* m_noteViewer = nullptr;
    CDlgRunProcedure* m_runDialog = nullptr;
    CProcedureOutputPaneDlg* m_outputPane = nullptr;
    CDlgResultManager* m_resultManager = nullptr;
    ScriptbenchSubscriber* m_subscriber;
    std::atomic<bool> m_running{false};
};

} // namespace scriptbench
