// The toolkit's report control: columns, records of text items, and the rows
// Populate builds from them. With grouping columns the records are shown
// under group rows, one per value of the first grouping column in ascending
// order; the parent is asked for each group row's caption
// (XTP_NM_REPORT_GETGROUPROWCAPTION) before it is shown. Items may carry a
// check box, which the user ticks in the cell; a sort column orders the
// records (and the groups) by the items' Compare. Record rows may be
// selected, by the user or by SetSelected; Populate clears the selection.
#pragma once

#include "mfc/CString.h"
#include "mfc/CWnd.h"

#include <memory>
#include <vector>

class CXTPReportControl;
class QTreeWidgetItem;
class CImageList;

constexpr int XTP_REPORT_NOICON = -1;

enum XTPReportGridStyle {
    xtpReportGridNoLines,
    xtpReportGridSmallDots,
    xtpReportGridLargeDots,
    xtpReportGridDashes,
    xtpReportGridSolid,
};

class CXTPReportColumn {
public:
    CXTPReportColumn(int nItemIndex, LPCTSTR strName, int nWidth, BOOL bAutoSize = TRUE,
                     int nIconID = XTP_REPORT_NOICON, BOOL bSortable = TRUE, BOOL bVisible = TRUE);
    // The index of the record item this column shows.
    int GetItemIndex() const { return m_nItemIndex; }
    CString GetCaption() const { return m_strName; }
    int GetWidth() const { return m_nWidth; }
    BOOL IsAutoSize() const { return m_bAutoSize; }
    int GetIconID() const { return m_nIconID; }
    BOOL IsSortable() const { return m_bSortable; }
    BOOL IsVisible() const { return m_bVisible; }

private:
    int m_nItemIndex;
    CString m_strName;
    int m_nWidth;
    BOOL m_bAutoSize;
    int m_nIconID;
    BOOL m_bSortable;
    BOOL m_bVisible;
};

// The columns the rows are grouped by, outermost first (not owned).
class CXTPReportColumnOrder {
public:
    void Add(CXTPReportColumn* pColumn);
    void Clear() { m_columns.clear(); }
    int GetCount() const { return static_cast<int>(m_columns.size()); }
    CXTPReportColumn* GetAt(int nIndex) const;

private:
    std::vector<CXTPReportColumn*> m_columns;
};

class CXTPReportColumns {
public:
    int GetCount() const { return static_cast<int>(m_columns.size()); }
    CXTPReportColumn* GetAt(int nIndex) const;
    CXTPReportColumnOrder* GetGroupsOrder() { return &m_groups; }
    // The column the records are sorted by (null: the order they were added).
    void SetSortColumn(CXTPReportColumn* pColumn, BOOL bIncreasing);
    CXTPReportColumn* GetSortColumn() const { return m_pSort; }
    BOOL IsSortIncreasing() const { return m_bIncreasing; }

private:
    friend class CXTPReportControl;
    std::vector<std::unique_ptr<CXTPReportColumn>> m_columns;
    CXTPReportColumnOrder m_groups;
    CXTPReportColumn* m_pSort = nullptr;
    BOOL m_bIncreasing = TRUE;
};

class CXTPReportRecordItem {
public:
    virtual ~CXTPReportRecordItem() = default;
    virtual CString GetCaption(CXTPReportColumn* pColumn) const = 0;
    // A string resource id that captions the item's group when it is
    // grouped by pColumn; 0: the group is captioned by the item's caption.
    virtual int GetGroupCaptionID(CXTPReportColumn* pColumn) const;
    // Below zero when this item sorts before pItem, zero when they are equal;
    // by default the captions compared.
    virtual int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem);

    // A check box in the item's cell, which the user may tick.
    void HasCheckbox(BOOL bHasCheckbox) { m_bHasCheckbox = bHasCheckbox; }
    BOOL GetHasCheckbox() const { return m_bHasCheckbox; }
    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
    DWORD_PTR GetItemData() const { return m_dwData; }
    void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }

