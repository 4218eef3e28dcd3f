// The transport entry dialog: protocol name, port, transport protocol and
// description of one entry of the transport protocols table, stored in the
// workspace settings on OK.
#include "discovery/TransportTable.h"
#include "discovery/TransportWindow.h"

#include "corelib/QVFileSystem.h"
#include "mfc/CWinApp.h"
#include "mfc/WindowText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace discovery {
namespace {

// The protocol keywords of the resource list of IP protocols: after its
// first "-", every "<number> <keyword>".
std::vector<std::string> KnownProtocols() {
    std::ifstream in(QVFileSystem::GetSystemResourceFolder() / "IP Protocol.txt", std::ios::binary);
    // Without the resource file the drop-down is empty, but a protocol can still be typed, since
    // the field is an editable combo box.
    if (!in)
        return {};
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const size_t dash = text.find('-');
    // Text before the first dash is skipped as a heading; a file with no dash is searched from its
    // start.
    const std::string from = dash == std::string::npos ? text : text.substr(dash);
    // Matches white space, a number, white space and a word, and the word is what is kept: a line
    // "  6  TCP" yields "TCP". Being static, the expression is compiled once.
    static const std::regex entry(R"(\s+(\d+)\s+(\S+))");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(from.begin(), from.end(), entry); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[2].str().substr(0, 127));
    return names;
}

} // namespace

CAddTransportDlg::CAddTransportDlg(CWnd* parent) : CDialog(IDD_ADD_TRANSPORT, parent) {}

// Call this before the dialog opens. It turns the dialog into an edit of rec, whose port and
// protocol are then locked and whose other values OnOK carries over.
void CAddTransportDlg::SetRecord(const STransport& rec) {
    m_record = rec;
    m_new = false;
}

void CAddTransportDlg::BuildLayout() {
    SetWindowText(transport::kEntryCaption);
    const RECT none{0, 0, 0, 0};
    const DWORD child = WS_CHILD | WS_VISIBLE;
    auto* outer = new QVBoxLayout(GetWidget());
    auto* form = new QFormLayout;
    outer->addLayout(form);
    auto addRow = [&](CStatic& label, const char* text, CWnd& field) {
        label.Create(text, child, none, this);
        form->addRow(label.GetWidget(), field.GetWidget());
    };
    m_name.Create(child | WS_TABSTOP | ES_AUTOHSCROLL, none, this, IDC_TRANSPORT_NAME);
    addRow(m_nameLabel, "Protocol Name:", m_name);
    m_port.Create(child | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, none, this, IDC_TRANSPORT_PORT);
    // Five digits are enough for the highest port, 65535; ParsePort still has to judge the value.
    m_port.SetLimitText(5);
    addRow(m_portLabel, "Port Number:", m_port);
    m_protocol.Create(child | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, none, this, IDC_TRANSPORT_PROTOCOL);
    addRow(m_protocolLabel, "Transport Protocol:", m_protocol);
    m_description.Create(child | WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, none, this,
                         IDC_TRANSPORT_DESCRIPTION);
    addRow(m_descriptionLabel, "Description:", m_description);
    m_btnOk.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDOK);
    m_btnCancel.Create("Cancel", child | WS_TABSTOP, none, this, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk.GetWidget());
    buttons->addWidget(m_btnCancel.GetWidget());
    outer->addLayout(buttons);
    const QSize hint = GetWidget()->sizeHint();
    SetDialogSize(std::max(400, hint.width()), hint.height());
}

BOOL CAddTransportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The list is filled before the record's protocol is set, and the names are offered as
    // suggestions: OnOK does not require the text to be one of them.
    for (const std::string& name : KnownProtocols())
        m_protocol.AddString(name.c_str());
    m_name.SetWindowText(m_record.protocolName.c_str());
    m_description.SetWindowText(m_record.description.c_str());
    if (!m_new) {
        m_port.SetWindowText(std::to_string(m_record.port).c_str());
        m_protocol.SetWindowText(m_record.transportProtocol.c_str());
        // The store knows an entry by its port and protocol.
        m_port.EnableWindow(FALSE);
        m_protocol.EnableWindow(FALSE);
    }
    GotoDlgCtrl(&m_name);
    return FALSE;
}

// Checks the fields one by one and stops at the first problem, so the engineer sees one message at
// a time. The store is touched after every check has passed, and the dialog closes with IDOK only
// once the store has accepted the entry.
void CAddTransportDlg::OnOK() {
    const std::string name = WindowText(m_name);
    const std::string portText = WindowText(m_port);
    const std::string protocol = WindowText(m_protocol);
    const std::string description = WindowText(m_description);
    // Shows the message, puts the focus on the field at fault and leaves the dialog open. It
    // returns nothing, which lets each check leave OnOK in the same statement.
    auto refuse = [this](const std::string& text, CWnd& field) {
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONWARNING);
        GotoDlgCtrl(&field);
    };
    if (name.size() > transport::kMaxNameLength)
        return refuse(transport::kNameTooLong, m_name);
    if (name.empty())
        return refuse(transport::kNameEmpty, m_name);
    if (description.size() > transport::kMaxDescriptionLength)
        return refuse(transport::kDescriptionTooLong, m_description);
    if (protocol.empty())
        return refuse(transport::kProtocolEmpty, m_protocol);
    int port = 0;
    if (!transport::ParsePort(portText, port))
        return refuse(transport::kBadPort, m_port);
    KOMPlus& store = *KOMPlus::Instance();
    if (m_new) {
        // A protocol that is too long is cut to the limit, whereas an overlong name or description
        // is refused above.
        STransport rec{0, name, port, protocol.substr(0, transport::kMaxProtocolLength), description, 1};
        // A failed add is reported as an entry that exists already, with the focus on the port,
        // which is part of what identifies an entry.
        if (!store.AddTransport(rec))
            return refuse(transport::kExists, m_port);
        m_record = rec;
        EndDialog(IDOK);
        return;
    }
    // An edit without changes closes as a cancel, so nothing is written and the caller sees no
    // change. Port and protocol need no comparison, as their fields are disabled for an edit.
    if (name == m_record.protocolName && description == m_record.description) {
        EndDialog(IDCANCEL);
        return;
    }
    // Starting from a copy keeps the fields that this dialog does not edit. m_record itself is
    // replaced after the store has taken the change, so a failed write leaves the old values to
    // compare with on the next OK.
    STransport rec = m_record;
    rec.protocolName = name;
    rec.description = description;
    rec.updateExclusion = 1;
    if (!store.ModifyTransport(rec))
        return refuse(transport::kStoreFailed, m_name);
    m_record = rec;
    EndDialog(IDOK);
}

} // namespace discovery
