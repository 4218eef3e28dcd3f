// The name dialog and the device chooser of the design reader.
#include "DesignReaderInput.h"

#include "remarkscan/DRScriptFile.h"
#include "remarkscan/DesignNoteParser.h"

#include "devstock/GlobalDevstock.h"
#include "mfc/CWinApp.h"
#include "topostore/Topostore.h"

#include <algorithm>

namespace devicedata {

using namespace designreader;

// Asks for the two inputs the design reader needs: a name for a folder or filter, and a device
// from the workspace. Both dialogs follow the same path: BuildLayout makes the controls,
// OnInitDialog fills them, and OnOK stores the answer and ends the dialog only if the input is
// acceptable. Callers run DoModal and read GetName or GetHost after IDOK.
IMPLEMENT_DYNAMIC(CDRNameDlg, CDialog)
IMPLEMENT_DYNAMIC(CDRSelectDeviceDlg, CDialog)

CDRNameDlg::CDRNameDlg(std::string title, std::string label, std::string empty, std::string initial,
                       CWnd* pParent)
    : CDialog(kNameIDD, pParent), m_title(std::move(title)), m_label(std::move(label)),
      m_empty(std::move(empty)), m_name(std::move(initial)) {}

void CDRNameDlg::BuildLayout() {
    SetWindowText(m_title.c_str());
    SetDialogSize(360, 110);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_prompt.Create(m_label.c_str(), child, RECT{10, 10, 350, 28}, this);
    m_edit.Create(child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, RECT{10, 32, 350, 56}, this, kNameEditId);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{184, 72, 264, 98}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{270, 72, 350, 98}, this, IDCANCEL);
    // Makes Enter act as OK, so a typed name can be confirmed from the keyboard.
    SetDefID(IDOK);
}

BOOL CDRNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SetWindowText(m_name.c_str());
    m_edit.SetFocus();
    // FALSE tells the dialog code that the focus has been set here; TRUE would let it move to the
    // first control.
    return FALSE;
}

void CDRNameDlg::OnOK() {
    CString text;
    m_edit.GetWindowText(text);
    const std::string name = text.GetString();
    // The first failing test decides the message: empty, then too long, then not a plain name. The
    // length is counted in bytes, so 100 pass and 101 are refused.
    const char* refusal = nullptr;
    if (name.empty())
        refusal = m_empty.c_str();
    else if (name.size() > kMaxName)
        refusal = kLongInput;
    else if (!remarkscan::DRScriptFile::IsPlainName(name))
        refusal = kBadInput;
    if (refusal) {
        MessageBox(refusal, kCaption, MB_OK | MB_ICONINFORMATION);
        // After a refusal the dialog stays open with the typed text, and m_name still holds the
        // earlier name.
        return;
    }
    m_name = name;
    EndDialog(IDOK);
}

CDRSelectDeviceDlg::CDRSelectDeviceDlg(CWnd* pParent) : CDialog(kSelectDeviceIDD, pParent) {}

std::vector<std::string> CDRSelectDeviceDlg::Candidates() {
    std::vector<std::string> names;
    // Without a current workspace the list is simply empty.
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock(false))
        for (const TopoDevice& d : topo->GetDevices())
            if (remarkscan::CDesignNoteHelper::GetDeginFilterTypeByDevType(d.getSubType()) == 1)
                names.push_back(d.getName());
    // Sorted by byte value, so capitals come before small letters. The list box shows the names in
    // this order.
    std::sort(names.begin(), names.end());
    return names;
}

void CDRSelectDeviceDlg::BuildLayout() {
    SetWindowText("Select Device");
    SetDialogSize(300, 400);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_list.Create(child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, RECT{10, 10, 290, 352}, this,
                  kDeviceListId);
    m_ok.Create("OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{124, 362, 204, 388}, this, IDOK);
    m_cancel.Create("Cancel", child | WS_TABSTOP, RECT{210, 362, 290, 388}, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDRSelectDeviceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const std::string& name : Candidates())
        m_list.AddString(name.c_str());
    // The first device is preselected, so Enter alone is enough to confirm it.
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
    return TRUE;
}

void CDRSelectDeviceDlg::OnOK() {
    const int sel = m_list.GetCurSel();
    // With an empty list or no selection OK does nothing, and Cancel remains the way out.
    if (sel < 0)
        return;
    CString text;
    m_list.GetText(sel, text);
    // The host is set only here, so a cancelled dialog leaves it empty.
    m_host = text.GetString();
    EndDialog(IDOK);
}

} // namespace devicedata
