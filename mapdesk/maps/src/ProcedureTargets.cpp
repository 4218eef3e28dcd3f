// The run targets a map hands to the procedure studio, built from the view's
// selection or from the document, kept apart from the view so that they can
// be checked without a window.
#include "maps/ProcedureTargets.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "centres/RunParamTypes.h"
#include "chartroom/CTopologyBaseDoc.h"

#include <set>

namespace maps {

// Turns selected devices, a selected link or the document's map file into run parameters for a
// procedure. Each value is allocated with new and no pointer to it is kept here, so the caller
// takes it over. Where nothing suitable is found, the device list is empty and the other two
// functions return null.
std::vector<QVPESRunParamTypeDataBase*> DeviceTargets(const std::list<canvas::CCompBase*>& selection) {
    std::vector<QVPESRunParamTypeDataBase*> values;
    std::set<std::string> seen;
    for (canvas::CCompBase* obj : selection) {
        const auto* device = dynamic_cast<const canvas::CCompDevice*>(obj);
        if (device == nullptr || !device->IsRealDevice())
            continue;
        const std::string& name = device->GetDevNmgrID();
        // The set keeps the first of equal ids and the selection's order: A, B, A gives targets
        // for A and B. Devices without an id are passed over.
        if (name.empty() || !seen.insert(name).second)
            continue;
        auto* value = new QVPESRunParamTypeDataDevice;
        value->SetDeviceName(name);
        values.push_back(value);
    }
    return values;
}

QVPESRunParamTypeDataBase* LinkTarget(const std::list<canvas::CCompBase*>& selection) {
    for (canvas::CCompBase* obj : selection) {
        const auto* link = dynamic_cast<const canvas::CCompLink*>(obj);
        if (link == nullptr)
            continue;
        auto* value = new QVPESRunParamTypeDataLink;
        // The link is described by device and port names alone; both ends get this same null
        // address.
        const IpLocation none{IpAddress(), 32};
        value->SetLink(link->GetDevName(0), link->GetPortName(0), none, link->GetDevName(1),
                       link->GetPortName(1), none);
        // The first link in the selection wins, and later ones are ignored.
        return value;
    }
    return nullptr;
}

QVPESRunParamTypeDataBase* MapTarget(CTopologyBaseDoc& doc) {
    const std::filesystem::path zip = doc.GetMapPath().GetZipPath();
    std::error_code ec;
    // With the error code, exists returns false on a failed check and does not throw, so such a
    // path gives no target.
    if (zip.empty() || !std::filesystem::exists(zip, ec))
        return nullptr;
    auto* value = new QVPESRunParamTypeDataMap;
    value->SetMapFile(zip.string());
    // Without an active page the target still names the file and leaves the current page unset.
    if (canvas::CNetMap* page = doc.GetPages().GetActiveNetMap())
        value->SetCurrPage(page->GetName() + canvas::PageExtension(page->GetNetMapType()));
    return value;
}

} // namespace maps
