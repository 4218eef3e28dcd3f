// The Define Procedure dialog: the catalog defaults to the one selected in
// the studio's catalog pane; the context object, when there is one, is
// always the first input. A name the library cannot hold, or one that is
// taken in the catalog, is refused with its reason.
#include "scriptbench/CDlgDefineProcedure.h"

#include "scriptbench/CChooseCatDlg.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/CDlgProcParameter.h"
#include "scriptbench/CatalogDoc.h"
#include "scriptbench/ProcedureDefinition.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/QVLastError.h"
#include "taskcore/QVPESAnchor.h"
#include "taskcore/QVPESComponent.h"
#include "taskcore/QVPESSingle.h"
#include "taskcore/QVPyPGlobalSet.h"

#include <filesystem>

namespace scriptbench {

// Collects the name, catalog, tag, description and inputs of a procedure (type 0) or group (type
// 1) in one of three modes: new, save as or properties. The caller gives a location and perhaps a
// document through SetProcedure before DoModal, and OnInitDialog fills the controls from them.
// While the dialog runs, m_inputs is the true list and the list control is redrawn from it by
// FillRows after each change. OnOK completes m_location, checks it and builds m_result; writing
// anything to the library is left to the caller.
BEGIN_MESSAGE_MAP(CDlgDefineProcedure, CDialog)
ON_BN_CLICKED(IDC_CHOOSE, &CDlgDefineProcedure::OnChooseCatalog)
ON_BN_CLICKED(IDC_ADD, &CDlgDefineProcedure::OnAdd)
ON_BN_CLICKED(IDC_EDIT, &CDlgDefineProcedure::OnEdit)
ON_BN_CLICKED(IDC_REMOVE, &CDlgDefineProcedure::OnRemove)
END_MESSAGE_MAP()

namespace {
// The catalog as the edit shows it: the library's top level is empty.
std::string CatalogText(const QVPESCatalogName& name) {
    return name.IsRoot() ? std::string() : name.GetName();
}

// Zero means the choice between anchors is open, or that there is no anchor manager. Any other
// value overrides the workspace check box.
int OnlyAnchorId() {
    const QVPESAnchorManager* anchors = QVPyPGlobalSet::Instance()->GetQVPESAnchorManager();
    return anchors ? anchors->GetOnlyAnchorId() : 0;
}
} // namespace

CDlgDefineProcedure::CDlgDefineProcedure(int type, CWnd* parent, Mode mode)
    : CDialog(kIdd, parent), m_mode(mode), m_type(type) {}

// Must be called before DoModal. The document is kept by pointer, so it has to stay alive until
// OnInitDialog has read it; null makes the dialog load the file itself.
void CDlgDefineProcedure::SetProcedure(const QVPESLocation& location, const QVPESBase* document) {
    m_location = location;
    m_given = document;
}

CDlgDefineProcedure::~CDlgDefineProcedure() = default;

void CDlgDefineProcedure::BuildLayout() {
    SetWindowText("Define New Procedure/PG");
    SetDialogSize(480, 400);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_labels[0].Create("Name:", child, RECT{10, 14, 110, 32}, this);
    m_name.Create(child | ES_AUTOHSCROLL, RECT{115, 10, 470, 32}, this, IDC_NAME);
    m_labels[1].Create("Catalog:", child, RECT{10, 44, 110, 62}, this);
    m_catalogEdit.Create(child | ES_AUTOHSCROLL | ES_READONLY, RECT{115, 40, 430, 62}, this, IDC_CATALOG);
    m_choose.Create("...", child, RECT{436, 40, 470, 62}, this, IDC_CHOOSE);
    m_labels[2].Create("Technical Tag:", child, RECT{10, 74, 110, 92}, this);
    m_tag.Create(child | ES_AUTOHSCROLL, RECT{115, 70, 470, 92}, this, IDC_TAG);
    m_labels[3].Create("Description:", child, RECT{10, 104, 110, 122}, this);
    m_desc.Create(child | ES_MULTILINE, RECT{115, 100, 470, 160}, this, IDC_DESC);
    m_workspaceOnly.Create("Use in current workspace only", child | BS_AUTOCHECKBOX, RECT{115, 168, 470, 188},
                           this, IDC_WORKSPACE_ONLY);
    m_labels[4].Create("Parameters:", child, RECT{10, 198, 110, 216}, this);
    m_params.Create(child | WS_BORDER | LVS_REPORT, RECT{10, 220, 380, 356}, this, IDC_PARAMS);
    m_add.Create("Add", child, RECT{390, 220, 470, 246}, this, IDC_ADD);
    m_edit.Create("Edit", child, RECT{390, 252, 470, 278}, this, IDC_EDIT);
    m_remove.Create("Remove", child, RECT{390, 284, 470, 310}, this, IDC_REMOVE);
    m_ok.Create("OK", child | BS_DEFPUSHBUTTON, RECT{300, 366, 380, 392}, this, IDOK);
    m_cancel.Create("Cancel", child, RECT{390, 366, 470, 392}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgDefineProcedure::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const char* column : {"No.", "Name", "Type", "Description"})
        m_params.InsertColumn(m_params.GetColumnCount(), column, LVCFMT_LEFT, 100);
    m_params.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    if (m_mode == kDefineNew) {
        // The catalog selected in the studio's catalog pane.
        std::string catalog;
        if (CDPEditMainFrame* studio = StudioDocManager::Instance()->FrameIfAny())
            catalog = studio->GetCurrentCatalogText();
        // Without a studio frame the catalog text stays empty. The user can still change the
        // catalog with the chooser.
        m_location.SetCatalogName(QVPESCatalogName(catalog));
    } else {
        std::unique_ptr<QVPESBase> loaded;
        const QVPESBase* document = m_given;
        // The object must be of the matching kind before it loads, and m_type decides which. The
        // local pointer owns it just for this method, because the fields and inputs are copied out
        // below.
        if (!document) {
            if (m_type == 1)
                loaded = std::make_unique<QVPESComponent>();
            else
                loaded = std::make_unique<QVPESSingle>();
            loaded->Load(m_location);
            document = loaded.get();
        }
        m_name.SetWindowText(m_location.GetName().GetName().c_str());
        m_tag.SetWindowText(document->GetTag().c_str());
        m_desc.SetWindowText(document->GetDesc().c_str());
        m_inputs.clear();
        // Goes through InsertParameter, as OnAdd does, so that loaded inputs obey the same
        // ordering as added ones.
        for (const QVPESRunParam& input : document->GetInputs())
            InsertParameter(m_inputs, input);
        FillRows();
        const QVPESAnchor* anchor = m_location.GetAnchor();
        // Anchor 3 is the one the check box stands for, and OnOK maps a checked box back to 3. A
        // location without an anchor leaves it unchecked.
        m_workspaceOnly.SetCheck(anchor && anchor->GetId() == 3 ? 1 : 0);
        if (m_mode == kSaveAs) {
            SetWindowText("Save as");
        } else {
            SetWindowText("Procedure/PG Properties");
            // Properties mode changes neither where the procedure lives nor what it is called, so
            // everything that makes up the location is locked.
            m_choose.EnableWindow(FALSE);
            m_name.EnableWindow(FALSE);
            m_workspaceOnly.EnableWindow(FALSE);
        }
    }
    m_catalogEdit.SetWindowText(CatalogText(m_location.GetCatalogName()).c_str());
    // With a single possible anchor OnOK ignores the check box, so it is not offered.
    if (OnlyAnchorId() != 0)
        m_workspaceOnly.ShowWindow(SW_HIDE);
    return TRUE;
}

// Row i always shows m_inputs[i]; OnEdit and OnRemove rely on this to turn a row into an index.
// The first column is the position counted from 1.
void CDlgDefineProcedure::FillRows() {
    m_params.DeleteAllItems();
    for (size_t i = 0; i < m_inputs.size(); ++i) {
        const QVPESRunParam& input = m_inputs[i];
        const int row = m_params.InsertItem(static_cast<int>(i), std::to_string(i + 1).c_str());
        m_params.SetItemText(row, 1, input.GetName().c_str());
        const QVPESRunParamType* type = input.GetTypeObj();
        // An input whose type object cannot be found still gets its row, with the type left blank.
        m_params.SetItemText(row, 2, type ? type->GetDisplayName().c_str() : "");
        m_params.SetItemText(row, 3, input.GetDesc().c_str());
    }
}

void CDlgDefineProcedure::OnChooseCatalog() {
    CChooseCatDlg dlg(m_chosenCatalogs, this);
    if (dlg.DoModal() != IDOK)
        return;
    // The nodes belong to the chooser's document: their names are taken now.
    std::string text;
    // Names are joined with commas: A and B would give "A,B". The chooser returns one node at
    // most, so the text is normally a single name, or empty if nothing was selected.
    for (const CatalogNode* node : m_chosenCatalogs)
        text += (text.empty() ? "" : ",") + node->catalog.GetName().GetName();
    m_chosenCatalogs.clear();
    m_location.SetCatalogName(QVPESCatalogName(text));
    m_catalogEdit.SetWindowText(CatalogText(m_location.GetCatalogName()).c_str());
}

void CDlgDefineProcedure::OnAdd() {
    CDlgProcParameter dlg(this);
    // There can be one context object at most, so the dialog blocks that kind once the list holds
    // one.
    dlg.m_contextForbidden = HasContextObject(m_inputs);
    if (dlg.DoModal() != IDOK)
        return;
    InsertParameter(m_inputs, QVPESRunParam(dlg.m_name, dlg.m_type, dlg.m_desc, dlg.m_default));
    FillRows();
}

void CDlgDefineProcedure::OnEdit() {
    // Editing needs exactly one selected row; with none or several the button does nothing.
    if (m_params.GetSelectedCount() != 1)
        return;
    const int row = m_params.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_inputs.size()))
        return;
    QVPESRunParam& input = m_inputs[static_cast<size_t>(row)];
    CDlgProcParameter dlg(this);
    // Row 0 is the context object's own place, so it may keep that kind. With inputs Object and
    // Size, editing row 0 gives false and editing row 1 gives true.
    dlg.m_contextForbidden = row > 0 && HasContextObject(m_inputs);
    dlg.m_name = input.GetName();
    dlg.m_default = input.GetDefault();
    dlg.m_desc = input.GetDesc();
    dlg.m_type = input.GetType();
    if (dlg.DoModal() != IDOK)
        return;
    // Name and type are fixed once a parameter exists, so only these two values are taken back.
    // The input is changed in place and keeps its position.
    input.SetDefault(dlg.m_default);
    input.SetDesc(dlg.m_desc);
    FillRows();
}

