// The server set-up dialog's controls and handlers.
#include "session/CDlgApSetup.h"

#include "session/QVAccessToken.h"

#include "mfc/CWinApp.h"

#include <log4cpp/Category.hh>

namespace session {

// Lets the user edit the server's address, port and https choice, test them and store them. The
// stored values are loaded into the members, and UpdateData moves them to and from the controls.
// Test and OK both read the controls, ask ApSetupSettings for a refusal and then run the same
// connection test off the GUI thread; OK stores only after that test succeeds. While a test runs,
// m_wait.Busy() keeps the handlers from starting another one, and Cancel stops the test instead of
// closing the dialog.
BEGIN_MESSAGE_MAP(CDlgApSetup, CDialog)
ON_BN_CLICKED(IDC_HTTPS, &CDlgApSetup::OnHttpsClicked)
ON_BN_CLICKED(IDC_TEST, &CDlgApSetup::OnTest)
ON_BN_CLICKED(IDC_PROXY, &CDlgApSetup::OnProxy)
ON_BN_CLICKED(IDC_HTTPS_HELP, &CDlgApSetup::OnHttpsHelp)
END_MESSAGE_MAP()

CDlgApSetup::CDlgApSetup(CWnd* pParent, IQVAccessToken* token)
    : CDialog(IDD, pParent), m_token(token ? token : QVAccessToken::ApplicationToken()) {}

void CDlgApSetup::BuildLayout() {
    SetWindowText("Server Setup");
    SetDialogSize(330, 170);
    m_lblAddress.Create("Server Address:", WS_CHILD | WS_VISIBLE, RECT{10, 14, 110, 32}, this);
    m_editAddress.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{115, 10, 320, 32}, this, IDC_ADDRESS);
    m_lblPort.Create("Port:", WS_CHILD | WS_VISIBLE, RECT{10, 44, 110, 62}, this);
    m_editPort.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, RECT{115, 40, 190, 62}, this, IDC_PORT);
    m_checkHttps.Create("https", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, RECT{200, 40, 260, 62}, this,
                        IDC_HTTPS);
    // The time-out is carried through unseen, as the stored value.
    m_lblTimeout.Create("Timeout:", WS_CHILD, RECT{10, 74, 110, 92}, this);
    // Hidden, yet it must exist, because DoDataExchange reads and writes it like the visible
    // fields.
    m_editTimeout.Create(WS_CHILD | ES_NUMBER, RECT{115, 70, 190, 92}, this, IDC_TIMEOUT);
    m_lblSec.Create("sec", WS_CHILD, RECT{195, 74, 230, 92}, this);
    m_btnHelp.Create("How to setup https", WS_CHILD | WS_VISIBLE, RECT{10, 100, 180, 122}, this,
                     IDC_HTTPS_HELP);
    m_btnProxy.Create("Proxy", WS_CHILD | WS_VISIBLE, RECT{10, 135, 80, 160}, this, IDC_PROXY);
    m_btnTest.Create("Test", WS_CHILD | WS_VISIBLE, RECT{90, 135, 160, 160}, this, IDC_TEST);
    m_btnOk.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{170, 135, 240, 160}, this, IDOK);
    m_btnCancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{250, 135, 320, 160}, this, IDCANCEL);
    SetDefID(IDOK);
}

void CDlgApSetup::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ADDRESS, m_address);
    DDX_Text(pDX, IDC_PORT, m_port);
    // Follows the port's own exchange directly, since an MFC range check refers to the control
    // exchanged last. A port of 0 or 70000 makes UpdateData(TRUE) fail, and OnTest and OnOK then
    // stop.
    DDV_MinMaxInt(pDX, static_cast<int>(m_port), 1, 65535);
    DDX_Text(pDX, IDC_TIMEOUT, m_timeout);
    DDX_Check(pDX, IDC_HTTPS, m_https);
}

