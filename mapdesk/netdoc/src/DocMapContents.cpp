/*
 * Reads a loaded map's components and hands back plain names and texts. Device and interface names
 * are taken from the components as they stand, repeats included. Note texts are worked out from
 * geometry instead: a line with one end on a text box and the other on a device joins the two, and
 * the text is filed under the device's name. No function here keeps state between calls.
 */
#include "netdoc/DocMapContents.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"

namespace netdoc {

namespace {

// A line's end on an object: inside its bounds or within a few units of them.
constexpr int kEndTolerance = 3;

// Widens the bounds on all four sides before the test, so a box whose left edge is at x = 10
// already takes a point at x = 7.
bool EndsOn(const canvas::CCompBase& comp, QPoint point) {
    return comp.GetRect()
        .adjusted(-kEndTolerance, -kEndTolerance, kEndTolerance, kEndTolerance)
        .contains(point);
}

bool IsTextBox(const canvas::CCompBase& comp) {
    return comp.GetType() == canvas::kTypeRichText || comp.GetType() == canvas::kTypeText;
}

// The casts are unchecked, so the component must have passed IsTextBox first.
std::string TextOf(const canvas::CCompBase& comp) {
    if (comp.GetType() == canvas::kTypeRichText)
        return static_cast<const canvas::CCompRichText&>(comp).GetPlainText();
    return static_cast<const canvas::CCompText&>(comp).GetText();
}

// The name a text joined to the device is filed under; empty for none.
std::string FilingName(const canvas::CCompDevice& device) {
    // Texts on different ports of one switch gather under the switch's name.
    if (device.GetType() == canvas::kTypeSwitchPort)
        return static_cast<const canvas::CCompSwitchPort&>(device).GetSwitchName();
    return device.GetDevNmgrID();
}

} // namespace

std::vector<std::string> MapDeviceNames(const canvas::CNetMap& map) {
    std::vector<std::string> names;
    for (const canvas::CCompDevice* device : map.GetRealDevices())
        names.push_back(device->GetDevNmgrID());
    return names;
}

std::vector<std::pair<std::string, std::string>> MapDeviceInterfaces(const canvas::CNetMap& map) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& comp : map.GetComponentList()) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(comp.get());
        if (!link || link->IsDeleted())
            continue;
        // Each end is judged by itself, so a link gives zero, one or two pairs; an end lacking its
        // device or port name is left out.
        for (int end = 0; end < 2; ++end)
            if (!link->GetDevName(end).empty() && !link->GetPortName(end).empty())
                pairs.emplace_back(link->GetDevName(end), link->GetPortName(end));
    }
    return pairs;
}

std::map<std::string, std::set<std::string>> LinkedDeviceTexts(const canvas::CNetMap& map) {
    std::vector<const canvas::CCompSimple*> lines;
    std::vector<const canvas::CCompBase*> texts;
    std::vector<const canvas::CCompDevice*> devices;
    for (const auto& comp : map.GetComponentList()) {
        if (comp->IsDeleted())
            continue;
        if (IsTextBox(*comp))
            texts.push_back(comp.get());
        else if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(comp.get()))
            devices.push_back(device);
        else if (const auto* shape = dynamic_cast<const canvas::CCompSimple*>(comp.get());
                 shape && shape->IsLine())
            lines.push_back(shape);
    }
    // Where text boxes overlap, the one earliest in the component list wins, the opposite of the
    // order used for devices.
    auto textAt = [&](QPoint p) -> const canvas::CCompBase* {
        for (const canvas::CCompBase* text : texts)
            if (EndsOn(*text, p))
                return text;
        return nullptr;
    };
    auto deviceAt = [&](QPoint p) -> const canvas::CCompDevice* {
        // The topmost first: a switch port lies on its switch.
        for (auto it = devices.rbegin(); it != devices.rend(); ++it)
            if (EndsOn(**it, p))
                return *it;
        return nullptr;
    };
    std::map<std::string, std::set<std::string>> out;
    for (const canvas::CCompSimple* line : lines) {
        QPoint a, b;
        line->GetLine(a, b);
        const canvas::CCompBase* text = textAt(a);
        const canvas::CCompDevice* device = deviceAt(b);
        // The line may have been drawn either way round. Both ends are looked up afresh, so a text
        // found at one end is never paired with a device found at that same end in the other pass.
        if (!text || !device) {
            text = textAt(b);
            device = deviceAt(a);
        }
        if (!text || !device)
            continue;
        const std::string name = FilingName(*device);
        const std::string content = TextOf(*text);
        if (!name.empty() && !content.empty())
            out[name].insert(content);
    }
    return out;
}

} // namespace netdoc
