// The modeless find dialog of the vendor-and-model table: a keyword with a
// history (newest on top); "Find Next" hands the keyword to the table.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace devicedata::vendormodel {

class CVendorModelView;

class CFindVendorModelDlg : public CDialog {
    DECLARE_DYNAMIC(CFindVendorModelDlg)
public:
    CFindVendorModelDlg();
    void SetSearchView(CVendorModelView* view) { m_view = view; }
    void SetHistory(const std::vector<std::string>& history) { m_history = history; }
    const std::vector<std::string>& GetHistory() const { return m_history; }

    BOOL OnInitDialog() override;
    // Find Next: the dialog stays open.
    void OnOK() override { OnFindNext(); }
    afx_msg void OnFindNext();

protected:
    void BuildLayout() override;
    DECLARE_MESSAGE_MAP()

private:
    CVendorModelView* m_view = nullptr;
    CComboBox m_keywordCombo;
    CStatic m_label;
    CButton m_findNext;
    std::vector<std::string> m_history; // newest last
    std::string m_keyword;
};

} // namespace devicedata::vendormodel
