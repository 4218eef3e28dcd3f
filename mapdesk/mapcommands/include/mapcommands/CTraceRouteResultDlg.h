// "Map Traceroute Results": a traceroute printout pasted by the engineer is
// drawn as a path on the active design map, or on a new one.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace mapcommands {

class CTraceRouteResultDlg : public CDialog {
    DECLARE_DYNAMIC(CTraceRouteResultDlg)
public:
    static constexpr UINT IDD_TRACEROUTE_RESULTS = 3892;
    static constexpr UINT IDC_RESULT = 1078;
    static constexpr UINT IDC_LIVE_TRACEROUTE = 6275;
    static constexpr const char* kEmptyText = "Please input a traceroute result.";
    static constexpr const char* kUnparsableText = "Cannot parse the result to a path.";

    explicit CTraceRouteResultDlg(CWnd* pParent = nullptr);
    void SetResultText(const std::string& text);
    void OnOK() override;
    void OnLiveTraceRoute();
    CString GetDialogClassName() const override { return "CTraceRouteResultDlg"; }

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    CString m_text;
    CStatic m_prompt;
    CEdit m_edit;
    CButton m_live, m_ok, m_cancel;
};

// The command that opens the dialog, a fresh one each time.
constexpr unsigned ID_MAP_TRACEROUTE_RESULTS = CTraceRouteResultDlg::IDD_TRACEROUTE_RESULTS;
void ShowTraceRouteResults();

} // namespace mapcommands