void CDlgDefineProcedure::OnRemove() {
    std::vector<int> rows;
    for (int row = m_params.GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_params.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    // The rows were collected in ascending order and are erased from the back, so the indexes
    // still to come stay valid. Removing rows 1 and 3 from A, B, C, D erases D, then B, and leaves
    // A, C.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it < static_cast<int>(m_inputs.size()))
            m_inputs.erase(m_inputs.begin() + *it);
    FillRows();
}

void CDlgDefineProcedure::OnOK() {
    const std::string nameText = m_name.GetWindowText().str();
    const QVPESName name(nameText);
    // QVPESName turns a name it cannot accept into an empty one, and the reason is read from the
    // last error. The dialog stays open for another try.
    if (name.GetName().empty()) {
        MessageBox(QVLastError::Instance()->GetLastErrorText().c_str(), "Define New Procedure/PG", MB_OK);
        return;
    }
    m_catalog.SetName(m_location.GetCatalogName());
    m_location.SetName(name);
    m_location.SetType(m_type == 1 ? enumQVPESTypeComponent : enumQVPESTypeProcedure);
    // A single anchor wins over the check box. If OnlyAnchorId gives 0, a checked box means anchor
    // 3 and an unchecked one anchor 2.
    const int only = OnlyAnchorId();
    m_location.SetAnchorId(only != 0 ? only : (m_workspaceOnly.GetCheck() ? 3 : 2));
    // A new procedure must not take the place of one that exists.
    std::error_code ec;
    // Checked before the file path is asked for, since a location without an anchor has no place
    // in the library.
    if (!m_location.GetAnchor()) {
        MessageBox("The procedure library has no place for this procedure.", "Define New Procedure/PG",
                   MB_OK);
        return;
    }
    // Properties mode skips this test because the existing file is the procedure being edited. The
    // test needs the name, type and anchor set above.
    if (m_mode != kProperties && std::filesystem::exists(m_location.GetFilePath(), ec)) {
        CString text;
        text.Format("A procedure named %s exists in this catalog already.", name.GetName().c_str());
        MessageBox(text, "Define New Procedure/PG", MB_OK);
        return;
    }
    // A fresh object holding just the three values below. Callers merge them into the existing
    // script or group and must not treat it as a complete procedure.
    if (m_type == 1)
        m_result = std::make_unique<QVPESComponent>();
    else
        m_result = std::make_unique<QVPESSingle>();
    m_result->SetDesc(m_desc.GetWindowText().str());
    m_result->SetInputs(m_inputs);
    m_result->SetTag(m_tag.GetWindowText().str());
    EndDialog(IDOK);
}

} // namespace scriptbench
