// The parameter dialog: the type list follows the kind; a context object is
// always named "Object" and takes its value from the run.
#include "scriptbench/CDlgProcParameter.h"

#include "scriptbench/ProcedureDefinition.h"

#include "taskcore/QVPyPGlobalSet.h"

namespace scriptbench {

// Edits one parameter through public members that the caller sets before DoModal and reads after
// IDOK. OnInitDialog sorts the known types into target types for a context object (kind 0) and the
// rest for a general parameter (kind 1). The two radio buttons set m_kind and call FillForKind,
// which rebuilds the type list and the state of the edits. OnOK reads the controls back, checks
// the name and stores the chosen type last.
BEGIN_MESSAGE_MAP(CDlgProcParameter, CDialog)
ON_BN_CLICKED(IDC_CONTEXT, &CDlgProcParameter::OnContext)
ON_BN_CLICKED(IDC_GENERAL, &CDlgProcParameter::OnGeneral)
END_MESSAGE_MAP()

void CDlgProcParameter::BuildLayout() {
    SetWindowText("Procedure Parameter Properties");
    SetDialogSize(420, 270);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_context.Create("Context Object", child | BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 10, 160, 30}, this,
                     IDC_CONTEXT);
    m_general.Create("General", child | BS_AUTORADIOBUTTON, RECT{170, 10, 300, 30}, this, IDC_GENERAL);
    m_labels[0].Create("Name:", child, RECT{10, 44, 110, 62}, this);
    m_nameEdit.Create(child | ES_AUTOHSCROLL, RECT{115, 40, 410, 62}, this, IDC_NAME);
    m_labels[1].Create("Type:", child, RECT{10, 74, 110, 92}, this);
    m_typeCombo.Create(child | CBS_DROPDOWNLIST, RECT{115, 70, 410, 92}, this, IDC_TYPE);
    m_labels[2].Create("Default Value:", child, RECT{10, 104, 110, 122}, this);
    m_defaultEdit.Create(child | ES_AUTOHSCROLL, RECT{115, 100, 410, 122}, this, IDC_DEFAULT);
    m_labels[3].Create("Description:", child, RECT{10, 134, 110, 152}, this);
    m_descEdit.Create(child | ES_MULTILINE, RECT{115, 130, 410, 222}, this, IDC_DESC);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{240, 234, 320, 260}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{330, 234, 410, 260}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgProcParameter::OnInitDialog() {
    CDialog::OnInitDialog();
    // Only a starting value: when a parameter is being edited, its own type decides the kind
    // further down.
    if (m_contextForbidden)
        m_kind = 1;
    m_targetTypes.clear();
    m_generalTypes.clear();
    if (const QVPESRunParamTypeManager* types = QVPyPGlobalSet::Instance()->GetQVPESRunParamTypeManager())
        for (int i = 0; const QVPESRunParamType* type = types->GetTypeByIndex(i); ++i) {
            if (type->GetType() == 0)
                continue; // "no type" is nothing a parameter can be declared as
            (type->IsTarget() ? m_targetTypes : m_generalTypes).push_back(type);
        }
    if (m_contextForbidden)
        m_context.EnableWindow(FALSE);
    // A type that is already set marks an edit. CDlgDefineProcedure::OnEdit fills m_type in, while
    // OnAdd leaves it alone.
    const bool editing = m_type != 0;
    if (editing) {
        bool target = false;
        for (const QVPESRunParamType* t : m_targetTypes)
            target = target || t->GetType() == m_type;
        m_kind = target ? 0 : 1;
    }
    m_nameEdit.SetWindowText(m_name.c_str());
    m_defaultEdit.SetWindowText(m_default.c_str());
    m_descEdit.SetWindowText(m_desc.c_str());
    // The edits must hold the caller's values by now, because FillForKind ends by reading the
    // controls back into the members.
    FillForKind();
    // Has to follow FillForKind, which enables the name for a general parameter. The caller takes
    // back only the default and description of an edited one.
    if (editing) {
        m_context.EnableWindow(FALSE);
        m_nameEdit.EnableWindow(FALSE);
        m_typeCombo.EnableWindow(FALSE);
    }
    return TRUE;
}

void CDlgProcParameter::OnContext() {
    m_kind = 0;
    FillForKind();
}

void CDlgProcParameter::OnGeneral() {
    m_kind = 1;
    FillForKind();
}

// Called at start and on each change of kind. For a context object it overwrites the three edits
// with fixed values and disables them, also when an existing one is opened.
void CDlgProcParameter::FillForKind() {
    m_context.SetCheck(m_kind == 0 ? 1 : 0);
    m_general.SetCheck(m_kind == 1 ? 1 : 0);
    m_typeCombo.ResetContent();
    const auto& types = m_kind == 0 ? m_targetTypes : m_generalTypes;
    // The first type is the default, and -1 means an empty list. With types 4, 6 and 9 and m_type
    // 6, the selection starts at 0 and moves to 1. For a new parameter m_type is 0, which matches
    // nothing because such types were left out, so the first stays selected.
    int selected = types.empty() ? -1 : 0;
    for (size_t i = 0; i < types.size(); ++i) {
        const int index = m_typeCombo.AddString(types[i]->GetDisplayName().c_str());
        // The type's value travels with the row, so OnOK can read it without knowing which of the
        // two lists filled the combo.
        m_typeCombo.SetItemData(index, static_cast<DWORD_PTR>(types[i]->GetType()));
        if (types[i]->GetType() == m_type)
            selected = index;
    }
    m_typeCombo.SetCurSel(selected);
    const bool general = m_kind == 1;
    if (!general) {
        m_nameEdit.SetWindowText("Object");
        m_descEdit.SetWindowText("Default parameter input by context");
        m_defaultEdit.SetWindowText("");
    }
    // Initialisation locks the name of an edited parameter again afterwards.
    m_nameEdit.EnableWindow(general);
    m_descEdit.EnableWindow(general);
    m_defaultEdit.EnableWindow(general);
    // Brings the members in line with the fixed texts that may just have been put into the edits.
    ReadControls();
}

void CDlgProcParameter::ReadControls() {
    m_name = m_nameEdit.GetWindowText().str();
    m_default = m_defaultEdit.GetWindowText().str();
    m_desc = m_descEdit.GetWindowText().str();
}

void CDlgProcParameter::OnOK() {
    ReadControls();
    const int sel = m_typeCombo.GetCurSel();
    // No type selected means there is nothing to declare the parameter as, so the dialog stays
    // open.
    if (sel < 0)
        return;
    // An empty answer means the name is acceptable; otherwise the text is shown and the dialog
    // stays open.
    if (const std::string problem = ParameterNameProblem(m_name); !problem.empty()) {
        MessageBox(problem.c_str(), nullptr, MB_OK);
        return;
    }
    // Set only after the checks have passed, so a refused OK leaves the earlier type in place for
    // FillForKind to select again.
    m_type = static_cast<enumQVPESParamType>(m_typeCombo.GetItemData(sel));
    EndDialog(IDOK);
}

} // namespace scriptbench
