// The network-server explorer and the connection-status log.
#include "session/NetworkServerWindows.h"

#include "dataport/KOMPlus.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <sstream>

namespace session {
namespace {

// Lets the user pick a network server and read its message, and keeps a running log of connection
// events. Server entries travel as text: ServerEntryText builds the line shown in the list, and
// SplitServerEntry takes it apart again through Split. A query goes from Query to an asynchronous
// request, whose answer arrives in OnStringResult, is stored under a mutex and is shown by
// OnApMessage after a posted message. The status log is separate and grows through AppendLog.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // Runs of spaces count as one separator, since empty pieces are dropped for ' '. Other
    // separators keep them: ":80" gives "" and "80". A trailing separator adds no piece, so "srv:"
    // gives just "srv".
    while (std::getline(in, part, sep))
        if (!part.empty() || sep != ' ')
            parts.push_back(part);
    return parts;
}

// Text that does not start with a number gives 0, and anything after the digits is ignored: "80x"
// gives 80.
int PortNumber(const std::string& text) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : static_cast<int>(v);
}

} // namespace

bool ServerConnectionQuery::ConnectedAP(const std::string& address, int port) {
    return CQVServiceOther::ConnectedAP(address, port);
}

// With whole set, text is a bare "address:port"; otherwise it is "name address:port" and the name
// is dropped. "Lab srv:80" splits at the space into two pieces, then "srv:80" into address "srv"
// and port "80". Any other number of pieces returns false and leaves both outputs untouched, so
// "srv:80:1" is refused.
bool SplitServerEntry(const std::string& text, bool whole, std::string& address, std::string& port) {
    std::string hostPort = text;
    if (!whole) {
        const auto parts = Split(text, ' ');
        if (parts.size() != 2)
            return false;
        hostPort = parts[1];
    }
    const auto parts = Split(hostPort, ':');
    if (parts.size() != 2)
        return false;
    address = parts[0];
    port = parts[1];
    return true;
}

// Spaces are taken out of the name because SplitServerEntry expects exactly one gap, before the
// address. "Main Office" with "srv" and 80 becomes "MainOffice srv:80"; with its space kept it
// would split into three pieces and be refused.
std::string ServerEntryText(const std::string& name, const std::string& address, int port) {
    std::string compact;
    for (char c : name)
        if (c != ' ')
            compact += c;
    return compact + " " + address + ":" + std::to_string(port);
}

BEGIN_MESSAGE_MAP(CAPInformationDlg, CDialog)
ON_CBN_SELCHANGE(IDC_SERVERS, &CAPInformationDlg::OnSelchangeServers)
ON_MESSAGE(WM_APMSG, &CAPInformationDlg::OnApMessage)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CAPInformationDlg::CAPInformationDlg(CWnd* pParent, const std::string& address, const std::string& port)
    : CDialog(IDD, pParent), m_address(address), m_port(port) {}

