// The settings-database grid: one table of the workspace settings database in
// an editable grid window (control id 160). Row 0 is the header row; with the
// number column on, column 0 is "No." and field k stands in column k + 1
// (the offset is 1), otherwise field k stands in column k. Per-table column
// settings come from the installation's "fix_Rtdb.ini" under the user's
// "Rtdb.ini" (RtdbScheme); coded values are shown as texts while translation
// is on. Edits go into the in-memory table of the
// settings database (RtdbManager) and reach the workspace store when the
// host saves. The commands and the context menu live in CRtdbGridCommands.cpp.
#pragma once

#include "discovery/RtdbFieldValues.h"
#include "discovery/RtdbManager.h"
#include "discovery/RtdbScheme.h"
#include "discovery/SettingsDbTable.h"

#include "mfc/CWnd.h"

#include <QPointer>
#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

namespace discovery {

class RtdbGridWidget;

// A rectangle of grid cells (grid rows: row 0 is the header row).
struct RtdbCellRange {
    int top = -1, left = -1, bottom = -1, right = -1;
    bool IsValid() const { return top >= 0 && left >= 0 && bottom >= top && right >= left; }
};

// The notification record of control 160 (WM_NOTIFY): the cell it concerns.
struct NM_RTGRIDVIEW {
    NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

// What a column is edited and shown with (the column kind of the scheme).
struct RtdbColumnEdit {
    int kind = 0;                  // 0 plain, 1 check box, 2 drop-down, 3/4/5 text editors, 6 reference
    std::string data;              // the kind's text (a joined list for "E" and "H")
    std::vector<std::string> list; // value, text, value, text, ... for kinds "A" and "E"
};

class CRtdbGrid : public CWnd {
    DECLARE_DYNCREATE(CRtdbGrid)
public:
    // With no manager the grid keeps its own over the workspace settings
    // store (KOMPlus::Instance); it then holds every table's unsaved edits
    // for as long as the grid lives.
    explicit CRtdbGrid(RtdbManager* manager = nullptr);
    ~CRtdbGrid() override;

    // Child window, visible, border, tab stop; the host forwards control 160's
    // notifications to OnCellNotify.
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Fills the grid from a table. With keep false it first stores the id
    // and filter value and sets the owner's caption; with keep true it reloads
    // the stored table.
    void LoadTable(int tableId, int filterValue, bool keep);
    // Reloads keeping selection, scroll positions and sorting (command 3014).
    afx_msg void OnRefresh();

    // Notifications of control 160: begin (-105) and end (-106) of an edit,
    // right click (-5), reference pick (101). True when handled.
    bool OnCellNotify(UINT controlId, NMHDR* notify);
    void BeginCellEdit(int row, int col);
    // Converts and stores the cell's new text; a rejected text is replaced by
    // the text before the edit. True when the edit was written.
    bool EndCellEdit(int row, int col);
    // Commits an open editor (and so ends the edit under way).
    void EndEditing();

    // Applies the scheme's column kinds (after a load; when translation is
    // switched on).
    void ApplyColumnKinds();
    // Shows new rows top..bottom translated for every column from firstColumn on.
    void TranslateNewRows(int top, int bottom, int firstColumn);

    // The model.
    RtdbManager& Manager() { return *m_manager; }
    SettingsDbTable& Table(); // the loaded table (a load must have found it)
    SettingsDbTable* TablePtr() { return m_table; }
    int TableId() const { return m_tableId; }
    int FilterValue() const { return m_filterValue; }
    int FilterField() const { return m_filterField; } // field index, -1 without a filter
    RtdbScheme& Scheme() { return m_scheme; }
    CConf& Settings() { return m_scheme.Conf(); }
    const std::string& TableKey() const { return m_tableKey; }
    int Offset() const { return m_numberColumn; } // the number-column flag, 0 or 1
    bool IdHere() const { return m_idHere != 0; }
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool on);
    bool IsTranslating() const { return m_translate; }
    void SetTranslating(bool on) { m_translate = on; }

