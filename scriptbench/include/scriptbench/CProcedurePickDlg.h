// A plain chooser of procedures for the Run Procedure dialog's Add More: every
// procedure of the library whose target kind the current targets accept, with
// check boxes; the ones already chosen start checked.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "taskcore/QVPESLocation.h"

#include <set>
#include <vector>

namespace scriptbench {

// Every procedure and group of the library, catalog by catalog.
std::vector<QVPESLocation> LibraryLocations();

class CProcedurePickDlg : public CDialog {
public:
    enum : UINT { IDC_LIST = 1001 };
    CProcedurePickDlg(CWnd* parent, std::set<int> accepted, std::vector<QVPESLocation> chosen);

    // The library's procedures a target of those kinds can run (procedures
    // without a target input run everywhere).
    static std::vector<QVPESLocation> Offered(const std::set<int>& accepted);
    const std::vector<QVPESLocation>& GetChosen() const { return m_chosen; }
    CListCtrl& List() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CProcedurePickDlg"; }

protected:
    void BuildLayout() override;

private:
    std::set<int> m_accepted;
    std::vector<QVPESLocation> m_offered;
    std::vector<QVPESLocation> m_chosen;
    CListCtrl m_list;
    CButton m_ok, m_cancel;
};

} // namespace scriptbench
