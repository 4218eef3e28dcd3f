// The Find/Replace dialog: the fields go to the owner's action on each button.
#include "scriptbench/CDlgReplace.h"

namespace scriptbench {

// Collects the find text, the replacement and the match-case choice and hands them to the object
// behind m_action, which carries out the search or replacement. The three button handlers first
// call UpdateData(TRUE), which runs DoDataExchange to copy the controls into the members, and then
// pass those members on. With no action set, nothing more happens.
BEGIN_MESSAGE_MAP(CDlgReplace, CDialog)
ON_BN_CLICKED(CDlgReplace::kIdReplace, &CDlgReplace::OnReplace)
ON_BN_CLICKED(CDlgReplace::kIdReplaceAll, &CDlgReplace::OnReplaceAll)
END_MESSAGE_MAP()

void CDlgReplace::BuildLayout() {
    SetWindowText("Replace");
    SetDialogSize(420, 150);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_findLabel.Create("Find What:", child, RECT{10, 14, 100, 34}, this);
    m_find.Create(child | CBS_DROPDOWN, RECT{100, 10, 300, 36}, this, kIdFind);
    m_replaceLabel.Create("Replace With:", child, RECT{10, 50, 100, 70}, this);
    m_replaceWith.Create(child | CBS_DROPDOWN, RECT{100, 46, 300, 72}, this, kIdReplaceWith);
    m_matchCaseBox.Create("Match Case", child | BS_AUTOCHECKBOX, RECT{10, 110, 150, 132}, this, kIdMatchCase);
    // With IDOK as its id and as the default, Find Next is also what Enter triggers, through OnOK.
    m_findNext.Create("Find Next", child | BS_DEFPUSHBUTTON, RECT{310, 10, 410, 36}, this, IDOK);
    m_replace.Create("Replace", child, RECT{310, 44, 410, 70}, this, kIdReplace);
    m_replaceAll.Create("Replace All", child, RECT{310, 78, 410, 104}, this, kIdReplaceAll);
    m_close.Create("Close", child, RECT{310, 112, 410, 138}, this, IDCANCEL);
    SetDefID(IDOK);
}

// Works in both directions: UpdateData(TRUE) reads the controls into the members,
// UpdateData(FALSE) fills the controls from them.
void CDlgReplace::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kIdFind, m_find);
    DDX_Control(pDX, kIdReplaceWith, m_replaceWith);
    DDX_CBString(pDX, kIdFind, m_findText);
    DDX_CBString(pDX, kIdReplaceWith, m_replaceText);
    DDX_Check(pDX, kIdMatchCase, m_matchCase);
}

void CDlgReplace::OnOK() {
    // The base OnOK isn't called, as it would close the dialog; this way it stays open for the
    // next search.
    UpdateData(TRUE);
    if (m_action)
        m_action->FindNext(this, m_findText, m_matchCase);
}

void CDlgReplace::OnReplace() {
    UpdateData(TRUE);
    if (m_action)
        m_action->Replace(this, m_findText, m_replaceText, m_matchCase);
}

void CDlgReplace::OnReplaceAll() {
    UpdateData(TRUE);
    if (m_action)
        m_action->ReplaceAll(this, m_findText, m_replaceText, m_matchCase);
}

} // namespace scriptbench
