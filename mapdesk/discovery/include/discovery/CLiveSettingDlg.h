// The access-settings dialog: one tab per credential kind over one list of
// the open workspace's entries, with Add, Edit and Remove (and, for network
// servers, View Information). It runs modally from the main frame, shared or
// in the local CLI mode, or as the credentials page of the workspace wizard.
#pragma once

#include "discovery/AccessSettingsLists.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <QPointer>
#include <QTabBar>

namespace discovery {

class CLiveSettingDlg : public CDialog {
public:
    enum { IDD = 3520 };
    // The illustration beside the list, one per kind; the jumpboxes of a
    // shared workspace's shared settings have one of their own.
    enum : UINT {
        IDC_PICTURE_LOGIN = 6372,
        IDC_PICTURE_ENABLE = 6373,
        IDC_PICTURE_SNMP = 6374,
        IDC_PICTURE_JUMPBOX = 6375,
        IDC_PICTURE_SERVER = 6376,
        IDC_PICTURE_SERVER_JUMPBOX = 6902,
    };
    // The picture control a kind shows.
    static UINT PictureOf(int kind, bool local, bool sharedWorkspace);

    // standalone 1: its own modal dialog with a Close button; 0: a page that
    // a wizard creates with Create(IDD, wizard) and drives with its buttons.
    // localFlag non-zero shows the local CLI logins and jumpboxes only.
    CLiveSettingDlg(int standalone, CWnd* parent, int localFlag);
    ~CLiveSettingDlg() override;

    // Before showing: the value 3 opens the dialog on its second tab.
    void SetInitialPage(int page) { m_initialPage = page; }
    // Shows the tab of a kind and refills the list.
    void SelectKind(int kind);
    int CurrentKind() const { return m_kind; }

    // Before the wizard leaves the credentials step: true when it may go on.
    // With the reminder on and a needed list empty, offers to add the missing
    // kind and, when accepted, opens its add dialog and returns false.
    bool PromptForMissingCredentials();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnViewNetworkServerInfo();
    // Move Up and Move Down: the selected entry one place, in the store's order.
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    // Check Device Count: the device counts of the shown kind, counted again.
    afx_msg void OnCheckDeviceCount();
    // Help (its own dialog only): the topic of the dialog or of the local CLI mode.
    afx_msg void OnHelpButton();
    // Export and Import: this mode's lists to and from a folder of
    // credential files.
    afx_msg void ExportSettings();
    afx_msg void ImportSettings();
    afx_msg void OnListDblClk(NMHDR* nm, LRESULT* result);
    // Right click on a selected entry: Move Up and Move Down.
    afx_msg void OnListRightClick(NMHDR* nm, LRESULT* result);

    // The lists behind the dialog (tests read their rows).
    AccessSettingsLists& Lists() { return m_lists; }
    CListCtrl& List() { return m_list; }

protected:
    void BuildLayout() override;

private:
    void OnTabChanged(int tab);
    void Refill();
    // Hands the list's present column widths to the widths remembered for
    // the shown kind (nothing while the list has no columns).
    void SaveColumnWidths();
    void ShowPicture();
    int SelectedRow() const;
    void SelectRow(int row);
    bool RefuseWhenOffline();
    void UpdateButtons();
    void MoveSelected(int step);

    int m_standalone;
    int m_local;
    int m_kind = kLogin;
    int m_initialPage = 0;
    AccessSettingsLists m_lists;
    QPointer<QTabBar> m_tabs; // a child of the dialog's widget, which owns it
    CStatic m_group, m_notice, m_noWorkspace, m_description;
    CStatic m_pictures[6];
    CListCtrl m_list;
    CButton m_btnAdd, m_btnEdit, m_btnRemove, m_btnViewInfo, m_btnExport, m_btnImport, m_btnMoveUp,
        m_btnMoveDown, m_btnRecount, m_btnHelp, m_btnClose;
    DECLARE_MESSAGE_MAP()
};

} // namespace discovery
