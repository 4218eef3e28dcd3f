// The chooser of two data folders: every data folder of the workspace (its
// name and path) in a "First" and a "Second" list; OK needs two different
// folders. For a comparison it also asks what to compare: the route tables
// (choice bit 1) and the configurations (bit 2).
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CDataFolderPairDlg : public CDialog {
public:
    enum { IDD = 4170 };
    enum : UINT { IDC_FIRST = 4171, IDC_SECOND = 4172, IDC_ROUTE_TABLES = 4173, IDC_CONFIGURATIONS = 4174 };
    enum : int { kCompareRouteTables = 1, kCompareConfigurations = 2 };
    static constexpr const char* kNothingChosen = "Please choose what to compare.";
    static constexpr const char* kSameFolder = "Please choose two different data folders.";
    static constexpr const char* kNoFolders = "The workspace has no data folders to compare.";

    struct Folder {
        std::string name;
        std::string path;
    };

    // The folders offered; the first is preselected from firstPath, the
    // second from secondPath when it is listed (another folder than the
    // first otherwise).
    CDataFolderPairDlg(CWnd* parent, std::vector<Folder> folders, const std::string& firstPath,
                       const std::string& secondPath = {});

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The folders' lines as the lists show them.
    static std::string ItemText(const Folder& folder);
    // Picks an entry of a list (IDC_FIRST or IDC_SECOND) by index.
    void Select(UINT list, int index);
    int GetSelected(UINT list) const;
    const std::string& FirstPath() const { return m_first; }
    const std::string& SecondPath() const { return m_second; }
    // Shows the two compare choices, checked as the bits of choice say;
    // called before the dialog runs.
    void ShowCompareChoice(int choice) { m_choice = choice; }
    int GetCompareChoice() const { return m_choice; }
    // Checks or clears one of the two choices (IDC_ROUTE_TABLES or
    // IDC_CONFIGURATIONS).
    void Check(UINT box, bool on);

private:
    std::vector<Folder> m_folders;
    std::string m_first;
    std::string m_second;
    CStatic m_firstLabel;
    CStatic m_secondLabel;
    CComboBox m_firstList;
    CComboBox m_secondList;
    int m_choice = -1; // no compare choice shown
    CButton m_routeTables;
    CButton m_configurations;
    CButton m_ok;
    CButton m_cancel;
};
