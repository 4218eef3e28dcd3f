// The route-table simulation dialog and its simulator process.
#include "mapcommands/CDlgSimulation.h"

#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/QVFileSystem.h"
#include "corelib/StrFormat.h"
#include "dataport/QVDataFolderManager.h"
#include "devstock/GlobalDevstock.h"
#include "netprims/DataFolder.h"
#include "outside/devicepanel/DevicepanelCenter.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTreeWidget>

#include <cstdio>
#include <ctime>

namespace mapcommands {

namespace {

// Runs the route-table simulation in a separate process and shows its progress. OnOK settles the
// data folder, writes the ticked islands to a file, starts the simulator with the name of a pipe
// and sends it the path of that file. Lines from the simulator arrive in OnPipeLine away from the
// window's thread and are queued to ShowLine, which logs them and answers the end of a run with
// the quit text. A run number ties each queued line to its run, so a late one cannot end the next.
// Closing the dialog waits for the process, and ends it by force if need be.
constexpr int kStopWaitMs = 10000; // the simulator ends between two devices
// Applies twice, after terminate and after kill, so stopping can hold the calling thread for up to
// 10 + 3 + 3 = 16 seconds.
constexpr int kTerminateWaitMs = 3000;

// Empty means the installed program; StartSimulator looks here at each start.
std::string& SimulatorForTest() {
    static std::string program;
    return program;
}

// A data folder's name must be one plain file-name component, so the
// minutes are set off by "-" rather than ":".
std::string LocalTimeName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The zero padding gives a
    // fixed 16 characters, so the names sort by time.
    std::snprintf(text, sizeof text, "%.4d-%.2d-%.2d %.2d-%.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CDlgSimulation, CDialog)

void CDlgSimulation::SetSimulatorForTest(const std::string& program) {
    SimulatorForTest() = program;
}

BEGIN_MESSAGE_MAP(CDlgSimulation, CDialog)
ON_NOTIFY(NM_DBLCLK, CDlgSimulation::IDC_ISLANDS, &CDlgSimulation::OnIslandDoubleClick)
ON_MESSAGE(CDlgSimulation::WM_SIM_EXCHANGE, &CDlgSimulation::OnSimExchange)
END_MESSAGE_MAP()

CDlgSimulation::CDlgSimulation(CWnd* pParent) : CDialog(IDD_SIMULATION, pParent), m_gui(new QObject) {}

CDlgSimulation::~CDlgSimulation() {
    // No line may reach the dialog once it is gone: the reader stops first.
    m_pipe.Close();
    // m_gui is destroyed after this body, and Qt then drops the lines still queued to it, so none
    // of them reaches a dead dialog.
    StopSimulator();
}

void CDlgSimulation::BuildLayout() {
    SetWindowText("Simulation");
    SetDialogSize(520, 470);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_islandLabel.Create("Network topology islands to simulate:", child, RECT{10, 10, 510, 28}, this);
    m_islands.Create(child | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                     RECT{10, 30, 510, 190}, this, IDC_ISLANDS);
    m_folderLabel.Create("Save simulation route tables into:", child, RECT{10, 202, 230, 220}, this);
    m_folders.Create(child | WS_TABSTOP | CBS_DROPDOWN, RECT{235, 198, 510, 222}, this, IDC_DATA_FOLDER);
    m_logLabel.Create("Simulation log:", child, RECT{10, 232, 510, 250}, this);
    m_log.Create(child | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                 RECT{10, 252, 510, 400}, this, IDC_LOG);
    m_hint.Create(kHint, child | SS_LEFT, RECT{10, 406, 510, 424}, this);
    m_runButton.Create("Run", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{350, 434, 425, 460}, this, IDOK);
    m_close.Create("Close", child | WS_TABSTOP, RECT{435, 434, 510, 460}, this, IDCANCEL);
    SetDefID(IDOK);
}

void CDlgSimulation::DoDataExchange(CDataExchange* pDX) {
    DDX_CBString(pDX, IDC_DATA_FOLDER, m_folderName);
    // This check refers to the control exchanged just before it, so it has to stay directly behind
    // its DDX call.
    DDV_MaxChars(pDX, m_folderName, kMaxFolderName);
}

BOOL CDlgSimulation::OnInitDialog() {
    CDialog::OnInitDialog();
    m_islands.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_islands.InsertColumn(0, "Network Topology Island", LVCFMT_LEFT, 230);
    m_islands.InsertColumn(1, "Device Count", LVCFMT_LEFT, 80);
    const QVDataFolder* current = m_folders.GetCurrentFolder(nullptr);
    m_folders.InitDataFolder(current ? current->GetPath() : std::string(), false, true, false);
    // Set after the combo is filled, so the field offers a new name made from the current time.
    m_folderName = LocalTimeName().c_str();
    UpdateData(FALSE);

    m_groups.clear();
    // Without a workspace or its database the list of islands stays empty and the dialog still
    // opens.
    if (CBaseline* ws = CBaseline::Instance(); ws && ws->GetDB())
        NetmodelStore(*ws->GetDB()).LoadDeviceLists(m_groups);
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const int row = m_islands.InsertItem(static_cast<int>(i), m_groups[i].GetName().c_str());
        // The row carries its index into m_groups; TickedIslands and ShowGroupProperties both go
        // through it, not through the row number.
        m_islands.SetItemData(row, static_cast<DWORD_PTR>(i));
        m_islands.SetItemText(row, 1, std::to_string(m_groups[i].GetSize()).c_str());
        m_islands.SetCheck(row, TRUE);
    }
    // A right click on a row opens the group as a double click does.
    if (auto* list = qobject_cast<QTreeWidget*>(m_islands.GetWidget())) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QTreeWidget::customContextMenuRequested, list,
                         [this, list](const QPoint& at) {
                             if (QTreeWidgetItem* item = list->itemAt(at))
                                 ShowGroupProperties(list->indexOfTopLevelItem(item));
                         });
    }
    // A failure here does not close the dialog: StartSimulator tries again as long as the pipe has
    // no name.
    if (!m_pipe.Initialize(true, kQuit, this, &CDlgSimulation::OnPipeLine))
        AfxMessageBox(kInitFailedText, MB_OK);
    return TRUE;
}

