// The question asked before a device group or a link group is deleted:
// Yes or No, with a check box that asks whether the group's devices leave
// the workspace too. Only users allowed to remove devices (level 5) see the
// check box; for anyone else it stays clear.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

class CDlgDeletePrompt : public CDialog {
public:
    enum { IDD = 4376 };
    enum : UINT { IDC_REMOVE_DEVICES = 7043, IDC_PROMPT = 7044 };

    CDlgDeletePrompt(const std::string& prompt, const std::string& checkText);

    // The check box's state after Yes (6); 0 after any other answer.
    int RemoveDevices() const { return m_removeDevices; }
    BOOL OnInitDialog() override;

    afx_msg void OnYes();
    afx_msg void OnNo();

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_prompt;
    CString m_checkText;
    int m_removeDevices = 0;
    bool m_checkShown = true;
    CStatic m_text;
    CButton m_check, m_yes, m_no;
    DECLARE_MESSAGE_MAP()
};
