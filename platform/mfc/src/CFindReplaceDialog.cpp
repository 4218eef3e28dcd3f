// The common Find and Replace dialog, built in code.
#include "mfc/CFindReplaceDialog.h"

#include <QWidget>

// Runs a Find or Replace box that does no searching itself. A button press becomes a flag in
// Press, and Send passes it to the owner window in kMessage with the dialog's own address as
// LPARAM; the owner then reads the text and options through the getters. Create stores its
// arguments in members, which BuildLayout uses to choose the layout and fill the controls, so they
// must be set before the layout is built.
BEGIN_MESSAGE_MAP(CFindReplaceDialog, CDialog)
ON_BN_CLICKED(CFindReplaceDialog::kIdReplace, &CFindReplaceDialog::OnReplace)
ON_BN_CLICKED(CFindReplaceDialog::kIdReplaceAll, &CFindReplaceDialog::OnReplaceAll)
END_MESSAGE_MAP()

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith,
                                DWORD dwFlags, CWnd* pParentWnd) {
    m_findOnly = bFindDialogOnly;
    // Null text is allowed and becomes an empty field.
    m_findWhat = lpszFindWhat ? lpszFindWhat : "";
    m_replaceWith = lpszReplaceWith ? lpszReplaceWith : "";
    m_initialFlags = dwFlags;
    m_owner = pParentWnd;
    if (!CDialog::Create(0, pParentWnd))
        return FALSE;
    ShowWindow(SW_SHOW);
    // The text to find is typed at once.
    if (QWidget* w = GetWidget()) {
        w->raise();
        w->activateWindow();
    }
    // Focus is set last, after the window has been shown and activated, so that the keyboard goes
    // to the search field.
    m_find.SetFocus();
    return TRUE;
}

void CFindReplaceDialog::BuildLayout() {
    SetWindowText(m_findOnly ? "Find" : "Replace");
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // In find-only mode the replace controls are still created, just not shown. The later
    // SetWindowText and GetReplaceString calls therefore work in both modes.
    const DWORD replaceStyle = m_findOnly ? WS_CHILD : child;
    SetDialogSize(430, m_findOnly ? 120 : 160);
    m_findLabel.Create("Find what:", child, RECT{10, 14, 100, 34}, this);
    m_find.Create(child | WS_BORDER, RECT{100, 10, 310, 36}, this, kIdFind);
    m_replaceLabel.Create("Replace with:", replaceStyle, RECT{10, 50, 100, 70}, this);
    m_replace.Create(replaceStyle | WS_BORDER, RECT{100, 46, 310, 72}, this, kIdReplaceWith);
    // The options move up where the replace row is absent. The lower one ends at 50 + 48 = 98 of
    // 120, or at 90 + 48 = 138 of 160.
    const int options = m_findOnly ? 50 : 90;
    m_wholeWord.Create("Match whole word only", child | BS_AUTOCHECKBOX, RECT{10, options, 200, options + 22},
                       this, kIdWholeWord);
    m_matchCase.Create("Match case", child | BS_AUTOCHECKBOX, RECT{10, options + 26, 200, options + 48}, this,
                       kIdMatchCase);
    m_up.Create("Up", child | BS_AUTORADIOBUTTON, RECT{210, options, 260, options + 22}, this, kIdUp);
    m_down.Create("Down", child | BS_AUTORADIOBUTTON, RECT{260, options, 320, options + 22}, this, kIdDown);
    m_findNext.Create("Find Next", child | BS_DEFPUSHBUTTON, RECT{320, 10, 420, 36}, this, IDOK);
    m_replaceOne.Create("Replace", replaceStyle, RECT{320, 44, 420, 70}, this, kIdReplace);
    m_replaceAll.Create("Replace All", replaceStyle, RECT{320, 78, 420, 104}, this, kIdReplaceAll);
    // Without the two replace buttons, Cancel takes the place directly under Find Next.
    m_cancel.Create("Cancel", child, RECT{320, m_findOnly ? 44 : 112, 420, m_findOnly ? 70 : 138}, this,
                    IDCANCEL);
    if (m_findOnly)
        for (CWnd* w : {static_cast<CWnd*>(&m_replaceLabel), static_cast<CWnd*>(&m_replace),
                        static_cast<CWnd*>(&m_replaceOne), static_cast<CWnd*>(&m_replaceAll)})
            w->ShowWindow(SW_HIDE);
    m_find.SetWindowText(m_findWhat);
    m_replace.SetWindowText(m_replaceWith);
    // The starting flags set the boxes once. Without FR_DOWN the search direction starts as Up, so
    // one of the two radio buttons is checked either way.
    m_wholeWord.SetCheck((m_initialFlags & FR_WHOLEWORD) ? 1 : 0);
    m_matchCase.SetCheck((m_initialFlags & FR_MATCHCASE) ? 1 : 0);
    (m_initialFlags & FR_DOWN ? m_down : m_up).SetCheck(1);
    // Find Next carries IDOK, so as the default button it answers the Enter key.
    SetDefID(IDOK);
}

CString CFindReplaceDialog::GetFindString() const {
    return m_find.GetWindowText();
}

CString CFindReplaceDialog::GetReplaceString() const {
    return m_replace.GetWindowText();
}

BOOL CFindReplaceDialog::SearchDown() const {
    return m_down.GetCheck() != 0;
}

BOOL CFindReplaceDialog::MatchCase() const {
    return m_matchCase.GetCheck() != 0;
}

BOOL CFindReplaceDialog::MatchWholeWord() const {
    return m_wholeWord.GetCheck() != 0;
}

void CFindReplaceDialog::Send(DWORD button) {
    // The flags are replaced, not added to, so they hold just the button pressed. Case, whole word
    // and direction must be read from the getters.
    m_flags = button;
    // Without an owner window the press is dropped. SendMessage waits for the owner, so the
    // dialog's fields can be read while the message is handled.
    if (m_owner && m_owner->GetSafeHwnd())
        m_owner->SendMessage(kMessage, 0, reinterpret_cast<LPARAM>(this));
}

void CFindReplaceDialog::Press(UINT id) {
    switch (id) {
    case IDOK:
        // Find Next leaves the dialog open for another search.
        Send(FR_FINDNEXT);
        break;
    case kIdReplace:
        Send(FR_REPLACE);
        break;
    case kIdReplaceAll:
        Send(FR_REPLACEALL);
        break;
    case IDCANCEL:
        // The owner hears of the end before the window is destroyed, while the controls can still
        // be read and its pointer to the dialog can be dropped.
        Send(FR_DIALOGTERM);
        DestroyWindow();
        break;
    default:
        break;
    }
}
