// Dialogs. Each dialog class lays out its controls in code (BuildLayout) with
// the control ids its handlers use; DoModal runs a nested loop and offers the
// initialised dialog to the modal hook, so tests fill it in and close it.
#pragma once

#include "mfc/CWnd.h"

class QEventLoop;
class CDialog;

// Carries one UpdateData pass: direction and the first control that failed.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // Marks the pass failed: the remaining exchanges do nothing and
    // UpdateData returns FALSE with the focus on the offending control.
    void Fail();
    BOOL m_bFailed = FALSE;
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    int m_idLastControl = 0;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// Code-built dialogs create their member controls themselves; this checks
// that the control with that id exists and is the member.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless: creates and initialises the dialog; show it with ShowWindow.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    BOOL IsModal() const { return modal_; }
    UINT GetTemplateID() const { return m_nIDHelp; }
    // The name a test sees for this dialog (the C++ class name).
    virtual CString GetDialogClassName() const;
    void SetDefID(UINT nID);
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

protected:
    // Creates the dialog's controls (children of this window) and sets its
    // size and caption. Runs before OnInitDialog.
    virtual void BuildLayout() {}
    virtual void DoDataExchange(CDataExchange* pDX) {}
    // The dialog's size in pixels, for BuildLayout.
    void SetDialogSize(int cx, int cy);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    BOOL CreateDialogWindow(CWnd* pParentWnd);
    bool modal_ = false;
    bool ended_ = false;
    QEventLoop* loop_ = nullptr;
    friend class DialogModalContext;

    DECLARE_MESSAGE_MAP()
};
