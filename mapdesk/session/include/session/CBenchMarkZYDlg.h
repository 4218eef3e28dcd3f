// The local benchmark window: retrieves the live data of every device of the
// open local workspace into its data folder, then builds the layer-3 and the
// layer-2 topology from it, writing a time-stamped progress log. Modeless;
// the main frame keeps at most one.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "outside/reachout/Reachout.h"

#include <ctime>
#include <string>

namespace session {

class CBenchMarkZYDlg : public CDialog, public ICallBack {
public:
    enum { IDD = 4123 };
    enum : UINT { IDC_EXPLAIN = 6237, IDC_START = 793, IDC_GROUP = 1247, IDC_LOG = 756 };
    static constexpr const char* kExplanation =
        "Before workspace is ready to use, you need to run benchmark at least once. After benchmark the "
        "config "
        "file, route table, ARP/MAC/CDP/STP table for all devices, Quorvane will build L3, L2 topology here "
        "automatically.";
    static constexpr const char* kDuration =
        "This step could take from minutes to hours depending on network size.";
    static constexpr const char* kRunning = "Benchmark is currently running, please wait.";
    static constexpr const char* kEmptyWorkspace =
        "Failed to benchmark live network now, because the workspace is empty.";
    // The log's last line when the retrieval did not start.
    static constexpr const char* kFailed = "Failed to benchmark live network now.";
    static constexpr int kItemMask = 511; // the nine retrieval items together
    static constexpr int kItems = 9;

    CBenchMarkZYDlg() : CDialog(IDD, nullptr) {}
    ~CBenchMarkZYDlg() override;

    // The frame's pointer to this window, cleared when the window goes.
    void SetOwnerSlot(CBenchMarkZYDlg** slot) { m_ownerSlot = slot; }
    bool IsRunning() const { return m_step != 0; }
    int Step() const { return m_step; }
    const std::string& Log() const { return m_log; }

    afx_msg void OnStartBenchmark();
    void OnRetrieveFinished() override;
    void OnOK() override;
    void OnCancel() override;

    // "%Y-%m-%d %H:%M:%S" of the local time; empty when it cannot be formatted.
    static std::string TimeText(std::time_t when);

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;

private:
    // Idle again after a start that did not get going.
    void EndFailedStart();
    void ShowLog(const std::string& add, bool replace = false);
    CBenchMarkZYDlg** m_ownerSlot = nullptr;
    std::string m_log;
    int m_step = 0;
    CStatic m_explain, m_duration, m_group;
    CButton m_btnStart;
    CEdit m_editLog;
    DECLARE_MESSAGE_MAP()
};

} // namespace session
