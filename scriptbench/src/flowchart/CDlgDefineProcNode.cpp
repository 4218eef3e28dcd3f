// The Define Node dialog. It hands back the node's procedure, its call's
// arguments, its description and (for a judge) its condition; the editor
// stores them in the group's node.
#include "scriptbench/CDlgDefineProcNode.h"
#include "scriptbench/CCatTreeCtrl.h"
#include "scriptbench/NodeArguments.h"
#include "scriptbench/ScriptbenchIds.h"

#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESRunParam.h"
#include "taskcore/QVPESSingle.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace scriptbench {

BEGIN_MESSAGE_MAP(CDlgDefineProcNode, CDialog)
ON_BN_CLICKED(IDC_CHOOSE, &CDlgDefineProcNode::OnChoose)
END_MESSAGE_MAP()

namespace {
// Marks a grid item that shows a stored expression (a group input's name
// given to a number, say) as text: it is written back as it stands.
constexpr DWORD_PTR kExpressionItem = 1;

bool Has(const std::vector<QVPESRunParam>& inputs, const std::string& name) {
    return std::any_of(inputs.begin(), inputs.end(),
                       [&](const QVPESRunParam& input) { return input.GetName() == name; });
}

// The grid item that edits an input: a value editor of its type, or plain
// text for a stored expression, which a value editor would turn into 0.
CXTPPropertyGridItem* MakeItem(const QVPESRunParam& input, const std::string* stored,
                               const std::string& shown) {
    const char* name = input.GetName().c_str();
    if (stored && !NodeArguments::IsLiteral(input.GetType(), *stored)) {
        auto* item = new CXTPPropertyGridItem(name, stored->c_str());
        item->SetItemData(kExpressionItem);
        return item;
    }
    switch (input.GetType()) {
    case enumQVPESParamTypeInteger:
        return new CXTPPropertyGridItemNumber(name, std::atol(shown.c_str()));
    case enumQVPESParamTypeFloat:
        return new CXTPPropertyGridItemDouble(name, std::atof(shown.c_str()));
    case enumQVPESParamTypeBool:
        return new CXTPPropertyGridItemBool(name, NodeArguments::ToBool(shown));
    default:
        return new CXTPPropertyGridItem(name, shown.c_str());
    }
}
} // namespace

CDlgDefineProcNode::CDlgDefineProcNode(CWnd* parent) : CDialog(kIdd, parent) {}

void CDlgDefineProcNode::Preset(const QVPESComponentNode& node, bool ifElse) {
    m_location = node.GetLocation();
    m_ifElse = ifElse;
    m_presetDesc = node.GetDesc();
    m_presetExpression = node.GetExpression();
    m_stored = node.GetParams();
}

