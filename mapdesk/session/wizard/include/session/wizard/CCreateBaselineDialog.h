// The workspace wizard: one page at a time in the page area, with Back,
// Next, Finish and Cancel. In new-workspace mode it starts on the workspace
// page, which creates the workspace when the engineer leaves it; in revisit
// mode it starts on the access-settings page of the open workspace. The
// last step is live discovery.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <string>

namespace session {

class CCreateBaselineDialog : public CDialog {
public:
    enum { IDD = 1569 };
    enum : UINT {
        IDC_BACK = 1529,
        IDC_NEXT = 1317,
        IDC_FINISH = 1318,
        IDC_HELP = 6379,
        IDC_CREATE_MAP = 1555,
        IDC_PAGE_AREA = 1505,
        IDC_TITLE = 1366,
    };
    enum Step { kWorkspace = 0, kCredentials = 1, kDiscovery = 2 };
    static constexpr UINT kHelpIds[] = {30734, 30735, 30736};
    static constexpr const char* kCaption = "Workspace Wizard";
    static constexpr const char* kDiscovering = "The system is discovering devices, please wait.";
    static constexpr const char* kTitles[] = {
        "", "Step 1 of 2 : Define Telnet/SSH/SNMP Access Credentials and Proxies for Live Discovery",
        "Step 2 of 2 : Discover Live Network and Build L3&L2 Topology"};

    CCreateBaselineDialog(CWnd* pParent, int newWorkspace);
    ~CCreateBaselineDialog() override;

    // The wizard that is open, if any (there is at most one).
    static CCreateBaselineDialog* OpenWizard();

    void ShowStep(int step);
    void UpdateButtons();
    int GetStep() const { return m_step; }
    CWnd* GetPage() const { return m_page; }

    BOOL OnInitDialog() override;
    void OnOK() override; // Enter: as Next
    void OnCancel() override;
    afx_msg void OnNext();
    afx_msg void OnBack();
    afx_msg void OnFinish();
    afx_msg void OnHelp();
    afx_msg void OnDestroy();

protected:
    void BuildLayout() override;

private:
    void DropPage();
    bool DiscoveryRunning() const;
    bool CredentialsComplete();
    std::unique_ptr<CDialog> MakePage(int step);
    bool IsVisible(CButton& button) const;

    int m_step = kWorkspace;
    CWnd* m_page = nullptr;
    std::unique_ptr<CDialog> m_ownedPage; // the workspace and credentials pages
    int m_new;
    int m_firstPage = 0;
    UINT m_helpId = 0;
    QWidget* m_pageArea = nullptr;
    CStatic m_title, m_pageFrame;
    CButton m_btnBack, m_btnNext, m_btnFinish, m_btnCancel, m_btnHelp, m_btnCreateMap;
    DECLARE_MESSAGE_MAP()
};

} // namespace session