private:
    BOOL m_bHasCheckbox = FALSE;
    BOOL m_bChecked = FALSE;
    DWORD_PTR m_dwData = 0;
};

class CXTPReportRecordItemText : public CXTPReportRecordItem {
public:
    explicit CXTPReportRecordItemText(LPCTSTR szText = "") : m_strText(szText ? szText : "") {}
    CString GetValue() const { return m_strText; }
    void SetValue(LPCTSTR szText) { m_strText = szText ? szText : ""; }
    CString GetCaption(CXTPReportColumn*) const override { return m_strText; }

private:
    CString m_strText;
};

// One record: its items, one per column's item index. Owns the items.
class CXTPReportRecord {
public:
    virtual ~CXTPReportRecord() = default;
    CXTPReportRecordItem* AddItem(CXTPReportRecordItem* pItem);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPReportRecordItem* GetItem(int nIndex) const;

private:
    std::vector<std::unique_ptr<CXTPReportRecordItem>> m_items;
};

class CXTPReportRecords {
public:
    int GetCount() const { return static_cast<int>(m_records.size()); }
    CXTPReportRecord* GetAt(int nIndex) const;
    CXTPReportRecord* Add(CXTPReportRecord* pRecord);
    // Deletes the record; false when it is not one of these.
    BOOL RemoveRecord(CXTPReportRecord* pRecord);
    // The position of the record, or -1.
    int IndexOf(const CXTPReportRecord* pRecord) const;
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<CXTPReportRecord>> m_records;
};

class CXTPReportRow {
public:
    virtual ~CXTPReportRow() = default;
    virtual BOOL IsGroupRow() const { return FALSE; }
    // The record a record row shows; null for a group row.
    CXTPReportRecord* GetRecord() const { return m_pRecord; }
    // The group row a record row is shown under, or null.
    CXTPReportRow* GetParentRow() const { return m_pParent; }
    BOOL IsSelected() const { return m_bSelected; }
    // Selects a record row (a group row stays unselected) and shows it.
    void SetSelected(BOOL bSelected);

protected:
    friend class CXTPReportControl;
    CXTPReportRecord* m_pRecord = nullptr;
    CXTPReportRow* m_pParent = nullptr;
    CXTPReportControl* m_pControl = nullptr;
    BOOL m_bSelected = FALSE;
};

class CXTPReportGroupRow : public CXTPReportRow {
public:
    BOOL IsGroupRow() const override { return TRUE; }
    CString GetCaption() const { return m_strCaption; }
    // The value of the grouping column the group's records share.
    CString GetGroupValue() const { return m_strValue; }
    // The picture of the control's image list the row shows, or XTP_REPORT_NOICON.
    int GetIconIndex() const { return m_nIcon; }

private:
    friend class CXTPReportControl;
    CString m_strCaption;
    CString m_strValue;
    int m_nIcon = XTP_REPORT_NOICON;
};

// The rows in display order: each group row followed by its records.
class CXTPReportRows {
public:
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    CXTPReportRow* GetAt(int nIndex) const;

private:
    friend class CXTPReportControl;
    std::vector<std::unique_ptr<CXTPReportRow>> m_rows;
};

// The selected rows in display order, as they stood when asked for.
class CXTPReportSelectedRows {
public:
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    CXTPReportRow* GetAt(int nIndex) const;

private:
    friend class CXTPReportControl;
    std::vector<CXTPReportRow*> m_rows;
};

class CXTPReportHeader {
public:
    // Whether the user may drag a column off the header to remove it.
    void AllowColumnRemove(BOOL bAllow) { m_bAllowColumnRemove = bAllow; }
    BOOL IsAllowColumnRemove() const { return m_bAllowColumnRemove; }

private:
    BOOL m_bAllowColumnRemove = TRUE;
};

