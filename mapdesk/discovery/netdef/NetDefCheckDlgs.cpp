// The network definition check's progress and preview dialogs.
#include "discovery/NetDefCheckDlgs.h"
#include "discovery/NetDefRules.h"

#include "corelib/QVDeviceFactory.h"
#include "dataport/KOMPlus.h"

namespace discovery::netdef {

// Provides the two windows of a network definition check: one shows progress and takes a request
// to stop, the other lists proposed device changes to tick. Text, hiding and Exit button changes
// of the progress dialog are posted to its own window under one message, with lParam naming the
// action for WindowProc. The preview appends the ticked proposals to the caller's vector on OK,
// which needs list rows and proposals to stay in the same order.
IMPLEMENT_DYNAMIC(CNDTableProgressDlg, CDialog)
IMPLEMENT_DYNAMIC(CNDPreviewDlg, CDialog)

namespace {
// A type without a register gives an empty name, so its cell in the preview stays blank.
std::string TypeName(int type) {
    const QVDeviceTypeRegister* reg = QVDeviceFactory::Instance()->GetRegister(type);
    return reg ? reg->GetDisplayName() : std::string();
}
} // namespace

// ---- Progress ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CNDTableProgressDlg, CDialog)
ON_BN_CLICKED(kExitId, &CNDTableProgressDlg::OnExit)
END_MESSAGE_MAP()

CNDTableProgressDlg::CNDTableProgressDlg() : CDialog(kProgressDialogId, nullptr) {}

void CNDTableProgressDlg::BuildLayout() {
    SetWindowText("Apply Network Definition");
    SetDialogSize(380, 96);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_status.Create("", child, RECT{10, 10, 370, 30}, this, kProgressTextId);
    m_bar.Create(child, RECT{10, 34, 370, 54}, this, kProgressBarId);
    m_exit.Create("Exit", child | WS_TABSTOP, RECT{290, 62, 370, 88}, this, kExitId);
}

void CNDTableProgressDlg::SetRange(int n) {
    m_pos = 0;
    m_bar.SetRange32(0, n);
    m_bar.SetPos(0);
}

// m_pos keeps the fraction while the bar gets the whole part: 7.9 is drawn as 7.
void CNDTableProgressDlg::SetPos(double position) {
    m_pos = position;
    m_bar.SetPos(static_cast<int>(position));
}

// The text is copied to a member because the posted message is handled after this call returns,
// when the caller's buffer may be gone. A null pointer clears the text.
void CNDTableProgressDlg::SetText(const char* text) {
    m_text = text ? text : "";
    PostMessage(kMsgProgressUpdate, 0, 1);
}

// Posted rather than done at once, so the window hides after the text updates already in the
// queue.
void CNDTableProgressDlg::Close() {
    PostMessage(kMsgProgressUpdate, 0, 2);
}

void CNDTableProgressDlg::ShowExitButton(bool show) {
    PostMessage(kMsgProgressUpdate, show ? 1 : 0, 3);
}

LRESULT CNDTableProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The lParam values must match those posted by SetText, Close and ShowExitButton; another
    // value is swallowed without effect.
    if (message == kMsgProgressUpdate) {
        if (lParam == 1)
            m_status.SetWindowText(m_text.c_str());
        else if (lParam == 2)
            ShowWindow(SW_HIDE);
        else if (lParam == 3)
            m_exit.ShowWindow(wParam ? SW_SHOW : SW_HIDE);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Records a request to stop and ends neither the work nor the dialog. The disabled button shows
// that the request was taken and blocks a second click.
void CNDTableProgressDlg::OnExit() {
    m_exit.EnableWindow(FALSE);
    m_text = "Exiting...";
    m_status.SetWindowText(m_text.c_str());
    m_cancelled = true;
}

void CNDTableProgressDlg::OnCancel() {
    // Esc asks the check to stop, like Exit; the dialog stays until the check ends.
    if (!m_cancelled)
        OnExit();
}

// ---- Preview -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CNDPreviewDlg, CDialog)
ON_BN_CLICKED(kSelectAllId, &CNDPreviewDlg::OnSelectAll)
END_MESSAGE_MAP()

CNDPreviewDlg::CNDPreviewDlg(CWnd* parent, const std::vector<NDDeviceChange>& proposals,
                             std::vector<NDDeviceChange>& chosen)
    : CDialog(kPreviewDialogId, parent), m_proposals(proposals), m_chosen(chosen) {}

void CNDPreviewDlg::BuildLayout() {
    SetWindowText("Preview Network Definition Changes");
    SetDialogSize(640, 360);
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_list.Create(child | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{10, 10, 630, 310}, this,
                  kPreviewListId);
    m_all.Create("Select / deselect all", child | BS_AUTOCHECKBOX, RECT{10, 322, 220, 346}, this,
                 kSelectAllId);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{460, 320, 540, 346}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{550, 320, 630, 346}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CNDPreviewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const struct {
        const char* heading;
        int width;
    } columns[] = {{"", 30},           {"No.", 40},
                   {"Hostname", 120},  {"Current Type", 100},
                   {"New Type", 100},  {"Current Driver", 100},
                   {"New Driver", 100}};
    // The bound must equal the number of entries in columns, and the cell indexes 1 to 6 below
    // follow their order. Column 0 has no text because it holds the check box.
    for (int c = 0; c < 7; ++c)
        m_list.InsertColumn(c, columns[c].heading, LVCFMT_LEFT, columns[c].width);
    // Fetched once before the loop, since each row looks up two driver names in it.
    const std::vector<NDDriver> drivers = WorkspaceDrivers();
    for (std::size_t i = 0; i < m_proposals.size(); ++i) {
        const NDDeviceChange& p = m_proposals[i];
        // Rows go in by proposal index, so list row 0 stands for m_proposals[0] and shows number
        // 1. OnOK relies on this match; sorting the list would break it.
        const int row = m_list.InsertItem(static_cast<int>(i), "");
        m_list.SetItemText(row, 1, std::to_string(i + 1).c_str());
        m_list.SetItemText(row, 2, p.hostName.c_str());
        m_list.SetItemText(row, 3, TypeName(p.currentType).c_str());
        m_list.SetItemText(row, 4, TypeName(p.newType).c_str());
        m_list.SetItemText(row, 5, DriverName(p.currentDriver, drivers).c_str());
        m_list.SetItemText(row, 6, DriverName(p.newDriver, drivers).c_str());
        // Nothing is ticked at the start, so pressing OK at once chooses no change.
        m_list.SetCheck(row, FALSE);
    }
    return TRUE;
}

void CNDPreviewDlg::OnSelectAll() {
    // An automatic check box has already switched when its click arrives, so its state is the one
    // to give the rows.
    const BOOL all = m_all.GetCheck() == 1;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetCheck(row, all);
}

void CNDPreviewDlg::OnOK() {
    // Ticked proposals are added behind whatever m_chosen already holds. The second bound keeps
    // the index inside m_proposals if the list has more rows.
    for (int row = 0; row < m_list.GetItemCount() && row < static_cast<int>(m_proposals.size()); ++row)
        if (m_list.GetCheck(row))
            m_chosen.push_back(m_proposals[row]);
    EndDialog(IDOK);
}

} // namespace discovery::netdef
