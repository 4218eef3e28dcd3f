// A device of the page renamed: the device, the ends of its links and the
// labels it owns take the new name together, and go back together on undo.
#pragma once

#include "canvas/XCommands.h"

#include <string>
#include <vector>

namespace canvas {
class CCompDevice;
class CCompLink;
class CCompLabel;
class CNetMap;
} // namespace canvas

namespace maps {

class CXCmdRenameDevice : public canvas::CXCommand {
public:
    // Finds what carries the device's name now (links and labels, names
    // compared without regard to case).
    CXCmdRenameDevice(canvas::CNetMap& map, canvas::CCompDevice& device, std::string name);
    // An acceptable new name: not empty, not the old one, not the name of
    // another live device of the page.
    static bool IsFreeName(const canvas::CNetMap& map, const canvas::CCompDevice& device,
                           const std::string& name);
    void Do() override { Apply(m_after); }
    void Undo() override { Apply(m_before); }

private:
    void Apply(const std::string& name);
    canvas::CNetMap& m_map;
    canvas::CCompDevice& m_device;
    std::string m_before, m_after;
    std::vector<std::pair<canvas::CCompLink*, int>> m_linkEnds;
    std::vector<canvas::CCompLabel*> m_labels;
};

} // namespace maps
