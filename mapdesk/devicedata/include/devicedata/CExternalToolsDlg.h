// "External Tools": the modal editor of the engineer's external tools, the
// programs listed under "Advanced Tools" in a device's menu. It reads the
// tools file when it opens and writes it only on OK.
#pragma once

#include "devicedata/ExternalToolsFile.h"
#include "devicedata/ExternalToolsIds.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>
#include <vector>

namespace devicedata {

class CExternalToolsDlg : public CDialog {
    DECLARE_DYNAMIC(CExternalToolsDlg)
public:
    enum { IDD = tools::kDialogId };

    explicit CExternalToolsDlg(CWnd* pParent = nullptr);
    ~CExternalToolsDlg() override;
    CString GetDialogClassName() const override { return "CExternalToolsDlg"; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnToolListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListNotice(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAddTool();
    afx_msg void OnDeleteTools();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnBrowseCommand();
    afx_msg void OnArgumentsMenu();
    afx_msg void OnTitleChanged();
    afx_msg void OnCommandChanged();
    afx_msg void OnArgumentsChanged();
    afx_msg void OnHelpButton();

protected:
    void BuildLayout() override;

private:
    void LoadTools();
    void FreeToolRecords();
    void EnableToolFields(bool enable);
    // What a click on the list does; run again after every change of the list.
    void FollowSelection();
    void ReadEdits();
    void FillEdits(const ExternalToolRecord& tool);
    ExternalToolRecord* Record(int item) const;
    void Enable(int id, bool on);
    void SelectOnly(int item);
    void MoveCurrent(int by);
    std::vector<int> Selected() const;

    CListCtrl m_toolList;
    CString m_title;
    CString m_command;
    CString m_arguments;
    int m_current = -1;
    CButton m_argumentsMenu;
    bool m_changed = false;

    bool m_filling = false; // the edits are filled by the dialog, not typed
    std::vector<std::unique_ptr<ExternalToolRecord>> m_records;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    ExternalToolsFile m_file;

    DECLARE_MESSAGE_MAP()
};

// Opens the editor without a parent, as "Customize..." of the device menus,
// the map and the main window does.
void ShowExternalToolsEditor();

} // namespace devicedata
