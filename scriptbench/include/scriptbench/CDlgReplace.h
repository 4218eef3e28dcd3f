// The studio's own Find/Replace dialog. It knows nothing of the text it
// searches: every button hands the fields to the owner's action object.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace scriptbench {

class IReplaceAction {
public:
    virtual void FindNext(CWnd* dialog, const CString& find, BOOL matchCase) = 0;
    virtual void Replace(CWnd* dialog, const CString& find, const CString& replacement, BOOL matchCase) = 0;
    virtual void ReplaceAll(CWnd* dialog, const CString& find, const CString& replacement,
                            BOOL matchCase) = 0;

protected:
    ~IReplaceAction() = default;
};

class CDlgReplace : public CDialog {
public:
    static constexpr UINT kIdd = 4225;
    static constexpr UINT kIdFind = 1445, kIdReplaceWith = 1446, kIdReplace = 242, kIdReplaceAll = 1317,
                          kIdMatchCase = 1070;

    CDlgReplace(IReplaceAction* action, CWnd* parent) : CDialog(kIdd, parent), m_action(action) {}
    CString GetDialogClassName() const override { return "CDlgReplace"; }

    CString m_findText;
    CString m_replaceText;
    int m_matchCase = 0;

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter runs Find Next; the dialog stays open.
    void OnOK() override;
    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();

private:
    IReplaceAction* m_action;
    CComboBox m_find;
    CComboBox m_replaceWith;
    CButton m_findNext, m_close, m_replace, m_replaceAll, m_matchCaseBox;
    CStatic m_findLabel, m_replaceLabel;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
