// The grid's replace dialog: finds the text from the grid's focus cell on,
// replaces it in the focus cell (Replace) or in every cell that may be
// written (Replace All), through the grid's own edit path so that the grid
// checks every new value. Closing ends it; what was replaced stays.
#pragma once

#include "widgetry/GridSearch.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace widgetry {

class CReplaceDlg : public CDialog {
    DECLARE_DYNAMIC(CReplaceDlg)
public:
    // `search` presets the search text (the focus cell's text) and the column.
    CReplaceDlg(CWnd* parent, IGridCells& grid, const GridSearch& search);
    BOOL OnInitDialog() override;
    void OnOK() override { OnFindNext(); }
    afx_msg void OnFindNext();
    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();
    int Replaced() const { return m_replaced; }

protected:
    void BuildLayout() override;

private:
    void ReadControls();
    IGridCells& m_grid;
    GridSearch m_search;
    std::string m_with;
    int m_replaced = 0;
    CStatic m_findLabel, m_withLabel;
    CEdit m_text, m_withText;
    CButton m_columnOnly, m_findNext, m_replace, m_replaceAll, m_close;
    DECLARE_MESSAGE_MAP()
};

} // namespace widgetry
