// The grid's find dialog: the search text and whether to keep to the focus
// cell's column. On OK the caller searches the grid (FindNextCell) from its
// focus cell with what the dialog gives back.
#pragma once

#include "widgetry/GridSearch.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace widgetry {

class CFindDlg : public CDialog {
    DECLARE_DYNAMIC(CFindDlg)
public:
    // `search` presets the dialog (the last search of the grid).
    CFindDlg(CWnd* parent, const GridSearch& search);
    BOOL OnInitDialog() override;
    void OnOK() override; // an empty text keeps the dialog open
    const GridSearch& Search() const { return m_search; }

protected:
    void BuildLayout() override;

private:
    GridSearch m_search;
    CStatic m_label;
    CEdit m_text;
    CButton m_columnOnly, m_ok, m_cancel;
    DECLARE_MESSAGE_MAP()
};

} // namespace widgetry
