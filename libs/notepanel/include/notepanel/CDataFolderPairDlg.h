// The chooser of two data folders: every data folder of the workspace (its
// name and path) in a "First" and a "Second" list; OK needs two different
// folders.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CDataFolderPairDlg : public CDialog {
public:
    enum { IDD = 4170 };
    enum : UINT { IDC_FIRST = 4171, IDC_SECOND = 4172 };
    static constexpr const char* kSameFolder = "Please choose two different data folders.";
    static constexpr const char* kNoFolders = "The workspace has no data folders to compare.";

    struct Folder {
        std::string name;
        std::string path;
    };

    // The folders offered; the first is preselected from firstPath.
    CDataFolderPairDlg(CWnd* parent, std::vector<Folder> folders, const std::string& firstPath);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The folders' lines as the lists show them.
    static std::string ItemText(const Folder& folder);
    // Picks an entry of a list (IDC_FIRST or IDC_SECOND) by index.
    void Select(UINT list, int index);
    int GetSelected(UINT list) const;
    const std::string& FirstPath() const { return m_first; }
    const std::string& SecondPath() const { return m_second; }

private:
    std::vector<Folder> m_folders;
    std::string m_first;
    std::string m_second;
    CStatic m_firstLabel;
    CStatic m_secondLabel;
    CComboBox m_firstList;
    CComboBox m_secondList;
    CButton m_ok;
    CButton m_cancel;
};
