// The open and save file dialogs. A test answers one through the modal hook:
// the dialog is offered as class "CFileDialog" whose file-name field is
// control kFileNameId; pressing IDOK takes the name typed there. An open
// dialog that allows several files takes several names in the field, each
// in double quotes ("a.map" "b.map"); a name without a folder is taken in
// the dialog's initial folder.
#pragma once

#include "mfc/CString.h"
#include "mfc/Collections.h"
#include "win32/Win32Types.h"

#include <vector>

class CWnd;

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
public:
    // The id of the file-name field of the common dialog.
    static constexpr int kFileNameId = 1152;

    // filter: pairs of "description|patterns" separated by '|', ended by
    // "||" ("Map Files (*.map)|*.map||"); patterns are separated by ';'.
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    INT_PTR DoModal();
    // The chosen path; a save dialog appends the default extension to a
    // name that has none.
    CString GetPathName() const { return m_path; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    void SetTitle(LPCTSTR title) { m_title = title; }
    void SetInitialFolder(LPCTSTR folder) { m_folder = folder; }
    // The chosen files one by one (several with OFN_ALLOWMULTISELECT; else
    // the one path): null when there are none, and null again after the last.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

private:
    CString Complete(const CString& chosen) const;
    // The names of a field that allows several: quoted names, or the text as one.
    std::vector<CString> SplitNames(const std::string& field) const;
    std::vector<CString> m_paths;
    BOOL m_bOpen;
    CString m_defExt;
    CString m_fileName;
    DWORD m_flags;
    CString m_filter;
    CWnd* m_pParent;
    CString m_title;
    CString m_folder;
    CString m_path;
};

// The folder chooser. A test answers it like the file dialogs: the dialog is
// offered as class "CFolderPickerDialog" whose field kFileNameId holds the
// folder; IDOK takes an existing folder typed there.
class CFolderPickerDialog {
public:
    explicit CFolderPickerDialog(LPCTSTR lpszFolder = nullptr, CWnd* pParentWnd = nullptr)
        : m_folder(lpszFolder ? lpszFolder : ""), m_pParent(pParentWnd) {}
    INT_PTR DoModal();
    CString GetPathName() const { return m_path; }
    CString GetFolderPath() const { return m_path; }
    void SetTitle(LPCTSTR title) { m_title = title; }

private:
    CString m_folder;
    CWnd* m_pParent;
    CString m_title;
    CString m_path;
};
