// Finding a text in the rows of a report list: the find object walks the
// list from the row after its current one, wraps round once, and selects
// the first row with a cell that holds the text (case ignored). The general
// find dialog hands each "Find Next" to such an object.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace devicedata {

class IListCtrlFind {
public:
    static constexpr const char* kNotFound = "Search String not found!";

    IListCtrlFind() = default;
    IListCtrlFind(CListCtrl* list, int currentRow) : m_pList(list), m_nCurrent(currentRow) {}
    virtual ~IListCtrlFind() = default;

    // The row of the next hit (selected, focused and scrolled into view), or
    // -1 when there is no list or no row holds the text (then the engineer
    // is told and the current row stays).
    virtual int FindNext(const std::string& text);
    virtual std::string GetFindTitle() const = 0;
    int CurrentRow() const { return m_nCurrent; }

protected:
    CListCtrl* m_pList = nullptr;
    int m_nCurrent = -1;

private:
    bool RowHolds(int row, int columns, const std::string& text) const;
};

class CGeneralFindDlg : public CDialog {
    DECLARE_DYNAMIC(CGeneralFindDlg)
public:
    enum { IDD = 4333 };
    static constexpr UINT kTextId = 6957;

    CGeneralFindDlg(IListCtrlFind* find, CWnd* parent);
    ~CGeneralFindDlg() override { m_pFind = nullptr; }
    BOOL OnInitDialog() override;
    // Searches for the edit's text; the dialog stays open.
    void OnFindNext();
    void OnOK() override { OnFindNext(); }

protected:
    void BuildLayout() override;

private:
    IListCtrlFind* m_pFind;
    CStatic m_label;
    CEdit m_text;
    CButton m_findNext;
    DECLARE_MESSAGE_MAP()
};

} // namespace devicedata
