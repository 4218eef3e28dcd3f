// The procedure catalog pane of the studio frame: one tree of the library's
// catalogs (the pane's own catalog document) with their procedures and
// procedure groups, loaded as catalogs open. From it the engineer creates,
// renames and deletes catalogs and procedures, opens them, edits their
// properties, copies them and reads their notes.
#pragma once

#include "scriptbench/CCatTreeCtrl.h"

#include "mfc/CDialog.h"

#include "taskcore/QVPESCatalog.h"
#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESName.h"

#include <memory>
#include <string>
#include <vector>

class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class QVGuid2;

namespace scriptbench {

struct CatalogNode;
class CatalogDoc;

class CCatalogDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4172;
    enum : UINT { IDC_TREE = 1025 };
    // The pane's commands (the program's ids).
    enum : UINT {
        kCmdNewCatalog = 34482,
        kCmdNewProcedure = 34483,
        kCmdRenameCatalog = 34484,
        kCmdDeleteCatalog = 34485,
        kCmdCatalogProperty = 34491,
        kCmdProcedureProperty = 34495,
        kCmdDeleteProcedure = 34496,
        kCmdRenameProcedure = 34497,
        kCmdNewProcedureGroup = 34499,
        kCmdEditScript = 34500,
        kCmdDefineNotes = 34501,
        kCmdSaveAs = 34502,
        kCmdRefresh = 264,
    };

    CCatalogDlg();
    ~CCatalogDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    CString GetDialogClassName() const override { return "CCatalogDlg"; }

    void NewCatalog();
    void NewProcedure();
    void NewProcedureGroup();
    // The layered name of the selected catalog (or of a selected procedure's
    // catalog); empty for none and for the root.
    std::string GetSelectedCatalogName() const;
    // After a procedure was made: reloads the procedures along its catalog
    // path and selects its item.
    bool LocateProcedure(const QVPESCatalog& catalog, const QVPESLocation& location);
    bool LocateProcedure(const QVPESLocation& location);
    // Runs a pane command on the selected item, as its menu does.
    void RunCommand(UINT command);
    struct MenuItem {
        UINT id = 0; // 0: a separator
        std::string text;
        bool enabled = true;
    };
    // The menu an item offers.
    std::vector<MenuItem> MenuFor(QTreeWidgetItem* item) const;

    QTreeWidget* Tree() const;
    CCatTreeCtrl& TreeCtrl() { return m_tree; }
    CatalogDoc* Document() const { return m_doc.get(); }
    QTreeWidgetItem* FindCatalogItem(const QVPESCatalogName& name) const;
    const QVPESLocation* LocationOf(QTreeWidgetItem* item) const;

protected:
    void BuildLayout() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnItemExpanding(NMHDR* hdr, LRESULT* result);
    afx_msg void OnDblClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnClick(NMHDR* hdr, LRESULT* result);
    afx_msg void OnSelChanged(NMHDR* hdr, LRESULT* result);

private:
    void Fill();
    QVGuid2 SelectedCatalogId() const;
    HTREEITEM SelectedCatalogItem() const;
    std::vector<std::string> SiblingTexts(HTREEITEM item) const;
    void OpenItem(HTREEITEM item);
    void StartRename(HTREEITEM item);
    void OnLabelEdited(QTreeWidgetItem* item);
    void EndCatalogEdit(HTREEITEM item, const std::string& old, const std::string& typed);
    void EndProcedureEdit(HTREEITEM item, const std::string& old, const std::string& typed);
    void OnContextMenuAt(const QPoint& viewportPos);
    void ShowMenuAt(HTREEITEM item, const CPoint& screen);
    void DeleteCatalog(HTREEITEM item);
    void DeleteProcedure(HTREEITEM item);
    void EditProperties(HTREEITEM item);
    void EditGroupProperties(HTREEITEM item);
    void SaveProcedureAs(HTREEITEM item);
    void ShowNote(HTREEITEM item);
    // The note pop-up follows the selection: a procedure with a note shows it.
    void OnSelectionChanged(HTREEITEM item);
    void HideNotePopup();

    // The tree's items point into the document: the tree goes first.
    std::unique_ptr<CatalogDoc> m_doc;
    CCatTreeCtrl m_tree;
    // The item whose label is being edited and its label before the edit.
    HTREEITEM m_editing = nullptr;
    std::string m_editingOld;
    // Counts label clicks; a later click, double click or selection change
    // cancels the edit a click would start.
    int m_clickToken = 0;

    DECLARE_MESSAGE_MAP()
};

// Opens a procedure's note in the studio's note editor and shows it; false
// when there is no editor or the note cannot be read.
bool OpenProcedureNote(const QVPESLocation& location);

} // namespace scriptbench
