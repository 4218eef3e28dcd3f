// "Insert Object": the note editor's choice of a file to embed in the note.
// The object is always made from a file, embedded (never linked) and shown in
// the note as an icon with the file's name; so the dialog asks for the file
// alone. A double click on the icon opens the note's copy of the file with
// the desktop's program for it.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace scriptbench {

class COleInsertDlg : public CDialog {
public:
    enum : UINT { IDC_FILE = 2107, IDC_BROWSE = 2106, IDC_RESULT = 2109, IDC_FILE_LABEL = 2112 };
    static constexpr const char* kCaption = "Insert Object";
    static constexpr const char* kNoFile = "Choose the file to insert.";
    static constexpr const char* kNotAFile = "The file \"%s\" does not exist or is not a file.";

    explicit COleInsertDlg(CWnd* parent) : CDialog(0, parent) {}
    // The chosen file after OK.
    const std::string& GetPathName() const { return m_path; }
    // Why a path cannot be inserted; empty when it can.
    static std::string CheckPath(const std::string& path);

    void OnOK() override;
    CString GetDialogClassName() const override { return "COleInsertDlg"; }

protected:
    void BuildLayout() override;
    afx_msg void OnBrowse();

private:
    std::string m_path;
    CStatic m_label, m_result;
    CEdit m_file;
    CButton m_browse, m_ok, m_cancel;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
