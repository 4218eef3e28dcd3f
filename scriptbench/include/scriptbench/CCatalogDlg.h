// The procedure catalog pane of the studio frame: one tree of the library's
// catalogs (the folders of every anchor, merged by name) with their
// procedures and procedure groups. From it the engineer opens procedures and
// creates, renames and deletes catalogs and procedures.
#pragma once

#include "mfc/CDialog.h"

#include "taskcore/QVPESLocation.h"
#include "taskcore/QVPESName.h"

#include <string>
#include <unordered_map>
#include <vector>

class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

namespace scriptbench {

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
        kCmdProcedureProperty = 34495,
        kCmdDeleteProcedure = 34496,
        kCmdRenameProcedure = 34497,
        kCmdNewProcedureGroup = 34499,
        kCmdEditScript = 34500,
        kCmdDefineNotes = 34501,
        kCmdSaveAs = 34502,
        kCmdRefresh = 264,
    };

    CCatalogDlg() : CDialog(kIdd) {}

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
    // Selects the item of a procedure, loading its catalog path first.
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

    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* FindCatalogItem(const QVPESCatalogName& name) const;
    const QVPESLocation* LocationOf(QTreeWidgetItem* item) const;

protected:
    void BuildLayout() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void Fill();
    QTreeWidgetItem* InsertCatalog(QTreeWidgetItem* parent, const QVPESCatalogName& name);
    // Reloads the procedures of a catalog item (its catalog children stay).
    void LoadProcedures(QTreeWidgetItem* item);
    void RemoveItem(QTreeWidgetItem* item);
    void Forget(QTreeWidgetItem* item);
    bool IsCatalog(QTreeWidgetItem* item) const { return m_catalogs.count(item) != 0; }
    QTreeWidgetItem* SelectedCatalogItem() const;
    std::vector<std::string> SiblingTexts(QTreeWidgetItem* item) const;
    void OpenItem(QTreeWidgetItem* item);
    void StartRename(QTreeWidgetItem* item);
    void OnLabelEdited(QTreeWidgetItem* item);
    void RebuildCatalog(QTreeWidgetItem* item, const QVPESCatalogName& name);
    void OnContextMenu(const QPoint& pos);
    void DeleteCatalog(QTreeWidgetItem* item);
    void DeleteProcedure(QTreeWidgetItem* item);
    void EditProperties(QTreeWidgetItem* item);
    void SaveProcedureAs(QTreeWidgetItem* item);
    void ShowNote(QTreeWidgetItem* item);
    // The note pop-up follows the selection: a procedure with a note shows it.
    void OnSelectionChanged(QTreeWidgetItem* item);

    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    std::unordered_map<QTreeWidgetItem*, QVPESCatalogName> m_catalogs;
    std::unordered_map<QTreeWidgetItem*, QVPESLocation> m_procedures;
    // The label an item had when its edit began.
    std::unordered_map<QTreeWidgetItem*, std::string> m_editing;

    DECLARE_MESSAGE_MAP()
};

// Opens a procedure's note in the studio's note editor and shows it; false
// when there is no editor or the note cannot be read.
bool OpenProcedureNote(const QVPESLocation& location);

} // namespace scriptbench
