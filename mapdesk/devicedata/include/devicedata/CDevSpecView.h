// The device spec table's window: an empty document, an MDI
// child frame that keeps the title the GUI centre gave it, and the view
// with the list of the workspace's device specs and its Add,
// Modify and Delete buttons. Every change goes to the workspace settings at
// once; the view keeps a copy of the records for display, row i showing
// record i.
#pragma once

#include "dataport/KOMPlus.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <string>
#include <vector>

namespace devicedata {

class CDevSpecDoc : public CDocument {
    DECLARE_DYNCREATE(CDevSpecDoc)
};

class CDevSpecFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDevSpecFrame)
public:
    // The title the GUI centre gave the window stays.
    void OnUpdateFrameTitle(BOOL) override {}
};

// The list hands a right click to its view's context menu.
class CDevSpecList : public CListCtrl {
protected:
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CDevSpecView : public CView {
    DECLARE_DYNCREATE(CDevSpecView)
public:
    void OnInitialUpdate() override;

    void InitList();
    void LoadSpecs();
    void FillList();
    // Writes the record into that row; row -1 appends a new numbered row.
    void ShowSpec(const SDeviceSpec& spec, int row);

    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnDelete();
    void OnListContextMenu(CPoint point);
    void ImportSpecs();
    void ExportSpecs();

    CListCtrl& List() { return m_list; }
    const std::vector<SDeviceSpec>& Specs() const { return m_specs; }
    CButton& AddButton() { return m_add; }
    CButton& ModifyButton() { return m_modify; }
    CButton& DeleteButton() { return m_delete; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Says why a change is refused (no right, offline); false then.
    bool MayChange();
    void Reload();
    int Message(const std::string& text, const char* title, UINT flags);

    CDevSpecList m_list;
    CButton m_add, m_modify, m_delete;
    std::vector<SDeviceSpec> m_specs;
    int m_rowCounter = 0;
};

} // namespace devicedata
