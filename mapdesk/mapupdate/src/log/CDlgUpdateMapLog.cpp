// The log window of a map update. It lives on the GUI thread with the run:
// every window here belongs to the one GUI thread, so the window cannot run
// a loop of its own while the run keeps that thread busy. Instead the run
// lets the window live: each time it asks whether the engineer cancelled,
// and after each status it sets, the window pumps the thread's events, so
// the messages the run posted (range, position, title, Finish) are handled
// and the Stop button answers. The main window is disabled during a run, so
// that input reaches only this window. The run window has no parent for the
// same reason: a disabled main window would disable its child windows too.
#include "mapupdate/CDlgUpdateMapLog.h"

#include "mapupdate/MapUpdateIds.h"

#include "outside/help/HelpViewer.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace mapupdate {

namespace {
std::vector<CDlgUpdateMapLog*>& RunWindows() {
    static std::vector<CDlgUpdateMapLog*> windows;
    return windows;
}
} // namespace

IMPLEMENT_DYNAMIC(CDlgUpdateMapLog, CDialog)

BEGIN_MESSAGE_MAP(CDlgUpdateMapLog, CDialog)
ON_WM_SIZE()
ON_BN_CLICKED(logwnd::kStopButton, &CDlgUpdateMapLog::OnStop)
ON_BN_CLICKED(logwnd::kHelpButton, &CDlgUpdateMapLog::OnHelp)
ON_MESSAGE(logwnd::kMsgProgress, &CDlgUpdateMapLog::OnProgressMessage)
END_MESSAGE_MAP()

CDlgUpdateMapLog::CDlgUpdateMapLog(CWnd* parent) : CDialog(IDD, parent) {}

CDlgUpdateMapLog::~CDlgUpdateMapLog() {
    std::erase(RunWindows(), this);
    m_selfDelete = false;
    m_state.SaveLog();
}

void CDlgUpdateMapLog::SetLogFilePath(std::string path) {
    m_state.SetLogFilePath(path);
}

void CDlgUpdateMapLog::SetViewOnly(bool on) {
    m_state.SetViewOnly(on);
}

void CDlgUpdateMapLog::SetMaps(const std::vector<MapUpdateItem>& maps) {
    m_maps = maps;
}

QWidget* CDlgUpdateMapLog::CreateWidget(QWidget* parent, DWORD dwStyle) {
    return CDialog::CreateWidget(m_state.IsViewOnly() ? parent : nullptr, dwStyle);
}

// The template's layout (316 x 170 dialog units) in pixels.
void CDlgUpdateMapLog::BuildLayout() {
    SetDialogSize(474, 286);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT, RECT{10, 11, 463, 219}, this,
                  logwnd::kList);
    m_progress.Create(WS_CHILD | WS_VISIBLE, RECT{10, 224, 463, 247}, this, logwnd::kProgress);
    m_stop.Create(logwnd::kStop, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                  RECT{104, 252, 179, 275}, this, logwnd::kStopButton);
    m_help.Create(logwnd::kHelp, WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{294, 252, 369, 275}, this,
                  logwnd::kHelpButton);
}

BOOL CDlgUpdateMapLog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(text::kLogOfMapUpdate);
    m_list.InsertColumn(0, logwnd::kNameColumn, LVCFMT_LEFT, 180);
    m_list.InsertColumn(1, logwnd::kStatusColumn, LVCFMT_LEFT, 180);
    if (m_state.IsViewOnly()) {
        CRect bar, list;
        m_progress.GetWindowRect(&bar);
        m_list.GetWindowRect(&list);
        ScreenToClient(&list);
        m_progress.ShowWindow(SW_HIDE);
        list.bottom += bar.Height();
        m_list.MoveWindow(&list);
        m_stop.SetWindowText(logwnd::kOk);
        m_state.LoadStoredLog();
    } else {
        m_state.StartRun(m_maps);
        m_help.EnableWindow(FALSE);
        m_ready = true;
    }
    for (const UpdateMapLogRow& row : m_state.Rows()) {
        const int item = m_list.InsertItem(m_list.GetItemCount(), row.name.c_str());
        m_list.SetItemText(item, 1, row.status.c_str());
    }
    SetDefID(logwnd::kStopButton);
    return TRUE;
}

// --- the progress interface ---

void CDlgUpdateMapLog::SetRange(int n) {
    m_pos = 0.0;
    ::PostMessage(m_progress.GetSafeHwnd(), PBM_SETRANGE32, 0, n);
}

void CDlgUpdateMapLog::SetPos(double pos) {
    m_pos = pos;
    ::PostMessage(m_progress.GetSafeHwnd(), PBM_SETPOS, static_cast<WPARAM>(static_cast<int>(pos)), 0);
}

double CDlgUpdateMapLog::GetPos() {
    return m_pos;
}

