// Picks any number of folders from a tree of the file system. The finder
// opens it for its reference folders; the chosen set comes back on OK.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <set>
#include <string>

class QTreeView;

class CDlgMultiSelectFolder : public CDialog {
    DECLARE_DYNAMIC(CDlgMultiSelectFolder)
public:
    enum { IDD = 9205 };
    static constexpr UINT kTree = 6959;

    explicit CDlgMultiSelectFolder(CWnd* pParent = nullptr);

    void SetSelection(const std::set<std::string>& folders);
    // Copies the selection; true when it is not empty.
    bool GetSelection(std::set<std::string>& folders) const;
    bool IsFolderSelected(const std::string& path) const;
    // A folder ticked or cleared in the tree.
    void OnCheckFolder(const std::string& path, bool checked);
    // A folder with a trailing separator, as the selection holds it.
    static std::string Normalise(const std::string& path);

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgMultiSelectFolder"; }

protected:
    void BuildLayout() override;

private:
    class CFolderTree : public CWnd {
    public:
        BOOL Create(const RECT& rect, CWnd* parent, UINT id);
        QTreeView* Tree() const;

    protected:
        QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    };

    std::set<std::string> m_selection;
    CFolderTree m_tree;
    CButton m_ok;
    CButton m_cancel;
};
