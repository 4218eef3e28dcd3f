// The modeless "Find" box of the procedure selection dialogs: it searches the
// tree of the dialog that opened it for the next procedure whose name holds
// the text, from the selected item on.
#pragma once

#include "scriptbench/CCatTreeCtrl.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

namespace scriptbench {

class CDlgFindProcedure : public CDialog {
public:
    static constexpr UINT kIdd = 4191;
    enum : UINT { IDC_FIND_WHAT = 1055, IDC_MATCH_CASE = 1070 };

    // tree: the owner's tree; self: the owner's pointer to this box, cleared
    // when the box goes.
    CDlgFindProcedure(CCatTreeCtrl* tree, CDlgFindProcedure** self);
    ~CDlgFindProcedure() override;

    // Makes the box on the owner's first "Find" and shows it on every one.
    static void Show(CDlgFindProcedure*& find, CCatTreeCtrl& tree, CWnd* owner);

    // Find Next: the match is expanded to, selected and checked.
    void OnOK() override;
    // Cancel only hides the box.
    void OnCancel() override { ShowWindow(SW_HIDE); }
    CString GetDialogClassName() const override { return "CDlgFindProcedure"; }

protected:
    void BuildLayout() override;

private:
    CCatTreeCtrl* m_tree;
    CDlgFindProcedure** m_self;
    CStatic m_label;
    CEdit m_what;
    CButton m_matchCase, m_findNext, m_cancel;
};

} // namespace scriptbench
