// What the browser asks of the main window by message: map a device group,
// a site or a link group, and which map view is active. Each message
// carries a record lent for the call (the window layer's payload handle),
// never an object's address.
#pragma once

class CTopologyBaseView;
class DeviceList;
class LinkGroup;
class Site;

namespace browser {

// 0x680: the group onto its own map (draw its devices, save the map).
bool SendMapDeviceGroup(const DeviceList& group);
// 0x685: the site onto a new map named after it.
bool SendMapSite(const Site& site);
// 0x686: the link group onto a new map.
bool SendMapLinkGroup(const LinkGroup& group);
// 0x424: the active map view, or null.
CTopologyBaseView* AskActiveMapView();

} // namespace browser
