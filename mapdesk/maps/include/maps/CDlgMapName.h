// Asks for the new name of a page of a multi-page map and checks it: not
// empty, no character a file name cannot hold, changed, and not the name of
// another page.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

class INetMapMediator;
namespace canvas {
class CNetMap;
}

constexpr UINT IDD_MAP_NAME = 3978;
constexpr UINT IDC_MAP_NAME = 1435;

class CDlgMapName : public CDialog {
    DECLARE_DYNAMIC(CDlgMapName)
public:
    static constexpr int kPage = 2;

    CDlgMapName(canvas::CNetMap* map, int kind, CWnd* pParent = nullptr);
    void SetPageList(INetMapMediator* pages) { m_pPages = pages; }
    void SetInitialName(const CString& name) { m_strName = name; }
    // The accepted name, trimmed, in the case it was typed.
    const CString& GetName() const { return m_strName; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgMapName"; }

protected:
    void BuildLayout() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    canvas::CNetMap* m_pMap;
    INetMapMediator* m_pPages = nullptr;
    CString m_strName;
    int m_nKind;
    CString m_strInitialName;
    CStatic m_label;
    CEdit m_edit;
    CButton m_ok;
    CButton m_cancel;
};
