// The map's own additions to a device's menu: each layer-2 table of the
// device's "Device Data" can be compared between two of the workspace's data
// sets, right below the item that shows it (the layer-2 map commands carry
// the compare out on the selected device); a LAN brings the unknown devices
// its ARP tables hold next to its neighbours.
#include "mapcommands/CMapContextMenu.h"

#include "mapcommands/DeviceContextMenu.h"
#include "mapcommands/L2MapCmdTarget.h"
#include "mapcommands/MapCmdTarget.h"

#include <string>

namespace mapcommands {

void CMapContextMenu::AddLayer2CompareItems(CMenu* popup) const {
    if (!popup)
        return;
    CMenu* data = nullptr;
    for (const CMenu::Item& item : popup->Items())
        if ((item.flags & MF_POPUP) && item.popup && item.text == "Device Data")
            data = item.popup;
    if (!data)
        return;
    struct Compare {
        UINT table, compare;
        const char* text;
    };
    static constexpr Compare kCompares[] = {
        {ID_DEVICE_ARP_TABLE, CL2MapCmdTarget::ID_L2_COMPARE_ARP, "Compare ARP Table..."},
        {ID_DEVICE_MAC_TABLE, CL2MapCmdTarget::ID_L2_COMPARE_MAC, "Compare MAC Table..."},
        {ID_DEVICE_CDP_TABLE, CL2MapCmdTarget::ID_L2_COMPARE_CDP, "Compare CDP Table..."},
    };
    for (const Compare& c : kCompares)
        for (UINT i = 0; i < data->GetMenuItemCount(); ++i)
            if (data->GetMenuItemID(static_cast<int>(i)) == c.table) {
                data->InsertMenu(i + 1, MF_BYPOSITION | MF_STRING, c.compare, c.text);
                break;
            }
}

void CMapContextMenu::AddUnknownOnLanItem(CMenu* popup) const {
    if (!popup)
        return;
    UINT at = popup->GetMenuItemCount();
    for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
        if (popup->Items()[i].text.str().rfind("Extend", 0) == 0) {
            at = i + 1;
            break;
        }
    popup->InsertMenu(at, MF_BYPOSITION | MF_STRING, CMapCmdTarget::ID_EXTEND_UNKNOWN_ON_LAN,
                      "Extend Unknown Devices on LAN");
}

} // namespace mapcommands