// The members are filled before the base call, because CDialog::OnInitDialog already performs an
// exchange to the controls.
BOOL CDlgApSetup::OnInitDialog() {
    const ApSetupValues v = ApSetupSettings::Load();
    m_address = v.address;
    // A stored port of zero or less is replaced by the one for the scheme, so the field starts
    // with a usable number.
    m_port = v.port > 0 ? static_cast<UINT>(v.port) : static_cast<UINT>(ApSetupSettings::PortFor(v.https));
    m_timeout = v.timeout;
    m_https = v.https ? 1 : 0;
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

// Reads the members, not the controls, so UpdateData(TRUE) has to come first to pick up typed
// text.
ApSetupValues CDlgApSetup::Values() const {
    return {m_address.str(), static_cast<int>(m_port), m_timeout, m_https != 0};
}

// Changing the scheme also replaces the port, even one typed by hand. Only these two values are
// touched, so the other fields are not validated in the middle of editing.
void CDlgApSetup::OnHttpsClicked() {
    m_https = static_cast<int>(IsDlgButtonChecked(IDC_HTTPS));
    m_port = static_cast<UINT>(ApSetupSettings::PortFor(m_https != 0));
    SetDlgItemInt(IDC_PORT, m_port, FALSE);
}

bool CDlgApSetup::TestConnection(std::string& error) {
    if (!m_token) {
        error = "There is no session to test the server with.";
        return false;
    }
    // The test may wait for a silent server: the dialog stays responsive.
    IQVAccessToken* token = m_token;
    // The work gets its own copy of the values and the token pointer, so it need not read the
    // dialog's members from another thread.
    const ApSetupValues values = Values();
    std::string text;
    m_btnTest.EnableWindow(FALSE);
    m_btnOk.EnableWindow(FALSE);
    const bool ok =
        m_wait.Run([token, values, &text] { return ApSetupSettings::TestConnection(*token, values, text); });
    m_btnTest.EnableWindow(TRUE);
    m_btnOk.EnableWindow(TRUE);
    // A stopped test reports the cancellation rather than whatever text the attempt left; a test
    // that still succeeded is not treated as cancelled.
    error = m_wait.Cancelled() && !ok ? std::string(kCancelledByUser) : text;
    return ok;
}

void CDlgApSetup::OnTest() {
    // Messages are still handled during a test, so this handler can be entered again before the
    // first run returns.
    if (m_wait.Busy() || !UpdateData(TRUE))
        return;
    const std::string refusal = ApSetupSettings::CheckForTest(Values());
    if (!refusal.empty()) {
        MessageBox(refusal.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string error;
    if (TestConnection(error))
        MessageBox(ApSetupSettings::kFine, kCaption, MB_OK | MB_ICONINFORMATION);
    else
        MessageBox(error.c_str(), kCaption, MB_OK | MB_ICONWARNING);
}

void CDlgApSetup::OnOK() {
    if (m_wait.Busy() || !UpdateData(TRUE))
        return;
    // Accepting has its own check, separate from the one for a mere test.
    const std::string refusal = ApSetupSettings::CheckForAccept(Values());
    if (!refusal.empty()) {
        MessageBox(refusal.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string error;
    if (!TestConnection(error)) {
        MessageBox(error.c_str(), kCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // Stored before the dialog ends with IDOK, because the log-in dialog reads the new server from
    // the settings on that result.
    ApSetupSettings::Store(Values());
    EndDialog(IDOK);
}

void CDlgApSetup::OnCancel() {
    if (m_wait.Busy()) {
        m_wait.Cancel(); // the test gives up; the dialog stays
        return;
    }
    CDialog::OnCancel();
}

void CDlgApSetup::OnProxy() {
    MessageBox("The proxy options dialog is not available on this platform.", kCaption,
               MB_OK | MB_ICONINFORMATION);
}

void CDlgApSetup::OnHttpsHelp() {
    // The application's help routing shows the topic; here the request is
    // only recorded, as this platform has no help viewer.
    log4cpp::Category::getInstance("gui").info("help context %u requested", HttpsHelpContext());
}

} // namespace session