// Builds one island for each ticked row, from the group's device names and a test for whether the
// workspace knows a device. Without a topology that test fails for each name.
std::vector<simrunner::Island> CDlgSimulation::TickedIslands() const {
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    const auto known = [topo](const std::string& d) { return topo && topo->FindDevice(d).isValid(); };
    std::vector<simrunner::Island> islands;
    for (int row = 0; row < m_islands.GetItemCount(); ++row) {
        const size_t group = m_islands.GetItemData(row);
        if (!m_islands.GetCheck(row) || group >= m_groups.size())
            continue;
        std::vector<std::string> members;
        for (const DeviceEntry& e : m_groups[group].GetDeviceList())
            members.push_back(e.name);
        islands.push_back(simrunner::IslandOf(m_groups[group].GetName(), members, known));
    }
    return islands;
}

// Makes sure the combo stands for an existing data folder, adding one if needed. The trimmed name
// is what is checked and created, so blanks around the typed text do not count.
bool CDlgSimulation::PrepareFolder() {
    UpdateData(TRUE);
    const std::string name = StlHelper::trim(m_folderName.GetString(), " \t");
    std::string message;
    if (!QVDataFolder::CheckIsValidName(name, message)) {
        MessageBox(message.c_str(), "Quorvane Ke Mapdesk", MB_OK | MB_ICONWARNING);
        return false;
    }
    if (m_folders.GetCurrentFolder(nullptr))
        return true;
    // A name typed that the list does not hold: a new folder of the workspace.
    QVDataFolder* added = nullptr;
    if (!QVDataFolderManager::Instance()->AddLocalFolder(name, added) || !added) {
        MessageBox(kAddFolderFailedText, "Quorvane", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The combo is filled again with the new folder's path, because OnOK asks it for the current
    // folder afterwards.
    m_folders.InitDataFolder(added->GetPath(), false, true, false);
    return true;
}

// Writes what the simulator needs: the workspace's root folder, the folder for the results and the
// ticked islands. m_islandFile is set once the write has succeeded, and StartSimulator sends that
// path.
bool CDlgSimulation::WriteIslandFile(const QVDataFolder& folder) {
    CBaseline* ws = CBaseline::Instance();
    if (!ws)
        return false;
    simrunner::IslandFile file;
    file.baseline = ws->GetNetwork()->GetRootDir().string();
    file.simulation = folder.GetSimulatedRTFolder();
    file.islands = TickedIslands();
    // A plain file in the user's own folder, which only the user reads.
    const std::filesystem::path path =
        simrunner::IslandFilePath(QVFileSystem::GetCurrentUserFolder(), ws->GetName());
    if (!WriteFileAtomic(path, simrunner::IslandFileText(file), 0600)) {
        MessageBox(kTempFileFailedText, "Error", MB_OK | MB_ICONERROR);
        return false;
    }
    m_islandFile = path.string();
    return true;
}

bool CDlgSimulation::StartSimulator() {
    // The pipe of a run before is the old simulator's: this one gets a
    // fresh name.
    if ((m_pipeUsed || m_pipe.GetName().empty()) &&
        !m_pipe.Initialize(true, kQuit, this, &CDlgSimulation::OnPipeLine)) {
        AfxMessageBox(kInitFailedText, MB_OK);
        return false;
    }
    // Lines from here on are this run's: the reader of the run before has
    // ended with its pipe.
    ++m_run;
    // The simulator of the run before must be gone before m_child is replaced below.
    StopSimulator();
    auto child = std::make_unique<QProcess>();
    const std::string program = SimulatorForTest().empty()
                                    ? (QVFileSystem::GetSystemBinFolder() / kProgramName).string()
                                    : SimulatorForTest();
    child->setProgram(QString::fromStdString(program));
    // The pipe's name is the sole argument; the path of the island file follows through the pipe.
    child->setArguments({QString::fromStdString(m_pipe.GetName())});
    // Output goes to the null device, since nothing here reads it; progress comes through the
    // pipe.
    child->setStandardOutputFile(QProcess::nullDevice());
    child->start();
    // Until the start is confirmed, the members still describe no process and the pipe is not
    // marked as used, so the next try can take the same pipe.
    if (!child->waitForStarted(5000)) {
        MessageBox(kLaunchFailedText, "Alert", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_childPid = child->processId();
    // The process ID exists only after the start, so the pipe learns here which process to expect,
    // before anything is sent.
    m_pipe.ExpectPeer(static_cast<pid_t>(m_childPid));
    m_child = std::move(child);
    m_pipeUsed = true;
    m_running = true;
    // Run again only once this run has finished.
    m_runButton.EnableWindow(FALSE);
    if (!m_pipe.Send(m_islandFile))
        AppendLog("The simulator did not connect to the dialog.");
    return true;
}

void CDlgSimulation::OnOK() {
    if (!PrepareFolder()) {
        MessageBox(kAddFolderFailedText, "Quorvane Ke Mapdesk", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QVDataFolder* folder = m_folders.GetCurrentFolder(nullptr);
    if (!folder) {
        MessageBox(kNoFolderText, "Quorvane Ke Mapdesk", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (WriteIslandFile(*folder))
        StartSimulator();
}

// Called with the dialog as owner for each line of the pipe. The idle state and run number are
// captured now, because both may have changed by the time the queued call runs.
void CDlgSimulation::OnPipeLine(void* owner, const std::string& line) {
    auto* self = static_cast<CDlgSimulation*>(owner);
    if (line == kFinished)
        self->m_running = false;
    const bool idle = !self->m_running;
    const int run = self->m_run;
    // The window's controls change on the window's thread only.
    QMetaObject::invokeMethod(
        self->m_gui.get(), [self, line, idle, run] { self->ShowLine(line, idle, run); },
        Qt::QueuedConnection);
}

// Runs on the window's thread. The two messages around the work save the typed folder name into
// the member and write it back.
void CDlgSimulation::ShowLine(const std::string& line, bool idle, int run) {
    SendMessage(WM_SIM_EXCHANGE, TRUE);
    AppendLog(line);
    // A "QUIT" for a run before would stop the simulator of this one.
    if (idle && run == m_run) {
        m_pipe.Send(kQuit, 0);
        m_runButton.EnableWindow(TRUE);
    }
    SendMessage(WM_SIM_EXCHANGE, FALSE);
}

LRESULT CDlgSimulation::OnSimExchange(WPARAM wParam, LPARAM) {
    UpdateData(static_cast<BOOL>(wParam));
    return 0;
}

void CDlgSimulation::AppendLog(const std::string& line) {
    CString text;
    m_log.GetWindowText(text);
    // The first line goes in without a line break before it; "a" followed by "b" gives "a\r\nb".
    const std::string now = text.IsEmpty() ? line : std::string(text.GetString()) + "\r\n" + line;
    m_log.SetWindowText(now.c_str());
    // Replacing the whole text can move the view, so it is scrolled back to the newest line.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_log.GetWidget()))
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}

void CDlgSimulation::OnCancel() {
    if (m_running) {
        // If the request cannot be sent the user is told, and StopSimulator still ends the process
        // after its waits.
        if (!m_pipe.Send(kQuit, 0))
            AfxMessageBox(kStopFailedText, MB_OK);
    } else if (ChildRunning()) {
        // Finished, its "FINISHED" not yet answered on this thread.
        m_pipe.Send(kQuit, 0);
    }
    StopSimulator();
    m_pipe.Close();
    CDialog::OnCancel();
}

bool CDlgSimulation::ChildRunning() const {
    // A process that is still starting counts as running.
    return m_child && m_child->state() != QProcess::NotRunning;
}

void CDlgSimulation::StopSimulator() {
    if (!m_child)
        return;
    if (!m_child->waitForFinished(kStopWaitMs)) {
        m_child->terminate();
        if (!m_child->waitForFinished(kTerminateWaitMs)) {
            m_child->kill();
            m_child->waitForFinished(kTerminateWaitMs);
        }
    }
    // A crash, or an end forced by kill, is recorded as -1, so it cannot be taken for an exit code
    // of 0.
    m_childExit = m_child->exitStatus() == QProcess::NormalExit ? m_child->exitCode() : -1;
    m_child.reset();
}

// Rows outside the list are ignored, as is an index that no longer fits m_groups.
void CDlgSimulation::ShowGroupProperties(int row) {
    if (row < 0 || row >= m_islands.GetItemCount())
        return;
    const size_t group = m_islands.GetItemData(row);
    if (group < m_groups.size())
        DevicepanelCenter::Instance()->ShowDeviceGroupProperties(this, m_groups[group].GetName(), false,
                                                                 true);
}

void CDlgSimulation::OnIslandDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
    // A double click beside the rows reports item -1, which ShowGroupProperties turns away.
    if (pNMHDR)
        ShowGroupProperties(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem);
    if (pResult)
        *pResult = 0;
}

} // namespace mapcommands
