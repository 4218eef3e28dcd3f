// "Select Maps": a tree of the workspace's sites, device lists and link
// groups and, for a shared workspace online, of the map files in its
// shared-maps folder. OK collects the ticked items as map path to kind.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CTreeCtrl.h"

#include "mapupdate/SharedMapPick.h"

#include <map>
#include <string>

namespace mapupdate {

// The device-group tree with check boxes, extended by the shared-maps
// folder. Items carry their kind as item data (mapupdate::PickKind); the
// shared-maps items remember their full path.
class CShareMapTree : public CTreeCtrl {
public:
    // The sites, device lists and link groups of the open workspace.
    void InitData();
    // The shared-maps root and its folders and map files; nothing unless the
    // workspace is shared and online.
    void FillSharedMaps();
    // A folder item (the root when parent is null) with the folder's map
    // files under it; returns the new item.
    HTREEITEM AddFolder(const std::string& path, HTREEITEM parent);
    // The sub-folders of path under parent, depth first.
    void AddFolderTree(const std::string& path, HTREEITEM parent);
    // A map file item under parent; null when there is no parent.
    HTREEITEM AddMapFile(const std::string& path, HTREEITEM parent);
    // The remembered path of an item, empty when none.
    std::string GetItemPath(HTREEITEM item) const;
    // Every ticked item of the whole tree, as text, kind and path.
    std::vector<PickedItem> FindCheckedItems() const;
    // The groups InitData listed.
    WorkspaceGroups& GetGroups() { return m_groups; }

private:
    HTREEITEM AddItem(const std::string& text, int kind, HTREEITEM parent);
    void AddSites(Site* parent, HTREEITEM item);
    void CollectChecked(HTREEITEM first, std::vector<PickedItem>& out) const;

    WorkspaceGroups m_groups;
    std::map<HTREEITEM, std::string> m_itemPaths;
};

class CDlgSelectMap : public CDialog {
    DECLARE_DYNAMIC(CDlgSelectMap)
public:
    enum { IDD = 9182 };
    static constexpr UINT kTree = 9177;

    explicit CDlgSelectMap(CWnd* pParent = nullptr);

    // Full map path to kind; valid after DoModal returned IDOK.
    std::map<std::string, int> GetSelectedMaps() const { return m_selected; }
    CShareMapTree& GetTree() { return m_tree; }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CShareMapTree m_tree;
    CStatic m_label;
    CButton m_ok, m_cancel;
    std::map<std::string, int> m_selected;
};

} // namespace mapupdate
