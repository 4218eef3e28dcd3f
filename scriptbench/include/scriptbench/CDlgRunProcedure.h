// The Run Procedure dialog: the procedures proposed for the current targets,
// their check marks and input values, the run options, and Run/Stop of run
// task 0 with a progress bar. Modeless, made once by the studio centre.
#pragma once

#include <string>

#include "scriptbench/PESWriteLogCallBackImp.h"
#include "scriptbench/RunProcedureModel.h"

#include "corelib/EventDispatcher.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <vector>

namespace scriptbench {

class CDlgRunProcedure;

// Copies every run-task and runner event to the dialog's window.
class DlgRunProcedureSubscriber : public EventSubscriber {
public:
    explicit DlgRunProcedureSubscriber(CDlgRunProcedure* dlg) : m_dlg(dlg) {}
    int IsDoable(PublishData) override { return 1; }
    int OnPublishBefore(PublishData) override { return 1; }
    void OnPublishAfter(PublishData data) override;

private:
    CDlgRunProcedure* m_dlg;
};

class CDlgRunProcedure : public CDialog {
public:
    enum : UINT {
        IDC_RUN = 1377,
        IDC_OPTIONS = 413,
        IDC_ADD_MORE = 6847,
        IDC_LIST = 230,
        IDC_PROGRESS = 465,
        IDC_REPORT = 2001
    };
    enum : UINT {
        ID_SELECTALL = 34534,
        ID_DESELECTALL = 34535,
        ID_ADD = 34536,
        ID_REMOVE = 34537,
        ID_INPUT = 34538
    };
    static constexpr const char* kTempResultName = "temptask";

    explicit CDlgRunProcedure(CWnd* parent = nullptr);
    ~CDlgRunProcedure() override;

    // Both take ownership of the values, also when they refuse them.
    bool SetTargetList(std::vector<QVPESRunParamTypeDataBase*>& values);
    bool SetTarget(QVPESRunParamTypeDataBase* value);

    void OnRun();
    void OnAddMore();
    void OnOptions();
    // The list's context menu (select all, deselect all, add, remove, input).
    void OnRClickReport();
    void OnEditInput();
    // A click in the "Input" column edits that row's inputs.
    void OnClickReport(NMHDR* pNMHDR, LRESULT* pResult);
    // Opens the Procedure Input dialog for a row with general inputs.
    void EditInputs(int index);
    void OnOK() override;
    void OnCancel() override;
    bool IsRunning() const { return m_running != 0; }

    RunProcedureModel& Model() { return m_model; }
    // Sets the check of a row as the user's click on its box would.
    void SetRowChecked(int row, bool checked);
    int RowCount() const;
    std::string RowText(int row, int column) const;

    BOOL OnInitDialog() override;
    CString GetDialogClassName() const override { return "CDlgRunProcedure"; }

protected:
    void BuildLayout() override;
    afx_msg LRESULT OnRunEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunAgain(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelectAll();
    afx_msg void OnDeselectAll();
    afx_msg void OnRemoveRows();

private:
    void Populate();
    void SyncChecks();
    void FillFromRecent();
    void SetRunningState(bool running);
    // True when Run goes on after the messages that still hold the old
    // result have been handled (they were posted before this press).
    bool RunAfterHeldMessages(PESTaskResult* old);

    RunProcedureModel m_model;
    int m_running = 0;
    // How long Stop waits for the scripts on the window thread.
    static constexpr int kStopWaitMs = 2000;
    std::string m_stopNote; // scripts that did not stop, told at the run's end
    // Presses of Run put after the messages that held the old result.
    int m_runsPutOff = 0;
    static constexpr int kMaxRunsPutOff = 3;
    PESWriteLogCallBackImp m_callback;
    DlgRunProcedureSubscriber* m_subscriber;
    CButton m_close, m_run, m_options, m_addMore;
    CStatic m_label;
    CListCtrl m_report;
    CProgressCtrl m_progress;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
