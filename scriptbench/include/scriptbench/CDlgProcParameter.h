// "Procedure Parameter Properties": one input of a procedure's entry
// function, either its context object (a target type) or a general value,
// with its type from the engine's parameter type table.
#pragma once

#include "scriptbench/CCatnameEdit.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include "taskcore/QVPESRunParam.h"

#include <string>
#include <vector>

namespace scriptbench {

class CDlgProcParameter : public CDialog {
public:
    static constexpr UINT kIdd = 4181;
    enum : UINT {
        IDC_CONTEXT = 571,
        IDC_GENERAL = 572,
        IDC_NAME = 1436,
        IDC_TYPE = 2626,
        IDC_DEFAULT = 1536,
        IDC_DESC = 1537,
    };

    explicit CDlgProcParameter(CWnd* parent = nullptr) : CDialog(kIdd, parent) {}

    // Set before DoModal; a type other than 0 edits an existing parameter.
    std::string m_name, m_default, m_desc;
    enumQVPESParamType m_type = static_cast<enumQVPESParamType>(0);
    bool m_contextForbidden = false;
    int m_kind = 0; // 0 context object, 1 general

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgProcParameter"; }

protected:
    void BuildLayout() override;
    afx_msg void OnContext();
    afx_msg void OnGeneral();

private:
    void FillForKind();
    void ReadControls();
    std::vector<const QVPESRunParamType*> m_targetTypes, m_generalTypes;
    CButton m_context, m_general, m_ok, m_cancel;
    CStatic m_labels[4];
    CCatnameEdit m_nameEdit;
    CEdit m_defaultEdit, m_descEdit;
    CComboBox m_typeCombo;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
