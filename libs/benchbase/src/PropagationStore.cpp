// The workspace's saved route propagations and their file "propagations.xml".
#include "benchbase/PropagationStore.h"

#include "StoreFile.h"
#include "benchbase/Baseline.h"
#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"
#include "corelib/StrFormat.h"

namespace {

// Holds the saved propagations in memory and keeps them in step with one XML file in the workspace
// folder. Construction reads the file through LoadStoreFile and FromXml; Add checks the name,
// appends the entry and rewrites the whole file through ToXml. ToXml and FromXml must therefore
// agree on every tag and attribute name. Numbers read back pass through ToInt, which refuses
// trailing text as well as words, so "2x" fails just as "two" does.
bool ToInt(const std::string& text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

PropagationStore::PropagationStore(std::filesystem::path folder) : m_file(std::move(folder) / kFileName) {
    // FromXml appends entries as it reads them, so a fault in the third would leave the first two
    // in m_saved. Clearing on false makes a load all or nothing.
    if (!benchbase_detail::LoadStoreFile(
            m_file, [&](const std::string& text) { return FromXml(text, m_saved, m_loadError); }))
        m_saved.clear();
}

bool PropagationStore::ForCurrentWorkspace(std::filesystem::path& folder) {
    const CBaseline* workspace = CBaseline::Instance();
    if (!workspace)
        return false;
    folder = workspace->GetFolder();
    return true;
}

// The result points into m_saved, so a later Add can leave it dangling. Null means that no name
// matches.
const SavedPropagation* PropagationStore::GetByName(const std::string& name, bool ignoreCase) const {
    const std::string wanted = ignoreCase ? StlHelper::toLower(name) : name;
    for (const SavedPropagation& p : m_saved)
        if ((ignoreCase ? StlHelper::toLower(p.name) : p.name) == wanted)
            return &p;
    return nullptr;
}

bool PropagationStore::Add(const SavedPropagation& propagation, std::string& error) {
    if (propagation.name.empty()) {
        error = "A route propagation is saved under a name.";
        return false;
    }
    // Names must differ by more than case: with "To branch" saved, "to Branch" is refused.
    if (GetByName(propagation.name, true)) {
        error = "The workspace already has a route propagation named \"" + propagation.name + "\".";
        return false;
    }
    m_saved.push_back(propagation);
    // ToXml writes the whole list, so the new entry has to be in it before the write. When the
    // write fails the entry is taken out again and the list matches the file as it was.
    if (!WriteFileAtomic(m_file, ToXml(m_saved))) {
        m_saved.pop_back();
        error = "Cannot write the workspace's route propagations to \"" + m_file.string() + "\".";
        return false;
    }
    return true;
}

std::string PropagationStore::ToXml(const std::vector<SavedPropagation>& saved) {
    CMarkup x;
    x.AddElem("Propagations");
    x.SetAttrib("version", 1);
    x.IntoElem();
    for (const SavedPropagation& p : saved) {
        x.AddElem("Propagation");
        x.SetAttrib("name", p.name);
        x.SetAttrib("destination", p.destination);
        // Folders, devices and hops become children of this element. The matching OutOfElem below
        // steps back up; without it the next propagation would be nested inside this one.
        x.IntoElem();
        for (const std::string& folder : p.folders)
            x.AddElem("Folder", folder);
        for (const auto& [device, number] : p.deviceNumbers) {
            x.AddElem("Device");
            x.SetAttrib("name", device);
            x.SetAttrib("number", number);
        }
        for (const SavedPropagationHop& hop : p.hops) {
            x.AddElem("Hop");
            x.SetAttrib("device", hop.device);
            x.SetAttrib("next", hop.nextHopName);
            x.SetAttrib("address", hop.nextHopAddress);
            x.SetAttrib("state", hop.state);
        }
        x.OutOfElem();
    }
    x.OutOfElem();
    return x.GetDoc();
}

bool PropagationStore::FromXml(const std::string& text, std::vector<SavedPropagation>& saved,
                               std::string& error) {
    CMarkup x;
    // A root element without children is accepted and gives an empty list.
    if (!x.SetDoc(text) || !x.FindElem("Propagations")) {
        error = "The workspace's route propagation file is not a propagation list.";
        return false;
    }
    x.IntoElem();
    while (x.FindElem("Propagation")) {
        SavedPropagation p;
        p.name = x.GetAttrib("name");
        p.destination = x.GetAttrib("destination");
        x.IntoElem();
        // Without a name FindElem steps through every child, so the three kinds may come in any
        // order. Other tags are skipped.
        while (x.FindElem()) {
            const std::string tag = x.GetTagName();
            if (tag == "Folder") {
                p.folders.push_back(x.GetData());
            } else if (tag == "Device") {
                int number = 0;
                if (!ToInt(x.GetAttrib("number"), number)) {
                    error = "The route propagation \"" + p.name + "\" has a device without a valid number.";
                    return false;
                }
                // Keyed by device name: when a name is repeated in the file, the later number
                // wins.
                p.deviceNumbers[x.GetAttrib("name")] = number;
            } else if (tag == "Hop") {
                SavedPropagationHop hop{x.GetAttrib("device"), x.GetAttrib("next"), x.GetAttrib("address"),
                                        0};
                if (!ToInt(x.GetAttrib("state"), hop.state)) {
                    error = "The route propagation \"" + p.name + "\" has a hop without a valid state.";
                    return false;
                }
                p.hops.push_back(hop);
            }
        }
        x.OutOfElem();
        saved.push_back(std::move(p));
    }
    return true;
}
