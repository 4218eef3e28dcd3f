// "Regenerate Map Based on Workspace": lists the map's devices with the
// times of both copies of their configuration files and, once confirmed,
// copies the workspace's files into the map and updates the map's devices
// from the workspace topology as one undo step.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <map>

class CTopologyBaseView;

class CDlgCfgUpdatetoMap : public CDialog {
    DECLARE_DYNAMIC(CDlgCfgUpdatetoMap)
public:
    enum { IDD = 3921 };
    static constexpr UINT kDeviceList = 6656;
    static constexpr const char* kAskLocked = "The configuration files in the map are locked, are you sure "
                                              "you want to update configuration files in "
                                              "the map?";
    static constexpr const char* kAsk = "Are you sure you want to update configuration files in the map?";

    CDlgCfgUpdatetoMap(CTopologyBaseView* view, CWnd* pParent);
    void OnOK() override;

protected:
    void BuildLayout() override;
    BOOL OnInitDialog() override;

    CListCtrl& GetDeviceList() { return m_list; }

private:
    // The picture of a device type in the image list, added on first use.
    int SymbolImage(int subType);

    CListCtrl m_list;
    CTopologyBaseView* m_pView;
    CImageList m_images;
    std::map<int, int> m_symbolImages; // sub type -> picture
    CStatic m_note;
    CButton m_ok, m_cancel;
};