void CDlgDefineProcNode::BuildLayout() {
    SetWindowText("Define Process Node");
    SetDialogSize(480, 330);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_labels[0].Create("Procedure:", child, RECT{10, 14, 100, 32}, this);
    m_procedure.Create(child | ES_AUTOHSCROLL | ES_READONLY, RECT{105, 10, 430, 32}, this, IDC_PROCEDURE);
    m_choose.Create("...", child, RECT{436, 10, 470, 32}, this, IDC_CHOOSE);
    m_labels[1].Create("Description:", child, RECT{10, 44, 100, 62}, this);
    m_description.Create(child | ES_MULTILINE, RECT{105, 40, 470, 96}, this, IDC_DESCRIPTION);
    m_labels[2].Create("Parameter List:", child, RECT{10, 104, 200, 122}, this);
    m_params.Create(WS_CHILD | WS_BORDER | LVS_REPORT, RECT{10, 126, 470, 246}, this, IDC_PARAMS);
    m_labels[3].Create("Expression:", child, RECT{10, 262, 100, 280}, this);
    m_expression.Create(child | ES_AUTOHSCROLL, RECT{105, 258, 470, 280}, this, IDC_EXPRESSION);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{300, 294, 380, 320}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{390, 294, 470, 320}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgDefineProcNode::OnInitDialog() {
    CDialog::OnInitDialog();
    m_params.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (const char* column : {"No.", "Name", "Type", "Value"})
        m_params.InsertColumn(m_params.GetColumnCount(), column, LVCFMT_LEFT, 100);
    // The grid takes the list's place.
    m_grid.Create(RECT{10, 126, 470, 246}, this, IDC_GRID);
    m_grid.ShowHelp(TRUE);
    m_grid.ShowWindow(SW_SHOW);
    if (m_ifElse) {
        SetWindowText("Define If-Else Node");
        // A judge that runs a procedure already keeps it; its condition and
        // arguments are what is defined here. A procedure since deleted
        // leaves the judge free to be given another.
        std::error_code ec;
        m_choose.EnableWindow(m_location.GetName().GetName().empty() ||
                              !std::filesystem::exists(m_location.GetFilePath(), ec));
    }
    m_expression.SetWindowText(m_presetExpression.c_str());
    ShowProcedure();
    if (!m_presetDesc.empty())
        m_description.SetWindowText(m_presetDesc.c_str());
    return TRUE;
}

void CDlgDefineProcNode::ShowProcedure() {
    m_grid.ResetContent();
    m_inputs.clear();
    CXTPPropertyGridItem* category = m_grid.AddCategory("Procedure Input");
    if (!m_location.GetName().GetName().empty()) {
        // A procedure that does not load shows no inputs.
        const std::unique_ptr<QVPESBase> procedure = LoadProcedureDocument(m_location);
        m_procedure.SetWindowText(m_location.GetFullNameFromCatalog().c_str());
        m_description.SetWindowText(procedure ? procedure->GetDesc().c_str() : "");
        if (procedure)
            m_inputs = procedure->GetInputs();
    }
    UINT id = 1;
    for (const QVPESRunParam& input : m_inputs) {
        const auto stored = m_stored.find(QVPESComponentNodeParam(input.GetName(), ""));
        const std::string* storedValue = stored == m_stored.end() ? nullptr : &stored->GetVal();
        const std::string shown = NodeArguments::Shown(input, storedValue, m_groupInputs);
        CXTPPropertyGridItem* item = MakeItem(input, storedValue, shown);
        category->AddChildItem(item);
        item->SetID(id++);
        item->SetDescription(input.GetDesc().c_str());
    }
    category->Expand();
}

std::string CDlgDefineProcNode::ArgumentOf(const QVPESRunParam& input, UINT id) const {
    CXTPPropertyGridItem* item = m_grid.FindItem(id);
    if (!item)
        return {};
    if (item->GetItemData() == kExpressionItem)
        return item->GetValue().str();
    switch (input.GetType()) {
    case enumQVPESParamTypeString:
        return NodeArguments::Quote(item->GetValue().str());
    case enumQVPESParamTypeInteger:
        return std::to_string(static_cast<CXTPPropertyGridItemNumber*>(item)->GetNumber());
    case enumQVPESParamTypeFloat:
        return NodeArguments::FromDouble(static_cast<CXTPPropertyGridItemDouble*>(item)->GetDouble());
    case enumQVPESParamTypeBool:
        return NodeArguments::FromBool(static_cast<CXTPPropertyGridItemBool*>(item)->GetBool() != FALSE);
    default:
        return item->GetValue().str();
    }
}

void CDlgDefineProcNode::OnChoose() {
    CProcedureSelectDlg select(this, false);
    select.SetPreset(m_location);
    if (select.DoModal() != IDOK)
        return;
    const bool other = !(select.GetChosen() == m_location);
    m_location = select.GetChosen();
    ShowProcedure();
    // Another procedure takes over the stored arguments of the inputs it
    // shares with the old one; the others belonged to the old one only.
    if (other)
        for (auto it = m_stored.begin(); it != m_stored.end();)
            it = Has(m_inputs, it->GetName()) ? std::next(it) : m_stored.erase(it);
}

void CDlgDefineProcNode::OnOK() {
    CString text;
    m_expression.GetWindowText(text);
    m_expressionText = text.str();
    m_description.GetWindowText(text);
    m_descText = text.str();
    // Stored arguments of inputs the grid does not show (the procedure no
    // longer loads, or lost the input) are kept, not wiped by an OK.
    m_result.clear();
    for (const QVPESComponentNodeParam& stored : m_stored)
        if (!Has(m_inputs, stored.GetName()))
            m_result.insert(stored);
    UINT id = 1;
    for (const QVPESRunParam& input : m_inputs) {
        const std::string value = ArgumentOf(input, id++);
        // An object input left empty passes nothing: the procedure's default.
        if (!value.empty())
            m_result.insert(QVPESComponentNodeParam(input.GetName(), value));
    }
    EndDialog(IDOK);
}

} // namespace scriptbench
