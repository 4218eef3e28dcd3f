// The two dialogs of the network definition check: the small modeless
// progress dialog with Exit, and the modal preview in which the engineer
// ticks the proposed changes to apply.
#pragma once

#include "discovery/NetDefCheck.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace discovery::netdef {

constexpr unsigned kProgressDialogId = 4377;
constexpr unsigned kProgressTextId = 7041;
constexpr unsigned kProgressBarId = 465;
constexpr unsigned kExitId = 7042;
constexpr unsigned kPreviewDialogId = 4371;
constexpr unsigned kPreviewListId = 7029;
constexpr unsigned kSelectAllId = 7051;
// Posted to the progress dialog: lParam 1 text, 2 close, 3 Exit shown (wParam).
constexpr unsigned kMsgProgressUpdate = 0x0400 + 1;

class CNDTableProgressDlg : public CDialog {
    DECLARE_DYNAMIC(CNDTableProgressDlg)
public:
    CNDTableProgressDlg();
    void SetRange(int n);
    void SetPos(double position);
    double GetPos() const { return m_pos; }
    void SetText(const char* text);
    void Close();
    bool IsCancelled() const { return m_cancelled; }
    void ShowExitButton(bool show);
    const std::string& Text() const { return m_text; }
    void OnOK() override {}
    void OnCancel() override;

protected:
    void BuildLayout() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnExit();
    DECLARE_MESSAGE_MAP()

private:
    bool m_cancelled = false;
    std::string m_text;
    double m_pos = 0;
    CStatic m_status;
    CProgressCtrl m_bar;
    CButton m_exit;
};

class CNDPreviewDlg : public CDialog {
    DECLARE_DYNAMIC(CNDPreviewDlg)
public:
    CNDPreviewDlg(CWnd* parent, const std::vector<NDDeviceChange>& proposals,
                  std::vector<NDDeviceChange>& chosen);
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void BuildLayout() override;
    afx_msg void OnSelectAll();
    DECLARE_MESSAGE_MAP()

private:
    const std::vector<NDDeviceChange> m_proposals;
    std::vector<NDDeviceChange>& m_chosen;
    CListCtrl m_list;
    CButton m_all, m_ok, m_cancel;
};

} // namespace discovery::netdef
