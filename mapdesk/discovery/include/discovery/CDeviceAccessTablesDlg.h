// The device access tables dialog: the six access tables of the workspace
// settings database, one per tab, in one editable grid. Edits are kept until
// Save (or Enter) writes every edited table together; closing with unsaved
// edits asks first. Passwords and communities are masked unless revealed.
#pragma once

#include "discovery/SettingsDbTable.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <QPointer>

#include <map>
#include <memory>

class QTabBar;
class QTableWidget;

namespace discovery {

class CRtGridDlg : public CDialog {
public:
    explicit CRtGridDlg(CWnd* parent);
    ~CRtGridDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;     // Save: writes every edited table
    void OnCancel() override; // asks first when there are unsaved edits

    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnSaveCsv();
    afx_msg void OnSaveTable(); // the shown table alone
    afx_msg void OnReveal();
    afx_msg void OnRefresh();
    afx_msg void OnSortUp();
    afx_msg void OnSortDown();

    // Shows the table of an id (its tab selected).
    void SelectTable(int tableId);
    int CurrentTableId() const { return m_tableId; }
    SettingsDbTable* Table(int tableId);
    QTableWidget* Grid() const;
    // An edit of the current table's cell as the grid's editor commits it:
    // false (and the message shown) when the value is refused.
    bool CommitEdit(int row, int field, const std::string& text);
    bool IsModified() const;

protected:
    void BuildLayout() override;

private:
    void OnTabChanged(int tab);
    void Fill();
    void FillRow(int row);
    void ShowContextMenu(int row, int column);
    void Sort(bool ascending);
    int FocusRow() const;
    int FocusField() const;
    bool Save(const std::vector<SettingsDbTable*>& tables);
    bool Save();

    int m_tableId = 0;
    std::map<int, std::unique_ptr<SettingsDbTable>> m_tables; // loaded on first show
    QPointer<QTabBar> m_tabs;
    QPointer<QTableWidget> m_grid;
    CStatic m_notice;
    CButton m_btnAdd, m_btnDelete, m_btnSave;
    DECLARE_MESSAGE_MAP()
};

} // namespace discovery