void CDlgUpdateMapLog::SetText(const char* text) {
    m_caption = text ? text : "";
    PostMessage(logwnd::kMsgProgress, 0, logwnd::kTitle);
}

void CDlgUpdateMapLog::Reserved(uint32_t) {}

bool CDlgUpdateMapLog::WaitReady(int) {
    // Ready as soon as it was created: it was made on this thread.
    return m_ready;
}

void CDlgUpdateMapLog::Finish() {
    PostMessage(logwnd::kMsgProgress, 0, logwnd::kFinished);
}

bool CDlgUpdateMapLog::IsCancelled() {
    PumpEvents();
    return m_state.IsCancelled();
}

HWND CDlgUpdateMapLog::GetHwnd() {
    return GetSafeHwnd();
}

void CDlgUpdateMapLog::ShowStop(bool show) {
    PostMessage(logwnd::kMsgProgress, show ? 1 : 0, logwnd::kShowStop);
}

void CDlgUpdateMapLog::SetItemStatus(int row, const char* text) {
    const std::string status = text ? text : "";
    if (m_state.SetItemStatus(row, status) && row < m_list.GetItemCount())
        m_list.SetItemText(row, 1, status.c_str());
    PumpEvents();
}

void CDlgUpdateMapLog::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// --- the window ---

LRESULT CDlgUpdateMapLog::OnProgressMessage(WPARAM wParam, LPARAM lParam) {
    switch (lParam) {
    case logwnd::kTitle:
        SetWindowText(m_caption.c_str());
        break;
    case logwnd::kFinished:
        m_stop.SetWindowText(logwnd::kFinish);
        m_state.SetFinished();
        m_stop.EnableWindow(TRUE);
        m_help.EnableWindow(TRUE);
        break;
    case logwnd::kShowStop:
        m_stop.ShowWindow(wParam != 0 ? SW_SHOW : SW_HIDE);
        break;
    default:
        break;
    }
    return 0;
}

void CDlgUpdateMapLog::OnStop() {
    switch (m_state.StopButtonAction()) {
    case UpdateMapLogState::ButtonAction::Close:
        CloseWindow();
        return;
    case UpdateMapLogState::ButtonAction::SaveAndClose:
        m_state.SaveLog();
        CloseWindow();
        return;
    case UpdateMapLogState::ButtonAction::AskStop:
        break;
    }
    if (MessageBox(logwnd::kStopQuestion, logwnd::kMessageTitle, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    if (!m_state.ConfirmCancel())
        return; // the run finished while the question was open
    m_stop.EnableWindow(FALSE);
    SetWindowText(logwnd::kCancelling);
}

void CDlgUpdateMapLog::OnHelp() {
    if (m_state.IsHelpAvailable())
        HelpViewer::ShowTopic(logwnd::kHelpContext);
}

void CDlgUpdateMapLog::OnOK() {
    // Enter does nothing; the buttons close the window.
}

void CDlgUpdateMapLog::OnCancel() {
    if (m_state.IsClosable())
        CloseWindow(IDCANCEL);
}

BOOL CDlgUpdateMapLog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
        OnHelp(); // swallowed while a run is under way
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgUpdateMapLog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (!m_state.IsViewOnly() || m_list.GetSafeHwnd() == nullptr || m_stop.GetSafeHwnd() == nullptr)
        return;
    CRect list, stop;
    m_list.GetWindowRect(&list);
    m_stop.GetWindowRect(&stop);
    ScreenToClient(&list);
    ScreenToClient(&stop);
    list.bottom = stop.top - 10;
    m_list.MoveWindow(&list);
}

void CDlgUpdateMapLog::CloseWindow(int result) {
    if (IsModal())
        EndDialog(result);
    else
        DestroyWindow();
}

void CDlgUpdateMapLog::PostNcDestroy() {
    if (m_selfDelete)
        delete this;
}

std::vector<CDlgUpdateMapLog*> CDlgUpdateMapLog::OpenRunWindows() {
    return RunWindows();
}

void CDlgUpdateMapLog::DestroyOpenRunWindows() {
    for (CDlgUpdateMapLog* window : OpenRunWindows())
        window->DestroyWindow();
}

CDlgUpdateMapLog* CreateUpdateMapLog(const std::vector<MapUpdateItem>& maps, const std::string& logFilePath) {
    auto* window = new CDlgUpdateMapLog(nullptr);
    window->SetMaps(maps);
    window->SetLogFilePath(logFilePath);
    window->m_selfDelete = true;
    if (!window->Create(CDlgUpdateMapLog::IDD, nullptr) || !window->WaitReady(3000)) {
        window->m_selfDelete = false;
        delete window;
        return nullptr;
    }
    RunWindows().push_back(window);
    window->ShowWindow(SW_SHOW);
    return window;
}

} // namespace mapupdate
