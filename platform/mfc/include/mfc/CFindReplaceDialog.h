// The common Find and Replace dialog: modeless; each button sends its owner
// the find/replace message with the dialog as lParam, and the owner reads
// the fields and the pressed button through the accessors.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

constexpr DWORD FR_DOWN = 0x00000001;
constexpr DWORD FR_WHOLEWORD = 0x00000002;
constexpr DWORD FR_MATCHCASE = 0x00000004;
constexpr DWORD FR_FINDNEXT = 0x00000008;
constexpr DWORD FR_REPLACE = 0x00000010;
constexpr DWORD FR_REPLACEALL = 0x00000020;
constexpr DWORD FR_DIALOGTERM = 0x00000040;

class CFindReplaceDialog : public CDialog {
public:
    // The registered message every owner of the dialog handles.
    static constexpr UINT kMessage = 0xC0F1;
    static constexpr UINT kIdFind = 1152, kIdReplaceWith = 1153, kIdWholeWord = 1040, kIdMatchCase = 1041,
                          kIdUp = 1056, kIdDown = 1057, kIdReplace = 1024, kIdReplaceAll = 1025;

    CFindReplaceDialog() = default;
    CString GetDialogClassName() const override { return "CFindReplaceDialog"; }
    // Creates and shows the dialog; it deletes itself when it closes.
    BOOL Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith = nullptr,
                DWORD dwFlags = FR_DOWN, CWnd* pParentWnd = nullptr);
    static CFindReplaceDialog* GetNotifier(LPARAM lParam) {
        return reinterpret_cast<CFindReplaceDialog*>(lParam);
    }

    CString GetFindString() const;
    CString GetReplaceString() const;
    BOOL SearchDown() const;
    BOOL MatchCase() const;
    BOOL MatchWholeWord() const;
    BOOL FindNext() const { return (m_flags & FR_FINDNEXT) != 0; }
    BOOL ReplaceCurrent() const { return (m_flags & FR_REPLACE) != 0; }
    BOOL ReplaceAll() const { return (m_flags & FR_REPLACEALL) != 0; }
    BOOL IsTerminating() const { return (m_flags & FR_DIALOGTERM) != 0; }
    // Presses a button as the user does (IDOK is Find Next).
    void Press(UINT id);

protected:
    void BuildLayout() override;
    void OnOK() override { Press(IDOK); }
    void OnCancel() override { Press(IDCANCEL); }
    afx_msg void OnReplace() { Press(kIdReplace); }
    afx_msg void OnReplaceAll() { Press(kIdReplaceAll); }
    void PostNcDestroy() override { delete this; }

private:
    void Send(DWORD button);
    BOOL m_findOnly = TRUE;
    DWORD m_initialFlags = FR_DOWN;
    DWORD m_flags = 0;
    CString m_findWhat, m_replaceWith;
    CWnd* m_owner = nullptr;
    CStatic m_findLabel, m_replaceLabel;
    CEdit m_find, m_replace;
    CButton m_wholeWord, m_matchCase, m_up, m_down, m_findNext, m_replaceOne, m_replaceAll, m_cancel;

    DECLARE_MESSAGE_MAP()
};
