// The internet boundary interface table window: an empty document, its MDI
// frame and the view listing the boundary interfaces with Add (interfaces
// picked from the workspace's gateway devices) and Delete. The rows are the
// view's only copy; every change goes straight to the store.
#pragma once

#include "dataport/InternetInterfaceManager.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"
#include "mfc/CDocument.h"
#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <set>

namespace devicedata {

class CInternetInterfaceView;

class CInternetInterfaceDoc : public CDocument {
    DECLARE_DYNCREATE(CInternetInterfaceDoc)
};

class CInternetInterfaceFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CInternetInterfaceFrame)
public:
    void OnUpdateFrameTitle(BOOL) override {}
};

class CInternetInterfaceView : public CView {
    DECLARE_DYNCREATE(CInternetInterfaceView)
public:
    void OnInitialUpdate() override;
    void OnAdd();
    void OnDelete();
    void FillList(const BoundInterfaceTable& table);
    CListCtrl& GetList() { return m_list; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Level 5, and not offline in a shared workspace; with messages the
    // engineer is told why not.
    bool CanChange(bool showMessages);
    CListCtrl m_list;
    CButton m_add, m_delete;
};

// What the interface-pick dialog is asked: which device types may be
// picked and which interfaces are in the table; it fills picked.
struct InterfacePickRequest {
    std::set<InterfaceRef>* picked = nullptr;
    const std::set<InterfaceRef>* existing = nullptr;
    const std::set<int>* types = nullptr;
};

// The interfaces of the workspace's devices of the request's types, each
// with a box; OK hands the ticked ones back.
class CInterfacePickDlg : public CDialog {
    DECLARE_DYNAMIC(CInterfacePickDlg)
public:
    CInterfacePickDlg(InterfacePickRequest& request, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    CListCtrl& GetList() { return m_list; }

protected:
    void BuildLayout() override;

private:
    InterfacePickRequest& m_request;
    std::vector<InterfaceRef> m_rows;
    CListCtrl m_list;
    CButton m_ok, m_cancel;
};

// Shows the pick dialog over parent; true when the engineer confirmed.
bool PickInterfaces(InterfacePickRequest& request, CWnd* parent);

} // namespace devicedata