    // The grid's cells (grid rows: row 0 is the header row).
    QTableWidget* Widget() const;
    int GetRowCount() const; // the header row included
    int GetColumnCount() const;
    void SetRowCount(int rows);       // the header row included
    void SetColumnCount(int columns); // clears the column settings
    int GetFixedColumnCount() const { return m_fixedColumns; }
    void SetFixedColumnCount(int count);
    std::string GetItemText(int row, int col) const;
    void SetItemText(int row, int col, const std::string& text);
    int GetColumnValueType(int col) const; // 0 text, 1 integer, 2 real, 3 check box
    void SetColumnValueType(int col, int type);
    const RtdbColumnEdit& GetColumnEditInfo(int col) const;
    // The stored value behind a shown text (the column's list maps it back).
    std::string GetValueString(int col, const std::string& text) const;
    void EnableColumnEdit(int col, bool on);
    bool IsColumnEditable(int col) const;
    void SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    // The focus cell, -1 when none.
    int FocusRow() const;
    int FocusColumn() const;
    void SetFocusCell(int row, int col);
    RtdbCellRange GetSelectedRange() const;
    void SetSelectedRange(const RtdbCellRange& range);
    bool IsSelRow(int row) const; // the row is selected as a whole
    void EnsureVisible(int row, int col);
    // The record id in a row's record-id column (0 when it holds no number).
    int RecordIdOfRow(int row) const;
    // The table row of a grid row (-1 when the row's record is not there).
    int TableRowOfGridRow(int row) const;
    // Writes a table row's texts (and the row number) into a grid row.
    void FillRow(int gridRow, int tableRow);
    // Sorting by a column (ascending or not); the grid keeps the last two
    // sorts and repeats them on refresh.
    void SortColumn(int col, bool ascending);
    void PreSort(int col);
    // 1 header texts, 2 cell texts, 3 both; hidden columns stay hidden.
    void AutoSizeColumns(int style);
    void Redraw();
    int ScrollPos(bool vertical) const;
    void SetScrollPos(bool vertical, int pos);
    // What a table row's field shows before translation (secrets masked).
    std::string RawCellText(int tableRow, int field) const;
    // Whether a column's cells take edits now (editable grid, not fixed, not
    // the record id, not protected).
    bool IsCellEditable(int col) const;

    // The cell text of a field value (the cell-text formats).
    static void FormatFieldValue(const void* value, int type, std::string& text) {
        discovery::FormatFieldValue(value, type, text);
    }

    // Shows or masks the focus cell's secret (command 3021, ID_RT_REVEAL; the
    // context menu offers kRtShowPassword / kRtHidePassword where CanReveal).
    afx_msg void OnRevealSecret();
    bool CanReveal(int row, int col) const;
    bool IsRevealed(int row, int col) const;

    // Commands and the context menu (CRtdbGridCommands.cpp)
    void ShowContextMenu(int row, int col);
    void PickReference(int row, int col);
    void AddRecords(int count);
    void RemoveRecords();
    afx_msg void OnToggleNumberColumn();  // 3001
    afx_msg void OnColumnVisibility();    // 3002
    afx_msg void OnColumnProtection();    // 3003
    afx_msg void OnSortUp();              // 3004
    afx_msg void OnSortDown();            // 3005
    afx_msg void OnPreSort();             // 3006
    afx_msg void OnNoPreSort();           // 3007
    afx_msg void OnSetFixedColumn();      // 3008
    afx_msg void OnNoFixedColumn();       // 3009
    afx_msg void OnAddRecord();           // 3010
    afx_msg void OnRemoveRecord();        // 3011
    afx_msg void OnCopyFocusRow();        // 3012
    afx_msg void OnFillIncrementally();   // 3013
    afx_msg void OnSaveAsCsv();           // 3015
    afx_msg void OnToggleTranslation();   // 3016
    afx_msg void OnFind();                // 3017
    afx_msg void OnReplace();             // 3018
    afx_msg void OnTelnetNetworkServer(); // 3019
    afx_msg void OnTelnetJumpbox();       // 3020
    afx_msg void OnSaveTable();           // 57603
    DECLARE_MESSAGE_MAP()
    // The last search of Find (3017), offered again the next time.
    std::string m_findText;
    bool m_findColumnOnly = false;
    // End of the commands block

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    friend class RtdbGridWidget;
    void ApplyKind(int col, const std::string& kind);
    void TranslateCells(int col, int top, int bottom, const std::vector<std::string>& list);
    void ShowReferences(int col, int top, int bottom, const std::string& reference);
    void ApplyFieldVisible();
    void ApplyFieldEditable();
    void RejectEdit(int row, int col);
    void OnWidgetCellChanged(int row, int col);
    QTableWidgetItem* NewItem(int col) const;
    Qt::ItemFlags FlagsOf(int col) const;
    void RefreshFlags();

    std::unique_ptr<RtdbManager> m_ownManager;
    RtdbManager* m_manager = nullptr;
    SettingsDbTable* m_table = nullptr;
    int m_tableId = 0;
    int m_filterValue = 0;
    RtdbScheme m_scheme;
    bool m_editable = false;
    bool m_translate = true;
    std::string m_filterFieldName;
    int m_filterField = -1;
    std::string m_tableKey;
    std::string m_textBeforeEdit;
    int m_idHere = 0;
    int m_numberColumn = 1;
    int m_fixedColumns = 1;
    std::vector<int> m_valueTypes;
    std::vector<RtdbColumnEdit> m_columnEdits;
    std::vector<bool> m_columnEditable;
    std::vector<bool> m_pinned; // widths the visibility setting gave
    struct SortPass {
        int col = -1;
        bool ascending = true;
    };
    SortPass m_sorts[2];
    bool m_filling = false;
    QPointer<QTableWidget> m_grid; // an RtdbGridWidget
};

} // namespace discovery