// Sent to the parent for each group row Populate makes: the handler may
// change strCaption, which the row then shows.
struct XTP_NM_REPORTGROUPROWCAPTION {
    NMHDR hdr;
    CXTPReportGroupRow* pRow = nullptr;
    CString strCaption;
    // The handler may give the row a picture of the control's image list.
    int nIcon = XTP_REPORT_NOICON;
};
constexpr UINT XTP_NM_REPORT_GETGROUPROWCAPTION = static_cast<UINT>(-61);

// Sent to the parent when the user right-clicks a column header: the column
// and the point in screen coordinates.
struct XTP_NM_REPORTRECORDITEM {
    NMHDR hdr;
    CXTPReportColumn* pColumn = nullptr;
    POINT pt{};
};
constexpr UINT XTP_NM_REPORT_HEADER_RCLICK = static_cast<UINT>(-62);

class CXTPReportControl : public CWnd {
    DECLARE_DYNAMIC(CXTPReportControl)
public:
    CXTPReportControl();
    ~CXTPReportControl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Takes the column; it is shown once the control exists.
    CXTPReportColumn* AddColumn(CXTPReportColumn* pColumn);
    CXTPReportColumns* GetColumns() { return &m_columns; }
    // Takes the record; shown after the next Populate.
    CXTPReportRecord* AddRecord(CXTPReportRecord* pRecord);
    CXTPReportRecords* GetRecords() { return &m_records; }
    // Removes every record and row.
    void ResetContent(BOOL bUpdateControl = TRUE);
    // Builds the rows from the records and shows them.
    void Populate();
    CXTPReportRows* GetRows() { return &m_rows; }
    // Removes the record and its rows and deletes it; false when it is not one of this control's.
    BOOL RemoveRecordEx(CXTPReportRecord* pRecord, BOOL bAdjustLayout = TRUE);
    CXTPReportSelectedRows* GetSelectedRows();
    // Whether the user may select several rows (default: one).
    void SetMultipleSelection(BOOL bMultiple);
    BOOL IsMultipleSelection() const { return m_bMultiple; }
    // The text a row shows in a column: a group row its caption in every
    // column, a record row its item's caption.
    CString GetRowText(const CXTPReportRow* pRow, int nColumn) const;
    // The header of column nColumn clicked: sorts by it (again: the other way).
    void SortByColumn(int nColumn);
    // The header of column nColumn right-clicked at a screen point: tells the parent.
    void OnHeaderRightClick(int nColumn, POINT ptScreen);

    void SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle);
    XTPReportGridStyle GetGridStyle(BOOL bVertical) const { return bVertical ? m_vertical : m_horizontal; }
    CXTPReportHeader* GetReportHeader() { return &m_header; }
    void ShadeGroupHeadings(BOOL bEnable);
    // The pictures group rows may show (not owned).
    void SetImageList(CImageList* pImageList) { m_pImageList = pImageList; }
    BOOL IsShadeGroupHeadings() const { return m_bShadeGroups; }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    void ShowColumns();
    void ShowRows();
    void ApplyGridStyle();
    CString AskGroupCaption(CXTPReportGroupRow& row, const CString& caption);
    void SortRecords(std::vector<CXTPReportRecord*>& records);
    // A ticked check box in the widget: the record item follows it.
    void OnItemChecked(QTreeWidgetItem* pItem, int nColumn);
    // The user's selection in the widget: the rows follow it.
    void OnWidgetSelection();
    // The rows' selection shown in the widget.
    void ShowSelection();
    friend class CXTPReportRow;

    CXTPReportColumns m_columns;
    CXTPReportRecords m_records;
    CXTPReportRows m_rows;
    CXTPReportHeader m_header;
    XTPReportGridStyle m_vertical = xtpReportGridNoLines;
    XTPReportGridStyle m_horizontal = xtpReportGridSolid;
    BOOL m_bShadeGroups = FALSE;
    CImageList* m_pImageList = nullptr;
    CXTPReportSelectedRows m_selected;
    BOOL m_bMultiple = FALSE;
};
