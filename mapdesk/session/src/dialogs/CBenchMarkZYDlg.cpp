// The local benchmark's three steps and its log.
#include "session/CBenchMarkZYDlg.h"

#include "dataport/QVDataFolderManager.h"
#include "netprims/DataFolder.h"
#include "outside/bridgeview/BridgeviewCenter.h"
#include "resdeck/Resdeck.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#ifdef MAPDESK_SESSION_HAS_BENCHBASE
#include "benchbase/Baseline.h"
#include "devstock/GlobalDevstock.h"
#endif

namespace session {
namespace {

// The log repaints between the steps that run in the same call.
void PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

BEGIN_MESSAGE_MAP(CBenchMarkZYDlg, CDialog)
ON_BN_CLICKED(IDC_START, &CBenchMarkZYDlg::OnStartBenchmark)
END_MESSAGE_MAP()

CBenchMarkZYDlg::~CBenchMarkZYDlg() {
    if (m_ownerSlot)
        *m_ownerSlot = nullptr;
}

std::string CBenchMarkZYDlg::TimeText(std::time_t when) {
    std::tm tm{};
    if (!localtime_r(&when, &tm))
        return {};
    char buf[64];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string(buf, n);
}

void CBenchMarkZYDlg::BuildLayout() {
    const RECT none{0, 0, 0, 0};
    m_explain.Create(kExplanation, WS_CHILD | WS_VISIBLE, none, this, IDC_EXPLAIN);
    m_duration.Create(kDuration, WS_CHILD | WS_VISIBLE, none, this);
    m_btnStart.Create("Start Benchmark Now", WS_CHILD | WS_VISIBLE, none, this, IDC_START);
    m_group.Create("Progress Log", WS_CHILD | WS_VISIBLE, none, this, IDC_GROUP);
    m_editLog.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, none, this, IDC_LOG);
    for (CStatic* text : {&m_explain, &m_duration})
        if (auto* label = qobject_cast<QLabel*>(text->GetWidget()))
            label->setWordWrap(true);
    auto* start = new QHBoxLayout;
    start->addWidget(m_btnStart.GetWidget());
    start->addStretch(1);
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_explain.GetWidget());
    outer->addWidget(m_duration.GetWidget());
    outer->addLayout(start);
    outer->addWidget(m_group.GetWidget());
    outer->addWidget(m_editLog.GetWidget(), 1); // the log takes what the window grows by
    SetDialogSize(520, 340);
}

BOOL CBenchMarkZYDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Local Benchmark");
    if (QWidget* w = GetWidget()) {
        w->setWindowIcon(resdeck::Icon(117));
        w->setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    }
    return TRUE;
}

void CBenchMarkZYDlg::ShowLog(const std::string& add, bool replace) {
    m_log = replace ? add : m_log + add;
    SetDlgItemText(IDC_LOG, m_log.c_str());
}

void CBenchMarkZYDlg::OnStartBenchmark() {
#ifdef MAPDESK_SESSION_HAS_BENCHBASE
    CBaseline* workspace = CBaseline::Instance();
    if (m_step != 0 || workspace == nullptr)
        return;
    ShowLog("1.Benchmark device data from live network at " + TimeText(std::time(nullptr)) + "\r\n", true);
    m_step = 1;
    m_btnStart.EnableWindow(FALSE);
    std::vector<std::string> names;
    GlobalDevstock* network = workspace->GetNetwork()->GetBaseGlobalDevstock();
    if (network)
        for (const TopoDevice& d : network->GetDevices())
            names.push_back(d.name);
    // An empty workspace has nothing to retrieve: that is the one word.
    if (network != nullptr && names.empty()) {
        EndFailedStart();
        MessageBox(kEmptyWorkspace, nullptr, MB_OK | MB_ICONWARNING);
        return;
    }
    std::string folder;
    if (QVDataFolder* data = QVDataFolderManager::Instance()->GetBaselineDataFolder())
        folder = data->GetDataFolderPath();
    if (RetrieveDevices(this, names, kItemMask, kItems, folder))
        return; // the retrieval tells its end through OnRetrieveFinished
    // The retrieval said why it did not start; the log keeps the outcome
    // rather than a second box on top of its notice.
    ShowLog(std::string(kFailed) + "\r\n");
    EndFailedStart();
#endif
}

void CBenchMarkZYDlg::EndFailedStart() {
    m_btnStart.EnableWindow(TRUE);
    m_step = 0;
}

void CBenchMarkZYDlg::OnRetrieveFinished() {
#ifdef MAPDESK_SESSION_HAS_BENCHBASE
    ShowLog("2.Build L3 topology at " + TimeText(std::time(nullptr)) + "\r\n");
    PumpMessages();
    m_step = 2;
    CBaseline* workspace = CBaseline::Instance();
    if (workspace)
        workspace->GetNetwork()->Rebuild(true, nullptr, nullptr);
    ShowLog("3.Build L2 topology (via Cache Data) at " + TimeText(std::time(nullptr)) + "\r\n");
    PumpMessages();
    m_step = 3;
    if (QVDataFolder* data = QVDataFolderManager::Instance()->GetBaselineDataFolder())
        BridgeviewCenter::Instance()->BuildL2FromCache(data->GetDataFolderPath(), 0);
#endif
    ShowLog("Finished at " + TimeText(std::time(nullptr)) + "\r\n");
    m_step = 0;
    m_btnStart.EnableWindow(TRUE);
    MessageBox("Benchmark has completed.", nullptr, MB_OK | MB_ICONINFORMATION);
}

void CBenchMarkZYDlg::OnOK() {
    ShowWindow(SW_HIDE); // the frame shows it again on its next command
}

void CBenchMarkZYDlg::OnCancel() {
    if (IsRunning()) {
        MessageBox(kRunning, nullptr, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_ownerSlot) {
        *m_ownerSlot = nullptr; // the frame makes a new window next time
        m_ownerSlot = nullptr;
    }
    DestroyWindow();
    // The object goes once the click that closed it has been handled.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { delete this; });
}

} // namespace session
