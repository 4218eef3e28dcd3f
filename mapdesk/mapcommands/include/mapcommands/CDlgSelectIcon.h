// "Change Icon": the symbols of the library, by name, for one device; OK
// draws the device with the chosen one, recorded into the caller's undo
// step.
#pragma once

#include "mfc/AfxCtrls.h"
#include "mfc/CDialog.h"

namespace canvas {
class CCompDevice;
class CNetMap;
class CXCmdMultiple;
} // namespace canvas

namespace mapcommands {

class CDlgSelectIcon : public CDialog {
    DECLARE_DYNAMIC(CDlgSelectIcon)
public:
    enum ControlId : UINT { IDD_SELECT_ICON = 4175, IDC_SYMBOLS = 1001 };

    CDlgSelectIcon(canvas::CCompDevice* device, canvas::CNetMap* map, canvas::CXCmdMultiple* bundle,
                   CWnd* pParent = nullptr);
    CListBox& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetDialogClassName() const override { return "CDlgSelectIcon"; }

protected:
    void BuildLayout() override;

private:
    canvas::CCompDevice* m_device;
    canvas::CNetMap* m_map;
    canvas::CXCmdMultiple* m_bundle;
    CListBox m_list;
    CButton m_ok, m_cancel;
};

} // namespace mapcommands
