// The map and map-object sources: rows made from the page when the source
// is made, shown read-only.
#include "chartroom/MapProperties.h"

#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"

#include "canvas/CDrawObject.h"
#include "canvas/CNetMap.h"
#include "canvas/CompPath.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"
#include "xtp/PropertyGrid.h"

namespace chartroom {

// The first row with the caption wins. A missing row and an empty value both give an empty string,
// which CreateDrawObjectProperty relies on for objects without a name.
std::string PropertyRows::Value(const std::string& caption) const {
    for (const auto& [c, v] : rows)
        if (c == caption)
            return v;
    return {};
}

namespace {
// Any type other than kMapL2 reads as Layer 3.
std::string mapKind(int type) {
    return type == canvas::kMapL2 ? "Layer 2" : "Layer 3";
}
std::string yesNo(bool b) {
    return b ? "Yes" : "No";
}
} // namespace

// The view may be null. Then there is no document to ask: the file comes from the map, the page
// count is 1, and the lock alone decides Read Only.
PropertyRows MapRows(const canvas::CNetMap& map, CTopologyBaseView* view) {
    PropertyRows out{"Map", {}};
    CTopologyBaseDoc* doc = view ? view->GetDocument() : nullptr;
    std::string file = doc ? doc->GetPathName().str() : std::string();
    if (file.empty())
        file = map.GetFullName().string();
    size_t links = 0;
    // Deleted components can still be in the list, so they are skipped to keep the count to the
    // links that remain.
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && dynamic_cast<const canvas::CCompLink*>(c.get()))
            ++links;
    const bool readOnly = map.IsLock() || (view && view->GetMapEditCtrl()->IsReadOnly());
    out.rows = {{"Name", map.GetName()},
                {"Type", mapKind(map.GetNetMapType())},
                {"File", file.empty() ? std::string("Not saved") : file},
                {"Pages", std::to_string(doc ? doc->GetPages().GetPageCount() : 1)},
                {"Devices", std::to_string(map.GetRealDevices().size())},
                {"Links", std::to_string(links)},
                {"Read Only", yesNo(readOnly)}};
    return out;
}

namespace {
std::string colourText(const QColor& c) {
    return c.name().toStdString();
}

// The topology decides first: the first link that touches device and port of end 0 and the device
// of end 1 gives the kind. The port of end 1 is not compared. With no topology or no such link,
// the map's own type is used, and without a map the answer is Layer 3.
std::string linkKind(const canvas::CCompLink& link, CTopologyBaseView* view) {
    if (const GlobalDevstock* topo = GetCurrentGlobalDevstock(false)) {
        for (const LinkEntry& l : topo->GetLinks())
            if (l.touches(link.GetDevName(0), link.GetPortName(0)) && l.touches(link.GetDevName(1)))
                return l.kind == LinkEntry::Kind::L2 ? "Layer 2" : "Layer 3";
    }
    canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    return mapKind(map ? map->GetNetMapType() : canvas::kMapL3);
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    // The separator depends on the text so far, not on the position: "a" and "b" give "a / b",
    // while an empty first line leaves no leading separator.
    for (const auto& l : lines)
        out += (out.empty() ? "" : " / ") + l;
    return out;
}
} // namespace

namespace {
// A drawn branch: the path it belongs to, its ends, how it ended and the
// devices it crosses.
PropertyRows PathRows(const canvas::CPathLinkBezier& branch, CTopologyBaseView* view) {
    // Without a view, a map or a matching path object the row stays, with an empty name.
    const canvas::CNetMap* map = view ? view->GetNetMap() : nullptr;
    const canvas::CCompPathlet* path = map ? map->GetPathlet(branch.GetPathId()) : nullptr;
    // The path object's caption reads "Path: " and the path's name.
    std::string name = path ? path->GetName() : std::string();
    // A search limited to position 0 matches at the start alone, so "Path: Core" becomes "Core"
    // and a name with "Path: " further in is kept whole.
    if (name.rfind("Path: ", 0) == 0)
        name.erase(0, 6);
    std::string crossed;
    for (const canvas::PathHopData& hop : branch.GetHops())
        crossed += (crossed.empty() ? "" : " > ") + hop.device;
    // Branch numbers are shown from one: branch 0 is "Primary" and branch 1 is "2". The result is
    // the end for a branch that was reached or has no reason, and otherwise the reason it stopped.
    return {
        "Path",
        {{"Type", "Path"},
         {"Name", name},
         {"Branch",
          branch.GetBranch() == 0 ? std::string("Primary") : std::to_string(branch.GetBranch() + 1)},
         {"Source", branch.GetSource()},
         {"Destination", branch.GetDestination()},
         {"Result", branch.IsReached() || branch.GetReason().empty() ? branch.GetEnd() : branch.GetReason()},
         {"Devices", crossed}}};
}
} // namespace

