// The insert-object dialog of the note editor. Here it is a dialog of our
// own with the fixed choices built in; no hook is installed into windows of
// other components or programs to reshape a system dialog, and no placeholder
// file is needed to keep such a dialog content.
#include "scriptbench/COleInsertDlg.h"

#include "mfc/CFileDialog.h"

#include <filesystem>

namespace scriptbench {

BEGIN_MESSAGE_MAP(COleInsertDlg, CDialog)
ON_BN_CLICKED(IDC_BROWSE, &COleInsertDlg::OnBrowse)
END_MESSAGE_MAP()

void COleInsertDlg::BuildLayout() {
    SetWindowText(kCaption);
    SetDialogSize(440, 150);
    m_label.Create("File:", WS_CHILD | WS_VISIBLE, RECT{10, 12, 430, 30}, this, IDC_FILE_LABEL);
    m_file.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, RECT{10, 34, 340, 58}, this, IDC_FILE);
    m_browse.Create("Browse...", WS_CHILD | WS_VISIBLE, RECT{350, 34, 430, 58}, this, IDC_BROWSE);
    m_result.Create(
        "Inserts the contents of the file into the note as an icon. Double-click the icon to open "
        "it with its program.",
        WS_CHILD | WS_VISIBLE, RECT{10, 66, 430, 106}, this, IDC_RESULT);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, RECT{270, 114, 345, 140}, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, RECT{355, 114, 430, 140}, this, IDCANCEL);
    SetDefID(IDOK);
}

void COleInsertDlg::OnBrowse() {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "All Files (*.*)|*.*||",
                    this);
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(IDC_FILE, dlg.GetPathName());
}

std::string COleInsertDlg::CheckPath(const std::string& path) {
    if (path.empty())
        return kNoFile;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::string text = kNotAFile;
        text.replace(text.find("%s"), 2, path);
        return text;
    }
    return {};
}

void COleInsertDlg::OnOK() {
    CString text;
    GetDlgItemText(IDC_FILE, text);
    const std::string path = text.str();
    const std::string problem = CheckPath(path);
    if (!problem.empty()) {
        MessageBox(problem.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
        return; // the dialog stays, with what was typed
    }
    m_path = path;
    CDialog::OnOK();
}

} // namespace scriptbench