void CAPInformationDlg::BuildLayout() {
    SetWindowText("Network Server Explorer");
    const RECT none{0, 0, 0, 0};
    m_label.Create("Network Server:", WS_CHILD | WS_VISIBLE, none, this);
    m_servers.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, none, this, IDC_SERVERS);
    m_text.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, none, this, IDC_TEXT);
    // Refresh has the IDOK identifier, so both the button and the Enter key end up in OnOK.
    m_btnRefresh.Create("Refresh", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("Cancel", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    auto* top = new QHBoxLayout;
    top->addWidget(m_label.GetWidget());
    top->addWidget(m_servers.GetWidget(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRefresh.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addLayout(top);
    outer->addWidget(m_text.GetWidget(), 1);
    outer->addLayout(buttons);
    SetDialogSize(460, 300);
    SetDefID(IDOK);
}

std::string CAPInformationDlg::EntryText(int index) const {
    CString text;
    m_servers.GetLBText(index, text);
    return text.str();
}

// Fills the list from the known servers and selects the one whose address was passed in, then
// queries it at once. The port plays no part in the match.
BOOL CAPInformationDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_TEXT, "");
    m_servers.ResetContent();
    std::vector<KOMP_Appliance> servers;
    KOMPlus::Instance()->GetAppliances(servers);
    int matched = CB_ERR;
    for (const KOMP_Appliance& s : servers) {
        const int index = m_servers.AddString(ServerEntryText(s.alias, s.address, s.port).c_str());
        // Item data tells the two entry formats apart: 0 is "name address:port", 1 is the bare
        // "address:port" added below. OnOK reads it to choose how to split the text.
        m_servers.SetItemData(index, 0);
        if (s.address == m_address)
            matched = index; // the last one wins
    }
    // The requested server is not among the known ones, so it gets an entry of its own without a
    // name.
    if (matched == CB_ERR) {
        const int index = m_servers.AddString((m_address + ":" + m_port).c_str());
        m_servers.SetItemData(index, 1);
        m_servers.SetCurSel(index);
    } else {
        m_servers.SetCurSel(matched);
        std::string address, port;
        if (!SplitServerEntry(EntryText(matched), false, address, port))
            return TRUE;
    }
    Query(m_address, m_port);
    return TRUE;
}

void CAPInformationDlg::Query(const std::string& address, const std::string& port) {
    if (ServerConnectionQuery::ConnectedAP(address, PortNumber(port))) {
        // Refresh stays disabled until OnApMessage runs, so the button cannot start a second
        // request while one is out.
        m_btnRefresh.EnableWindow(FALSE);
        CQVServiceOther::AsynGetAPMsg(this, address);
    } else {
        SetDlgItemText(IDC_TEXT, kNotConnected);
    }
}

// Replaces the base handler without calling it, so Refresh queries again and the dialog stays
// open.
void CAPInformationDlg::OnOK() {
    SetDlgItemText(IDC_TEXT, "");
    std::string address, port;
    const int sel = m_servers.GetCurSel();
    if (sel != CB_ERR && !SplitServerEntry(EntryText(sel), m_servers.GetItemData(sel) == 1, address, port))
        return;
    Query(address, port);
}

void CAPInformationDlg::OnSelchangeServers() {
    // Clears the previous server's answer before the new one is asked for.
    SetDlgItemText(IDC_TEXT, "");
    const int sel = m_servers.GetCurSel();
    std::string address, port;
    if (sel != CB_ERR && SplitServerEntry(EntryText(sel), false, address, port))
        Query(address, port);
}

// Receives the answer of the asynchronous request. It does not touch the controls; it stores the
// text and posts WM_APMSG, so that the window's own thread updates them. A null text keeps the
// earlier message but still posts, which enables Refresh again.
void CAPInformationDlg::OnStringResult(int, const char* text) {
    {
        std::lock_guard lock(m_mutex);
        if (text)
            m_message = text;
    }
    if (m_hWnd)
        ::PostMessage(m_hWnd, WM_APMSG, 0, 0);
}

LRESULT CAPInformationDlg::OnApMessage(WPARAM, LPARAM) {
    m_btnRefresh.EnableWindow(TRUE);
    // m_message is shared with OnStringResult, so it is read under the same mutex.
    std::lock_guard lock(m_mutex);
    SetDlgItemText(IDC_TEXT, m_message.c_str());
    return 0;
}

void CAPInformationDlg::OnCancel() {
    CQVServiceOther::RemoveSubscriber(this); // no callback reaches a closed window
    CDialog::OnCancel();
}

// Closing the window by its frame takes the same path as Cancel, so the subscription is removed
// there too.
void CAPInformationDlg::OnClose() {
    OnCancel();
}

BEGIN_MESSAGE_MAP(CApConnStatusDlg, CDialog)
END_MESSAGE_MAP()

void CApConnStatusDlg::BuildLayout() {
    SetWindowText("Network Server Connection Status");
    const RECT none{0, 0, 0, 0};
    m_log.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, none, this, IDC_LOG);
    // Part of the window's design, never shown.
    m_dontShow.Create("Do NOT display this window again.", WS_CHILD | BS_AUTOCHECKBOX, none, this,
                      IDC_DONT_SHOW);
    m_relogin.Create("Relogin", WS_CHILD, none, this, IDC_RELOGIN);
    m_btnClose.Create("Close", WS_CHILD | WS_VISIBLE, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose.GetWidget());
    auto* outer = new QVBoxLayout(GetWidget());
    outer->addWidget(m_log.GetWidget(), 1);
    outer->addLayout(buttons);
    // Created hidden; a layout would otherwise show them with the dialog.
    m_dontShow.ShowWindow(SW_HIDE);
    m_relogin.ShowWindow(SW_HIDE);
    SetDialogSize(460, 260);
}

// Shows the window, then adds one line at the end and scrolls to it. Once the log holds more than
// kMaxLines lines it is emptied completely before the new line goes in, rather than losing just
// its oldest lines.
void CApConnStatusDlg::AppendLog(const std::string& text) {
    ShowWindow(SW_SHOW);
    if (m_log.GetLineCount() > kMaxLines)
        m_log.SetWindowText("");
    const int end = m_log.GetWindowTextLength();
    // An empty selection at the end makes ReplaceSel append instead of overwriting.
    m_log.SetSel(end, end);
    m_log.ReplaceSel((text + "\r\n").c_str(), FALSE);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(m_log.GetWidget()))
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}

std::string CApConnStatusDlg::LogText() const {
    CString text;
    m_log.GetWindowText(text);
    return text.str();
}

} // namespace session
