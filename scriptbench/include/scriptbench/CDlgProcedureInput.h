// The Procedure Input dialog: the general inputs of one procedure in a
// property grid, edited in place in the value objects the run will read.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParamTypeData.h"
#include "xtp/PropertyGrid.h"

#include <vector>

class QVPESBase;
class QVPESRunParam;

namespace scriptbench {

class CDlgProcedureInput : public CDialog {
public:
    static constexpr UINT kIdd = 4178;
    static constexpr UINT kIdList = 6848, kIdEdit = 1435, kIdGrid = 2001;
    // The longest text a String input takes.
    static constexpr int kMaxText = 64;

    // The dialog owns neither the procedure nor the values.
    CDlgProcedureInput(CWnd* parent, const QVPESLocation& location, const QVPESBase* procedure,
                       std::vector<QVPESRunParamTypeDataBase*> values)
        : CDialog(kIdd, parent), m_location(location), m_procedure(procedure), m_values(std::move(values)) {}
    CString GetDialogClassName() const override { return "CDlgProcedureInput"; }
    CXTPPropertyGrid& GetGrid() { return m_grid; }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);

private:
    // The k-th general input (from 1), or null.
    const QVPESRunParam* GeneralInput(int k) const;

    QVPESLocation m_location;
    const QVPESBase* m_procedure;
    std::vector<QVPESRunParamTypeDataBase*> m_values;
    CXTPPropertyGrid m_grid;
    CListCtrl m_placeholder;
    CEdit m_unused;
    CButton m_ok, m_cancel;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
