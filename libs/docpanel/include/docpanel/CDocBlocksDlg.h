// The chooser of a document's blocks: one check box per block (all checked
// at first), the document's title and, beside the blocks, what some of them
// need: the switch-port filters, two data folders of the workspace (for the
// configuration changes and the route propagation), the show commands'
// data folder and commands, the propagation's destination, and whether the
// device groups bring their maps. Each field is enabled only while a block
// that reads it is checked. OK needs at least one block.
#pragma once

#include "docpanel/NetworkDocGenerator.h"
#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CDocBlocksDlg : public CDialog {
    DECLARE_DYNAMIC(CDocBlocksDlg)

public:
    enum { IDD = 4420 };
    // Check box of block i (in kAllBlocks' order): IDC_FIRST_BLOCK + i.
    enum : UINT {
        IDC_TITLE = 7301,
        IDC_FIRST_BLOCK = 7310,
        IDC_GROUP_MAPS = 7340,
        IDC_PORTS_ALL,
        IDC_PORTS_ON_MAPS,
        IDC_PORTS_LAN,
        IDC_PORT_PREFIXES,
        IDC_FIRST_FOLDER,
        IDC_SECOND_FOLDER,
        IDC_DESTINATION,
        IDC_SHOW_FOLDER,
        IDC_SHOW_COMMANDS,
        IDC_FOLDER_NOTE,
    };

    explicit CDocBlocksDlg(const std::string& title, CWnd* parent = nullptr);
    // For a run: its title, and its device groups (the group-map choice is
    // offered only when it has some).
    explicit CDocBlocksDlg(const docpanel::DocRequest& request, CWnd* parent = nullptr);

    // After OK: the chosen blocks, the title and the options.
    const std::vector<docpanel::DocBlock>& Blocks() const { return m_blocks; }
    std::string Title() const { return m_title.GetString(); }
    const docpanel::DocOptions& Options() const { return m_options; }
    // The request of the run with the engineer's choices in it.
    void Fill(docpanel::DocRequest& request) const;

    void OnOK() override;

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBlockClicked(UINT id);
    void OnPortsAllClicked();
    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kBlockCount = static_cast<int>(std::size(docpanel::kAllBlocks));
    bool Checked(docpanel::DocBlock block) const;
    void EnableFields();
    // The data folder chosen in a list, or none (its first entry).
    docpanel::DocDataFolder Folder(int index) const;

    bool m_hasGroups = false;
    std::vector<docpanel::DocDataFolder> m_folders; // the lists' entries after "(none)"
    CString m_title;
    int m_checks[kBlockCount];
    int m_groupMaps = 1;
    int m_portsAll = 1, m_portsOnMaps = 0, m_portsLan = 0;
    CString m_prefixes, m_destination, m_commands;
    int m_first = 0, m_second = 0, m_show = 0;
    std::vector<docpanel::DocBlock> m_blocks;
    docpanel::DocOptions m_options;
    CStatic m_titleLabel;
    CEdit m_titleEdit;
    CButton m_boxes[kBlockCount];
    CButton m_groupMapsBox;
    CButton m_portsFrame, m_portsAllBox, m_portsOnMapsBox, m_portsLanBox;
    CStatic m_prefixLabel;
    CEdit m_prefixEdit;
    CButton m_foldersFrame;
    CStatic m_firstLabel, m_secondLabel, m_folderNote;
    CComboBox m_firstList, m_secondList;
    CStatic m_destinationLabel;
    CEdit m_destinationEdit;
    CButton m_showFrame;
    CStatic m_showFolderLabel, m_commandsLabel;
    CComboBox m_showList;
    CEdit m_commandsEdit;
    CButton m_ok, m_cancel;
};
