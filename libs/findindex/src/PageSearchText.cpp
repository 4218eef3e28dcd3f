// What a page shows, as the text the index searches.
#include "findindex/MapIndexer.h"

#include "canvas/CNetMap.h"
#include "corelib/StrFormat.h"

namespace findindex {

// Walks the page's component list once, skips deleted components and gathers the words of the
// others into one newline-separated string. The dynamic_cast chain picks the text by kind: the
// first type that matches wins, and a component of any other kind adds nothing. Every piece goes
// through add, which drops empty strings and puts a separator only between pieces, so a page
// without words gives an empty string.
std::string PageSearchText(const canvas::CNetMap& page, const DeviceWords& devices) {
    std::string text;
    auto add = [&text](const std::string& words) {
        if (words.empty())
            return;
        if (!text.empty())
            text += '\n';
        text += words;
    };
    for (const auto& component : page.GetComponentList()) {
        if (component->IsDeleted())
            continue;
        if (const auto* device = dynamic_cast<const canvas::CCompDevice*>(component.get())) {
            add(device->GetName());
            if (device->GetDevNmgrID() != device->GetName())
                add(device->GetDevNmgrID());
            // The ID is upper-cased for the lookup, so devices must be keyed in upper case to be
            // found.
            if (const auto known = devices.find(StlHelper::toUpper(device->GetDevNmgrID()));
                known != devices.end())
                add(known->second);
        } else if (const auto* note = dynamic_cast<const canvas::CCompText*>(component.get())) {
            add(note->GetText());
        } else if (const auto* rich = dynamic_cast<const canvas::CCompRichText*>(component.get())) {
            add(rich->GetPlainText());
        } else if (const auto* label = dynamic_cast<const canvas::CCompLabel*>(component.get())) {
            for (const std::string& line : label->GetTexts())
                add(line);
        } else if (const auto* site = dynamic_cast<const canvas::CCompSite*>(component.get())) {
            add(site->GetTitle());
        } else if (dynamic_cast<const canvas::CCompDeviceGroup*>(component.get())) {
            add(component->GetName());
        }
    }
    return text;
}

} // namespace findindex
