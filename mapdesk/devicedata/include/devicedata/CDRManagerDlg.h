// The design reader manager: the tree of design-filter folders and filters
// on the left, the "Best Practice" and "Filter Script" pages on the right.
// The tree's menu makes folders and filters, renames and deletes them and
// opens a folder on the desktop. One manager lives at a time; closing it
// hides it, and it goes with the program's windows.
#pragma once

#include "devicedata/CBestPracticeDlg.h"
#include "devicedata/CFilterScriptDlg.h"
#include "devicedata/DesignReaderIds.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CTreeCtrl.h"

#include <string>

namespace devicedata {

class CDRManagerDlg : public CDialog {
    DECLARE_DYNAMIC(CDRManagerDlg)
public:
    enum { IDD = designreader::kManagerIDD };
    explicit CDRManagerDlg(CWnd* pParent = nullptr);
    CString GetDialogClassName() const override { return "CDRManagerDlg"; }

    // Selects the item of a design-note path (nothing for an empty one).
    void SelectItem(const std::string& notePath);
    virtual void SetFavourite(HTREEITEM item, bool on);
    // The address of the pointer that names this manager; cleared when the
    // manager goes, which then deletes itself.
    void SetHolder(CDRManagerDlg** holder) { m_holder = holder; }

    CTreeCtrl& GetTree() { return m_tree; }
    CBestPracticeDlg& GetBestPracticePage() { return m_bestPractice; }
    CFilterScriptDlg& GetFilterScriptPage() { return m_filterScript; }
    int GetCurrentTab() const { return m_currentTab; }
    void ShowTab(int tab);
    // Runs a command of the tree's menu on an item.
    void RunMenuCommand(UINT command, HTREEITEM item);

    BOOL OnInitDialog() override;
    // Enter and the close box hide the manager; Escape does nothing.
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override { EndDialog(IDCANCEL); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void BuildLayout() override;
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnDestroy();
    void PostNcDestroy() override;

private:
    void OnTabBestPractice() { ShowTab(0); }
    void OnTabFilterScript() { ShowTab(1); }
    void ShowOnPages(HTREEITEM item);
    void NewEntry(HTREEITEM item, bool folder);
    void Rename(HTREEITEM item);
    void OpenFolder(HTREEITEM item);
    void Tell(const char* text);
    void PlacePage(CDialog& page);

    CImageList m_images;
    CTreeCtrl m_tree;
    CButton m_tabs[2];
    CBestPracticeDlg m_bestPractice;
    CFilterScriptDlg m_filterScript;
    CDialog* m_pages[2];
    int m_currentTab = 0;
    CDRManagerDlg** m_holder = nullptr;
    DECLARE_MESSAGE_MAP()
};

} // namespace devicedata
