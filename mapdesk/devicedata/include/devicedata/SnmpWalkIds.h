// Ids and texts of the SNMP walk tool ("SNMPWALK Tool") and the settings
// it starts from.
#pragma once

#include "win32/Win32Types.h"

namespace devicedata::snmpwalk {

// Dialog 4238 and its controls.
inline constexpr unsigned kDialogId = 4238;
inline constexpr int kAddressEditId = 764;
inline constexpr int kMibEditId = 1437;
inline constexpr int kCommunityEditId = 6867;
inline constexpr int kVersion1Id = 6868; // first of the version group
inline constexpr int kVersion2Id = 572;
inline constexpr int kOutputEditId = 1438;
inline constexpr int kBrowseId = 590;
inline constexpr int kStatusId = 4239; // the line that says what the last walk did
// The device menu's command that opens the tool.
inline constexpr unsigned kCommandId = 34680;

// The worker's "walk ended" message to the dialog.
inline constexpr UINT kWalkDoneMessage = WM_APP + 0x105;

inline constexpr const char* kTitle = "SNMPWALK Tool";
inline constexpr const char* kDefaultMib = "1.3.6.1.2.1";
// The output file's name in the engineer's home folder.
inline constexpr const char* kDefaultFileName = "Default.walk.txt";
inline constexpr const char* kBrowseFilter = "Text Files (*.txt)|*.txt|All Files (*)|*||";

// The walk's numbers: at most this many objects, one retry, one second per request.
inline constexpr int kMaxResults = 65535;
inline constexpr int kRetries = 1;
inline constexpr int kTimeoutMs = 1000;
inline constexpr int kDefaultPort = 161;
// The SNMP port is a user setting next to the community ([snmp] port), for
// agents that do not listen on 161.
inline constexpr const char* kPortKey = "port";

inline constexpr const char* kInvalidAddress = "Please enter a valid IP address.";
// Followed by the reason the SNMP client gives.
inline constexpr const char* kWalkFailed = "The SNMP walk failed: ";
inline constexpr const char* kWriteFailed = "The walk results could not be written to ";
inline constexpr const char* kWalking = "Walking...";

} // namespace devicedata::snmpwalk
