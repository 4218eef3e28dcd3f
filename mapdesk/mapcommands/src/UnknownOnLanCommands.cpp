// "Extend unknown devices on a LAN" (33844) of the map commands: on the
// selected LAN, or on the LANs of the selected device.
#include "mapcommands/MapCmdTarget.h"

#include "canvas/CDrawObject.h"
#include "canvas/CMapEditCtrl.h"
#include "chartroom/CTopologyBaseView.h"
#include "corelib/StrFormat.h"
#include "netprims/IpAddress.h"

#include "mfc/CWinApp.h"

namespace mapcommands {

void CMapCmdTarget::OnExtendUnknownOnLan() {
    const auto* symbol =
        m_pEditCtrl ? dynamic_cast<const canvas::CCompDevice*>(m_pEditCtrl->GetCurrentSelect()) : nullptr;
    if (!m_pView || !symbol || RefuseReadOnly())
        return;
    if (m_pView->OnExtendUnKnowDeviceOnLan(symbol) > 0)
        return;
    const std::string name = symbol->GetDevNmgrID();
    const bool lan = name.find('/') != std::string::npos && NetAddress::parse(name).has_value();
    AfxMessageBox(StrFormat(lan ? kNoUnknownOnLanText : kNoUnknownOnLansOfText, name).c_str(),
                  MB_OK | MB_ICONINFORMATION);
}

void CMapCmdTarget::OnUpdateExtendUnknownOnLan(CCmdUI* pCmdUI) {
    if (m_pView)
        m_pView->OnUpdateCmdUI_BaselineActive(pCmdUI);
}

} // namespace mapcommands
