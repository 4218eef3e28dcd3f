// Saved device output as engineers keep it: a file may hold one table, a
// configuration, or a whole session of commands, each after the device's
// prompt ("R1#show ip route"). This splits such text into its parts and
// tells which table each part is.
#pragma once

#include "netprims/DataFolder.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ShowOutput {

struct Section {
    std::string device;  // from the prompt; empty when the text had none
    std::string command; // as typed after the prompt; empty without a prompt
    std::string text;    // the output, the prompt line included
    int firstLine = 1;   // of the section in the file, from 1
};

// The parts after each prompt line; text without prompts is one part.
std::vector<Section> Split(std::string_view text);

// Which table a part holds: by the command that printed it, else by what the
// output looks like. Nothing for output the workspace does not read.
std::optional<DeviceTable> Classify(std::string_view command, std::string_view text);

// The host name a configuration gives itself ("hostname R1"), or empty.
std::string HostNameOf(std::string_view configText);

} // namespace ShowOutput
