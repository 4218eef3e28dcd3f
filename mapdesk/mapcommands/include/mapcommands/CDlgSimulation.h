// "Simulation": the engineer ticks the workspace's device groups (network
// topology islands) to simulate and names the data folder that receives the
// simulated route tables; Run writes the island file, starts the simulator
// (bin/simrunner) and shows every line it reports over the pipe until
// "FINISHED". Close stops a run and waits for the simulator to end.
#pragma once

#include "corelib/CNamedPipe.h"
#include "devicepanel/CComboBoxDataFolder.h"
#include "netmodel/Groups.h"
#include "simrunner/IslandFile.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QProcess;

namespace mapcommands {

class CDlgSimulation : public CDialog {
    DECLARE_DYNAMIC(CDlgSimulation)
public:
    enum ControlId : UINT {
        IDD_SIMULATION = 4105,
        IDC_DATA_FOLDER = 1507,
        IDC_ISLANDS = 231,
        IDC_LOG = 6763,
    };
    // Sent by the pipe's line handling around each line: wParam is the
    // direction of the controls' data exchange.
    static constexpr UINT WM_SIM_EXCHANGE = 1029;
    static constexpr int kMaxFolderName = 64;
    static constexpr const char* kFinished = "FINISHED";
    static constexpr const char* kQuit = "QUIT";
    static constexpr const char* kHint =
        "Atfer simulation, you can compute traffic path between two end points.";
    static constexpr const char* kInitFailedText = "INIT FAILED";
    static constexpr const char* kAddFolderFailedText = "Add DataFolder Failed.";
    static constexpr const char* kNoFolderText = "Failed to get Datafolder.";
    static constexpr const char* kTempFileFailedText = "Failed to create temp file";
    static constexpr const char* kLaunchFailedText = "Failed to lauch child process.";
    static constexpr const char* kStopFailedText = "Failed to stop child process";
    static constexpr const char* kProgramName = "simrunner";

    explicit CDlgSimulation(CWnd* pParent = nullptr);
    ~CDlgSimulation() override;

    BOOL OnInitDialog() override;
    // Run (1) and Close (2).
    void OnOK() override;
    void OnCancel() override;
    CString GetDialogClassName() const override { return "CDlgSimulation"; }

    void OnIslandDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnSimExchange(WPARAM wParam, LPARAM lParam);

    // Tests point Run at a program that cannot be started; empty: the
    // simulator beside this program.
    static void SetSimulatorForTest(const std::string& program);

    bool IsRunning() const { return m_running; }
    const std::string& GetIslandFilePath() const { return m_islandFile; }
    // The islands the ticked rows stand for, as the island file lists them.
    std::vector<simrunner::Island> TickedIslands() const;
    // The process id of the simulator started last, 0 before a run.
    long long ChildProcessId() const { return m_childPid; }
    // Whether the simulator started last is still running.
    bool ChildRunning() const;
    // How the simulator stopped last ended: its exit code, -1 when it was
    // terminated or crashed.
    int ChildExitCode() const { return m_childExit; }

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // Run's steps; each false ends the run with its message shown. The
    // folder step leaves the list on the folder to use.
    bool PrepareFolder();
    bool WriteIslandFile(const QVDataFolder& folder);
    bool StartSimulator();
    // Called on the pipe's thread for each message of the simulator.
    static void OnPipeLine(void* owner, const std::string& line);
    // On the window's thread: the line logged and, when it is of the run
    // going on and that run has finished, answered with "QUIT" and Run
    // offered again. A line of a run before only goes to the log.
    void ShowLine(const std::string& line, bool idle, int run);
    void AppendLog(const std::string& line);
    // Waits for the simulator to end (it ends on "QUIT"); one that does not
    // end in time is terminated.
    void StopSimulator();
    void ShowGroupProperties(int row);

    std::string m_islandFile;
    CComboBoxDataFolder m_folders;
    CListCtrl m_islands;
    CEdit m_log;
    CNamedPipe m_pipe;
    std::unique_ptr<QProcess> m_child;
    std::atomic<bool> m_running{false};
    CString m_folderName;
    // Counts the runs started; each line is tagged with the run it came in.
    std::atomic<int> m_run{0};

    std::vector<DeviceList> m_groups; // the rows' groups, by row
    bool m_pipeUsed = false;          // a run had the pipe: the next one gets a fresh one
    long long m_childPid = 0;
    int m_childExit = -1;
    std::unique_ptr<QObject> m_gui; // receives the lines on the window's thread
    CStatic m_folderLabel, m_islandLabel, m_logLabel, m_hint;
    CButton m_runButton, m_close;
};

} // namespace mapcommands
