// The two windows on the network servers through which Mapdesk reaches
// devices: the explorer that connects to one and shows the text it sends
// back, and the connection-status log that the main frame fills each time a
// network server drops.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "outside/livekit/CQVServiceOther.h"

#include <mutex>
#include <string>
#include <vector>

namespace session {

// Whether a network server is connected (the live services answer).
struct ServerConnectionQuery {
    static bool ConnectedAP(const std::string& address, int port);
};

// One entry of the explorer's list: its text splits at blanks into the name
// and "address:port", which splits at the colon; false when it does not.
bool SplitServerEntry(const std::string& text, bool whole, std::string& address, std::string& port);
// "name address:port", the name with its blanks removed.
std::string ServerEntryText(const std::string& name, const std::string& address, int port);

class CAPInformationDlg : public CDialog, public QV_SMService::ASMSubscriber {
public:
    enum { IDD = 466 };
    enum : UINT { IDC_SERVERS = 2626, IDC_TEXT = 1435, WM_APMSG = 0x401 };
    static constexpr const char* kNotConnected = "Failed to connect Network Server!";

    CAPInformationDlg(CWnd* pParent, const std::string& address, const std::string& port);

    BOOL OnInitDialog() override;
    void OnOK() override; // Refresh
    void OnCancel() override;
    afx_msg void OnSelchangeServers();
    afx_msg LRESULT OnApMessage(WPARAM, LPARAM);
    afx_msg void OnClose();
    void OnStringResult(int code, const char* text) override;

protected:
    void BuildLayout() override;

private:
    void Query(const std::string& address, const std::string& port);
    std::string EntryText(int index) const;
    std::string m_address, m_port;
    std::mutex m_mutex;
    std::string m_message;
    CStatic m_label;
    CComboBox m_servers;
    CEdit m_text;
    CButton m_btnRefresh, m_btnCancel;
    DECLARE_MESSAGE_MAP()
};

class CApConnStatusDlg : public CDialog {
public:
    enum { IDD = 239 };
    enum : UINT { IDC_LOG = 233, IDC_DONT_SHOW = 240, IDC_RELOGIN = 242 };
    static constexpr int kMaxLines = 100;

    CApConnStatusDlg() : CDialog(IDD, nullptr) {}
    // Shows the window and adds the line; a log of more than 100 lines
    // starts afresh.
    void AppendLog(const std::string& text);
    std::string LogText() const;

protected:
    void BuildLayout() override;

private:
    CEdit m_log;
    CButton m_dontShow, m_relogin, m_btnClose;
    DECLARE_MESSAGE_MAP()
};

} // namespace session