// The first test that matches decides the rows, so moving one can change the category of an object
// that meets two of them. The last return takes whatever is left and shows its type number, so no
// object goes without rows.
PropertyRows DrawObjectRows(const canvas::CDrawObject& object, CTopologyBaseView* view) {
    using namespace canvas;
    if (const auto* branch = dynamic_cast<const CPathLinkBezier*>(&object))
        return PathRows(*branch, view);
    if (const auto* link = dynamic_cast<const CCompLink*>(&object)) {
        return {"Link",
                {{"Device 1", link->GetDevName(0)},
                 {"Port 1", link->GetPortName(0)},
                 {"Device 2", link->GetDevName(1)},
                 {"Port 2", link->GetPortName(1)},
                 {"Kind", linkKind(*link, view)},
                 {"Width", std::to_string(link->GetWidth())},
                 {"Color", colourText(link->GetColor())}}};
    }
    if (const auto* label = dynamic_cast<const CCompLabel*>(&object)) {
        PropertyRows out{"Label", {{"Type", "Label"}, {"Text", joinLines(label->GetTexts())}}};
        // The owner row is left out, not shown empty, when the label has no owner.
        if (!label->GetOwnerName().empty())
            out.rows.emplace_back("Owner", label->GetOwnerName());
        return out;
    }
    if (const auto* text = dynamic_cast<const CCompText*>(&object)) {
        // Map notes and plain texts share one class; the type code tells them apart in the Type
        // row, but the category is "Text" for both.
        return {"Text",
                {{"Type", object.GetType() == kTypeMapNote ? "Map Note" : "Text"},
                 {"Text", text->GetText()},
                 {"Color", colourText(text->GetTextColor())}}};
    }
    if (dynamic_cast<const CCompSite*>(&object))
        return {"Site", {{"Type", "Site"}, {"Name", object.GetName()}}};
    if (object.GetBaseType() == kBaseShape)
        return {"Shape", {{"Type", "Shape"}, {"Name", object.GetName()}}};
    if (object.GetType() == kTypeNoteHyperlink)
        return {"Note", {{"Type", "Note with Hyperlink"}, {"Name", object.GetName()}}};
    if (object.GetType() == kTypeDeviceGroup)
        return {"Device Group", {{"Type", "Device Group"}, {"Name", object.GetName()}}};
    // A device is named by its GetDevNmgrID value, unlike the shapes and sites above, which use
    // GetName.
    if (const auto* device = dynamic_cast<const CCompDevice*>(&object))
        return {"Device", {{"Type", "Device Symbol"}, {"Name", device->GetDevNmgrID()}}};
    return {"Object", {{"Type", "Object " + std::to_string(object.GetType())}, {"Name", object.GetName()}}};
}

void CRowsProperty::SetDockingPaneTitle() {
    SetPaneTitle("Properties: " + m_title);
}

// The values are text copied when the rows were made, so an edit in the grid would never reach the
// map; that is why the items are set read-only. The grid's category takes over the items created
// here.
void CRowsProperty::FillProperty(CXTPPropertyGrid* grid, bool) {
    CXTPPropertyGridItem* cat = grid->AddCategory(m_rows.category.c_str());
    for (const auto& [caption, value] : m_rows.rows) {
        auto* item = cat->AddChildItem(new CXTPPropertyGridItem(caption.c_str(), value.c_str()));
        item->SetReadOnly(TRUE);
    }
}

} // namespace chartroom

CBaseProperty* ChartroomCenter::CreateMapProperty(canvas::CNetMap* map, CTopologyBaseView* view) {
    if (!map)
        return nullptr;
    return new chartroom::CRowsProperty(chartroom::MapRows(*map, view), map->GetName());
}

CBaseProperty* ChartroomCenter::CreateDrawObjectProperty(canvas::CDrawObject* object,
                                                         CTopologyBaseView* view) {
    if (!object)
        return nullptr;
    chartroom::PropertyRows rows = chartroom::DrawObjectRows(*object, view);
    // Category and name are read before the rows are moved away below. A site called "Paris" gets
    // the title "Site Paris"; links, labels and texts have no Name row and keep the category
    // alone.
    std::string title = rows.category;
    if (const std::string name = rows.Value("Name"); !name.empty())
        title += " " + name;
    return new chartroom::CRowsProperty(std::move(rows), title);
}
