// How a stand-in tells the engineer that the module behind a command does not
// exist on this platform: one plain message per feature and act of the
// engineer (each press of a key or a button, each command given, each menu
// item chosen), and failure for the caller, never a pretended success.
#pragma once

#include <string>

namespace outside {

// "<feature> is not available on this platform."
std::string NotAvailableText(const std::string& feature);
// Shows the text the first time the feature is reached in the engineer's
// current act (what the same act reaches again stays silent; the next act
// says it again) and returns false.
bool TellNotAvailable(const std::string& feature);
// The same for a feature of Mapdesk's own that this version does not have
// yet: "<feature> is not in this version of Mapdesk yet."
std::string NotYetText(const std::string& feature);
bool TellNotYet(const std::string& feature);
// Forgets which features were told (tests start each case afresh).
void ResetNotAvailableNotices();
// The engineer acts: a key or a button pressed, a menu item chosen. Told by
// the window layer; a press while a notice is up (its OK) is no new act.
void BeginAct();
// The input that began the act has been handled (the event loop is idle
// again); false while a notice is up, when the act goes on.
bool EndAct();
// The command the engineer gave that is now under way (0 when it ended): set
// by the window layer as each command begins; a command begins an act.
void SetCommandUnderWay(unsigned command);

// What a device command offers, in the words of its notice ("Ping to a
// device", "Adding a device to a device group", ...); a generic name for a
// command the table does not know.
std::string DeviceCommandFeature(unsigned command);
// Whether the command is Mapdesk's own work that this version lacks (device
// groups, the external-tools editor) rather than
// live access or a module this platform lacks.
bool IsDeviceCommandNotYet(unsigned command);
// The notice of a device command this platform cannot carry out, once per
// feature and act: "not in this version of Mapdesk yet" for Mapdesk's own
// work, "not available on this platform" otherwise; returns false.
bool TellDeviceCommandNotAvailable(unsigned command);

} // namespace outside
