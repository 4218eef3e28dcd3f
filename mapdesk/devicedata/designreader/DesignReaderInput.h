// The two small dialogs the design reader asks with: a name for a new or
// renamed folder or filter, and a workspace device whose configuration the
// filter script page tries a script on.
#pragma once

#include "devicedata/DesignReaderIds.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

namespace devicedata {

class CDRNameDlg : public CDialog {
    DECLARE_DYNAMIC(CDRNameDlg)
public:
    // title and label as shown; empty is the words when nothing is entered.
    CDRNameDlg(std::string title, std::string label, std::string empty, std::string initial, CWnd* pParent);
    CString GetDialogClassName() const override { return "CDRNameDlg"; }
    const std::string& GetName() const { return m_name; }
    void OnOK() override;
    BOOL OnInitDialog() override;

    static constexpr size_t kMaxName = 100;

protected:
    void BuildLayout() override;

private:
    std::string m_title, m_label, m_empty, m_name;
    CStatic m_prompt;
    CEdit m_edit;
    CButton m_ok, m_cancel;
};

class CDRSelectDeviceDlg : public CDialog {
    DECLARE_DYNAMIC(CDRSelectDeviceDlg)
public:
    explicit CDRSelectDeviceDlg(CWnd* pParent);
    CString GetDialogClassName() const override { return "CDRSelectDeviceDlg"; }
    const std::string& GetHost() const { return m_host; }
    void OnOK() override;
    BOOL OnInitDialog() override;
    // The workspace devices the design filters read, by name.
    static std::vector<std::string> Candidates();

protected:
    void BuildLayout() override;

private:
    std::string m_host;
    CListBox m_list;
    CButton m_ok, m_cancel;
};

} // namespace devicedata
