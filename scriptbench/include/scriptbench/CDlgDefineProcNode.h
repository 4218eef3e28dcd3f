// The Define Node dialog: the procedure a flow-chart node runs, chosen from
// the library, the arguments of its call (one per input of that procedure),
// its description and, for a judge, the condition.
#pragma once

#include "scriptbench/CProcedureSelectDlg.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESRunParam.h"
#include "xtp/PropertyGrid.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scriptbench {

class CDlgDefineProcNode : public CDialog {
public:
    enum : UINT {
        IDC_PROCEDURE = 1438,
        IDC_CHOOSE = 1317,
        IDC_DESCRIPTION = 1436,
        IDC_PARAMS = 6849,
        IDC_EXPRESSION = 1439,
        IDC_GRID = 2001
    };
    static constexpr UINT kIdd = 4211;
    explicit CDlgDefineProcNode(CWnd* parent);

    // What the node holds already (the editor presets it before DoModal).
    // An if-else node keeps the procedure it has: "..." is then disabled.
    void Preset(const QVPESComponentNode& node, bool ifElse);
    // The inputs of the group the node belongs to: an object input of the
    // node's procedure is offered the group's object of its type.
    void SetGroupInputs(std::vector<QVPESRunParam> inputs) { m_groupInputs = std::move(inputs); }

    const QVPESLocation& GetLocation() const { return m_location; }
    // After OK: the condition text, the description and one argument per
    // input of the procedure, as Python expressions.
    const std::string& GetExpression() const { return m_expressionText; }
    const std::string& GetDesc() const { return m_descText; }
    const std::set<QVPESComponentNodeParam>& GetParams() const { return m_result; }
    CXTPPropertyGrid& GetGrid() { return m_grid; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgDefineProcNode"; }

protected:
    void BuildLayout() override;
    afx_msg void OnChoose();

private:
    void ShowProcedure();
    // The argument an item of the grid gives its input; empty for none.
    std::string ArgumentOf(const QVPESRunParam& input, UINT id) const;

    QVPESLocation m_location;
    bool m_ifElse = false;
    std::string m_presetDesc, m_presetExpression;
    std::set<QVPESComponentNodeParam> m_stored, m_result;
    std::vector<QVPESRunParam> m_inputs, m_groupInputs;
    std::string m_expressionText, m_descText;
    CStatic m_labels[4];
    CEdit m_procedure, m_description, m_expression;
    CButton m_choose, m_ok, m_cancel;
    CListCtrl m_params;
    CXTPPropertyGrid m_grid;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
