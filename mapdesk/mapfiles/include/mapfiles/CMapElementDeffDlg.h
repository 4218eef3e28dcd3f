// "Map Element Difference": for one device of a map, where the map's element
// and the workspace disagree, read from the map's last comparison.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>

class CTopologyBaseView;

class CMapElementDeffDlg : public CDialog {
    DECLARE_DYNAMIC(CMapElementDeffDlg)
public:
    enum { IDD = 1482 };
    static constexpr UINT kReport = 1003;

    explicit CMapElementDeffDlg(CWnd* pParent);
    void SetView(CTopologyBaseView* view) { m_pView = view; }
    void SetDeviceName(const std::string& name) { m_strDevice = name; }

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    std::string m_strDevice;
    CTopologyBaseView* m_pView = nullptr;
    CListCtrl m_report;
    CButton m_ok;
};
