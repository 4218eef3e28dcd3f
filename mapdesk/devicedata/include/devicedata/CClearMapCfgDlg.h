// The two dialogs over a map's configuration files: "Clear Map Configuration
// Files" deletes the map's copies of the ticked devices (the workspace's own
// files stay as they are); "Copy Configuration Files to Workspace" imports
// the map's copies of the ticked devices into the workspace, overwriting its
// files. Both list the devices whose copy the map carries, all ticked.
// Neither touches a file that a link in the map's folders leads elsewhere.
#pragma once

#include "devicedata/CStateListCtrl.h"
#include "devicedata/ConfigClipIds.h"
#include "devicedata/MapConfigFiles.h"

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

#include <string>
#include <vector>

class CTopologyBaseView;
namespace canvas {
class CNetMap;
}

namespace devicedata {

// What both dialogs share: the device list with its ticks and the button
// that ticks or unticks every row.
class CMapCfgListDlg : public CDialog {
    DECLARE_DYNAMIC(CMapCfgListDlg)
public:
    static constexpr UINT kDeviceList = configclip::kDeviceList;
    static constexpr UINT kSelectAll = configclip::kSelectAll;
    static constexpr const char* kSelectAllText = configclip::kSelectAllText;
    static constexpr const char* kDeselectAllText = configclip::kDeselectAllText;

    CMapCfgListDlg(UINT templateId, CTopologyBaseView* view, CWnd* pParent);
    BOOL OnInitDialog() override;
    void OnToggleSelectAll();
    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult) { m_list.OnStateIconClick(pNMHDR, pResult); }
    // The host names of the ticked rows, top to bottom.
    std::vector<std::string> TickedHosts() const;

protected:
    // Lays the dialog out with its caption, note and default button text.
    void Layout(const char* caption, const char* note, const char* action);
    virtual MapConfigPurpose Purpose() const = 0;
    canvas::CNetMap* Map() const;

    CTopologyBaseView* m_pView;
    CStateListCtrl m_list;
    bool m_selectAll = true; // the next press unticks every row
    CButton m_toggle, m_ok, m_cancel;
    CStatic m_note;
    DECLARE_MESSAGE_MAP()
};

class CClearMapCfgDlg : public CMapCfgListDlg {
    DECLARE_DYNAMIC(CClearMapCfgDlg)
public:
    enum { IDD = configclip::kClearDialog };
    static constexpr const char* kNothingTicked = configclip::kClearNothingTicked;
    static constexpr const char* kAskLocked = configclip::kClearAskLocked;
    static constexpr const char* kAsk = configclip::kClearAsk;
    static constexpr const char* kCleared = configclip::kCleared;
    static constexpr const char* kNotCleared = configclip::kNotCleared;

    CClearMapCfgDlg(CTopologyBaseView* view, CWnd* pParent);
    CString GetDialogClassName() const override { return "CClearMapCfgDlg"; }
    void OnOK() override { OnClear(); }
    void OnClear();

protected:
    void BuildLayout() override;
    MapConfigPurpose Purpose() const override { return MapConfigPurpose::Clear; }
};

class CCopyCfgtoWSDlg : public CMapCfgListDlg {
    DECLARE_DYNAMIC(CCopyCfgtoWSDlg)
public:
    enum { IDD = configclip::kCopyDialog };
    static constexpr const char* kNothingTicked = configclip::kCopyNothingTicked;
    static constexpr const char* kRefused = configclip::kCopyRefused;

    CCopyCfgtoWSDlg(CTopologyBaseView* view, CWnd* pParent);
    CString GetDialogClassName() const override { return "CCopyCfgtoWSDlg"; }
    void OnOK() override { OnCopy(); }
    void OnCopy();

protected:
    void BuildLayout() override;
    MapConfigPurpose Purpose() const override { return MapConfigPurpose::Copy; }
};

} // namespace devicedata
