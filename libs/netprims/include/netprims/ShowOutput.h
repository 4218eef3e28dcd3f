// Saved device output as engineers keep it: a file may hold one table, a
// configuration, or a whole session of commands, each after the device's
// prompt ("R1#show ip route"). This splits such text into its parts and
// tells which table each part is, by the command that printed it or else by
// what the output looks like.
#pragma once

#include "netprims/DataFolder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ShowOutput {

// One part of a saved text. The views point into the text given to Split.
struct Section {
    std::string_view device;  // from the prompt; empty when the text had none
    std::string_view command; // as typed after the prompt; empty without a prompt
    std::string_view text;    // the output, the prompt line included
    int firstLine = 1;        // of the section in the file, from 1
};

// A device prompt with a command after it: "R1#show ip route",
// "CORE-NX1# show ip route vrf all", "RP/0/RSP0/CPU0:PE-XR1#show route",
// "fw1> show arp", "LEAF1(config)#show run". Data that merely holds a "#"
// or ">" (a BGP "*>" line, a legend's "<string>", a comment) is not one.
struct Prompt {
    std::string_view device;
    std::string_view command;
};
std::optional<Prompt> ReadPrompt(std::string_view line);

// The parts after each prompt line; text without prompts is one part.
std::vector<Section> Split(std::string_view text);

// The table a typed command prints: "show ip route", "sh ip ro",
// "show lldp neighbors detail", "show run". Nothing for other commands.
std::optional<DeviceTable> TableOfCommand(std::string_view command);

// Which table a part holds: by the command that printed it, else by what the
// output looks like. Nothing for output the workspace does not read.
std::optional<DeviceTable> Classify(std::string_view command, std::string_view text);
// By what the output looks like only.
std::optional<DeviceTable> ClassifyText(std::string_view text);

// The host name a configuration gives itself ("hostname R1", or NX-OS's
// "switchname N1"), or empty.
std::string HostNameOf(std::string_view configText);

// The table as an engineer names it in a report: "configuration", "route
// table", "LLDP neighbours"...
const char* TableTitle(DeviceTable table);

} // namespace ShowOutput
