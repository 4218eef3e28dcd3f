// The numbers through which the map windows and the rest of the program meet:
// the events every map view follows, the dispatcher messages it answers or
// publishes. Senders and receivers both take them from here.
#pragma once

#include "win32/Win32Types.h"

namespace maps {

// Events a map view subscribes to, in the order it registers for them.
constexpr int kEventMonitorRemoved = 1283; // code 83: a monitor is being removed
constexpr int kEventPathRemoved = 1284;    // code 83: a path document was deleted
constexpr int kEventPathEntity = 259;      // code 165: a path entity changed
constexpr int kEventProbe = 258;           // code 167: a probe changed
constexpr int kEventRoutePropagation = 272;
constexpr int kEvent1311 = 1311;
constexpr int kMapViewEvents[] = {kEventMonitorRemoved, kEventPathRemoved,      kEventPathEntity,
                                  kEventProbe,          kEventRoutePropagation, kEvent1311};
constexpr int kCodeRemoved = 83;
constexpr int kCodePathChanged = 165;

// Dispatcher messages.
// Published by a map view when it is activated or deactivated: wParam the
// view, lParam the workspace network it is operated under (or null).
constexpr UINT kMsgMapViewActivation = 2055;
// Removal of monitor value labels; wParam a MonitorValueRecord, lParam the
// 64-bit id of the map concerned.
constexpr UINT kMsgRemoveDeviceMonitorLabels = 2561;
constexpr UINT kMsgRemoveObjectMonitorLabels = 2562;
constexpr UINT kMsgRemoveDeviceValueLabels = 2563;

// The record of messages 2561-2563.
struct MonitorValueRecord {
    int kind = 5; // records of any other kind are ignored
    const char* text = nullptr;
    int valueType = 0;
    const char* text2 = nullptr;
};

} // namespace maps
