// The kind a drag item carries for a device, and back. With N the number of
// device types registered (QVDeviceFactory::GetTypeCount), a device's kind is
// the registry index of its sub type (QVDeviceFactory::GetIndexOfDeviceSubType,
// the register's image index), except for four main types that have fixed
// kinds after the registered ones: LAN (1007) N+5, WAN cloud (1008) N+6, end
// system (1004) N+7 and DMVPN cloud (1010) N+38. Back, a kind below N is the
// type QVDeviceFactory::GetDeviceTypeByIndex gives.
#pragma once

#include <string>

namespace maps {

// N.
int DeviceTypeCount();
// The kind of a workspace device of these types; -1 when the registry does
// not know the sub type (nor, failing that, the main type).
int DeviceKindOf(int mainType, int subType);
// The device type (a sub type, or one of the fixed main types) of a device
// kind; 0 for a kind that names no device.
int DeviceTypeOfKind(int kind);
// The type a map draws a device of that type with: its main type when the
// registry knows it, else the type itself.
int MapTypeOfDeviceType(int type);

// The kind of map the start page opens for a dropped drag text: a layer-2
// map (canvas::kMapL2) for the IP-table text or when an item is a network
// segment (type 1654), else a layer-3 map (canvas::kMapL3). The items are
// read up to the first piece that is no item.
int MapTypeForDrop(const std::string& text);

} // namespace maps
