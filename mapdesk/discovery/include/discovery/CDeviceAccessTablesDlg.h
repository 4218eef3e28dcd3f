// The device access tables dialog: the six access tables of the workspace
// settings database, one per tab, in one settings-database grid. The grid
// keeps the edits of every table until OK (or Save) writes them all in one
// go; closing with unsaved edits asks first.
#pragma once

#include "discovery/CRtdbGrid.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <memory>

namespace discovery {

class RtTabControl;

class CRtGridDlg : public CDialog {
public:
    explicit CRtGridDlg(CWnd* parent);
    ~CRtGridDlg() override;

    void OnOK() override;     // writes every edited table, then the workspace settings
    void OnCancel() override; // asks first when there are unsaved edits
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Commands a host sends reach the grid first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnSize(UINT type, int cx, int cy);

    // Shows the table of an id (its tab selected).
    void SelectTable(int tableId);
    int CurrentTableId() const;
    SettingsDbTable* Table(int tableId);
    CRtdbGrid* RtdbGrid() const { return m_grid.get(); }
    QTableWidget* Grid() const;
    bool IsModified() const;

protected:
    void BuildLayout() override;

private:
    void OnTabChanged();
    void ShowAvailability();
    bool Save();

    std::unique_ptr<RtTabControl> m_tabs;
    std::unique_ptr<CRtdbGrid> m_grid;
    CStatic m_notice;
    CButton m_btnAdd, m_btnDelete, m_btnSave;
    DECLARE_MESSAGE_MAP()
};

} // namespace discovery
