// The map page model: components, lookups, hit testing and the page file.
#include "canvas/CNetMap.h"

#include "canvas/CompPath.h"
#include "canvas/PathGeometry.h"

#include "canvas/MapPageXml.h"
#include "corelib/QVLastError.h"

#include <QLineF>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace canvas {

namespace {

// Keeps a page's components in one owning list and answers lookups, hit tests and link geometry
// from it. Deletion is a flag: marked components stay in the list until they are purged, so most
// queries skip them. Device lookups go through a name index that must be invalidated whenever the
// list changes, since it holds raw pointers. Links store only device names, so their lines are
// worked out from the devices' positions, and IndexParallelLinks must have run for links of one
// pair to be spread apart. Loading fills a scratch page first and then takes over its contents.
std::string Upper(const std::string& s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

bool SameNoCase(const std::string& a, const std::string& b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// Drawing layer of a component: sites at the bottom, then links, devices and
// texts on top. Hit testing walks the layers from the top.
int LayerOf(const CCompBase& c) {
    if (c.GetType() == kTypeSite || c.GetBaseType() == kBaseShape)
        return 0;
    if (c.GetType() == kTypeLink || c.GetType() == kTypePathLink)
        return 1;
    if (c.GetBaseType() == kBaseDevice)
        return 2;
    return 3;
}

} // namespace

const char* PageExtension(int mapType) {
    return mapType == kMapL2 ? ".l2map" : ".dgraph";
}

// ---------------------------------------------------------------- finder

void CMapCompFinder::Rebuild() const {
    // Deleted devices are indexed as well and filtered by FindDevice, so setting or clearing the
    // flag needs no rebuild. Several devices may share one key.
    m_byName.clear();
    for (const auto& c : m_map.GetComponentList()) {
        if (c->GetBaseType() == kBaseDevice)
            m_byName[Upper(c->GetName())].push_back(static_cast<CCompDevice*>(c.get()));
    }
    m_valid = true;
}

CCompBase* CMapCompFinder::FindLinkObj(const std::string& name, int type) const {
    for (const auto& c : m_map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == type && SameNoCase(c->GetName(), name))
            return c.get();
    return nullptr;
}

// Looks in the index as it stands and, on a miss, rebuilds it once and looks again. If SW1 was
// renamed SW2, a search for SW2 misses the old index and succeeds on the second attempt.
CCompDevice* CMapCompFinder::FindDevice(const std::string& name, bool caseSensitive) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_valid)
            Rebuild();
        auto it = m_byName.find(Upper(name));
        if (it != m_byName.end()) {
            for (CCompDevice* d : it->second) {
                if (d->IsDeleted())
                    continue;
                // The current name is compared again because the index key may be from before a
                // rename.
                if (caseSensitive ? d->GetName() == name : SameNoCase(d->GetName(), name))
                    return d;
            }
        }
        m_valid = false; // a component may have been renamed since the index was built
    }
    return nullptr;
}

CCompLink* CMapCompFinder::FindLink(const std::string& dev0, const std::string& port0,
                                    const std::string& dev1, const std::string& port1) const {
    for (const auto& c : m_map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != kTypeLink)
            continue;
        auto* l = static_cast<CCompLink*>(c.get());
        // The ends of a link have no fixed order, so the second pass tries the same link with its
        // ends swapped.
        for (int e = 0; e < 2; ++e) {
            if (SameNoCase(l->GetDevName(e), dev0) && SameNoCase(l->GetPortName(e), port0) &&
                SameNoCase(l->GetDevName(1 - e), dev1) && SameNoCase(l->GetPortName(1 - e), port1))
                return l;
        }
    }
    return nullptr;
}

CCompSwitchPort* CMapCompFinder::FindSwitchPort(const std::string& switchName,
                                                const std::string& port) const {
    for (const auto& c : m_map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != kTypeSwitchPort)
            continue;
        auto* p = static_cast<CCompSwitchPort*>(c.get());
        if (SameNoCase(p->GetSwitchName(), switchName) && SameNoCase(p->GetName(), port))
            return p;
    }
    return nullptr;
}

// Unlike the searches by name, this one also returns components marked as deleted.
CCompBase* CMapCompFinder::FindById(ObjectId id) const {
    for (const auto& c : m_map.GetComponentList())
        if (c->GetId() == id)
            return c.get();
    return nullptr;
}

// ---------------------------------------------------------------- map

CNetMap::CNetMap() : m_finder(*this) {}
CNetMap::~CNetMap() = default;

void CNetMap::SetActiveZoom(double zoom) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
}

QSize CNetMap::GetZoomSize() const {
    // Rounds to the nearest pixel: a width of 1001 at zoom 0.5 gives 501.
    return QSize(static_cast<int>(std::lround(m_size.width() * m_zoom)),
                 static_cast<int>(std::lround(m_size.height() * m_zoom)));
}

CCompBase* CNetMap::AddComponent(std::unique_ptr<CCompBase> comp) {
    if (!comp)
        return nullptr;
    // An id of zero means none was given yet; an existing id is kept.
    if (comp->GetId() == 0)
        comp->SetId(NewObjectId());
    m_comps.push_back(std::move(comp));
    m_finder.Invalidate();
    // The list holds pointers, so the returned address stays valid while other components are
    // added.
    return m_comps.back().get();
}

CCompDevice* CNetMap::AddDeviceComponent(const QRect& rect, int deviceType, int symbolId) {
    // IsDeviceType accepts only values from 0 to 0xFFFF, so the cast to 16 bits below loses
    // nothing.
    if (m_locked || !CCompDevice::IsDeviceType(deviceType) || deviceType == kTypeSwitchPort)
        return nullptr;
    std::unique_ptr<CCompDevice> device =
        deviceType == kTypeSwitch ? std::make_unique<CCompSwitch>()
                                  : std::make_unique<CCompDevice>(static_cast<std::uint16_t>(deviceType));
    device->SetRect(rect);
    device->SetSymbolID(symbolId);
    return static_cast<CCompDevice*>(AddComponent(std::move(device)));
}

void ColorCategory::AddDevice(const std::string& device) {
    // Names are compared without case, and the spelling added first stays.
    for (const std::string& d : devices)
        if (SameNoCase(d, device))
            return;
    devices.push_back(device);
}

bool CNetMap::AddColorCategory(std::unique_ptr<ColorCategory> category) {
    // Category names are compared with case, unlike device names. A rejected category is destroyed
    // on return, because the call has taken ownership.
    if (!category || category->name.empty() || FindColorCategory(category->name))
        return false;
    m_categories.push_back(std::move(category));
    return true;
}

ColorCategory* CNetMap::FindColorCategory(const std::string& name) const {
    for (const auto& c : m_categories)
        if (c->name == name)
            return c.get();
    return nullptr;
}

bool CNetMap::RemoveColorCategory(const std::string& name) {
    // Pointers to the category obtained from FindColorCategory are invalid after this. Devices
    // keep the colour they were given until it is cleared.
    return std::erase_if(m_categories, [&name](const auto& c) { return c->name == name; }) > 0;
}

void CNetMap::ClearDeviceBackColors(bool removeCategories) {
    for (const auto& c : m_comps)
        if (auto* device = dynamic_cast<CCompDevice*>(c.get()))
            device->SetBackColor(QColor());
    if (removeCategories)
        m_categories.clear();
}

void CNetMap::ApplyDeviceBackColors() {
    // Categories are applied in list order, so a device named in two of them ends with the colour
    // of the later one. Colours from earlier calls are not reset here.
    for (const auto& category : m_categories)
        for (const std::string& name : category->devices)
            if (CCompDevice* device = m_finder.FindDevice(name))
                device->SetBackColor(category->color);
}

void CNetMap::DeleteAllComponent() {
    // Destroys the components at once instead of marking them, so no pointer to them may be used
    // afterwards.
    m_comps.clear();
    m_finder.Invalidate();
}

void CNetMap::PurgeDeleted() {
    // Components marked as deleted are destroyed here, so nothing that could bring them back or
    // read them may still hold their pointers.
    std::erase_if(m_comps, [](const auto& c) { return c->IsDeleted(); });
    m_finder.Invalidate();
}

std::vector<CCompDevice*> CNetMap::GetRealDevices(bool) const {
    std::vector<CCompDevice*> out;
    for (const auto& c : m_comps) {
        if (c->IsDeleted() || c->GetBaseType() != kBaseDevice)
            continue;
        auto* d = static_cast<CCompDevice*>(c.get());
        if (d->IsRealDevice())
            out.push_back(d);
    }
    return out;
}

std::vector<CCompDevice*> CNetMap::GetDeletedRealDevices(bool onlyReal) const {
    std::vector<CCompDevice*> out;
    for (const auto& c : m_comps) {
        if (!c->IsDeleted() || c->GetBaseType() != kBaseDevice)
            continue;
        auto* d = static_cast<CCompDevice*>(c.get());
        // A device deleted here but still on the page under the same name was
        // replaced, not removed; its side files stay.
        if ((!onlyReal || d->IsRealDevice()) && !m_finder.FindDevice(d->GetName()))
            out.push_back(d);
    }
    return out;
}

std::vector<CCompLink*> CNetMap::GetLinksOf(const std::string& device) const {
    std::vector<CCompLink*> out;
    for (const auto& c : m_comps) {
        if (c->IsDeleted() || c->GetType() != kTypeLink)
            continue;
        auto* l = static_cast<CCompLink*>(c.get());
        // One test covers both ends, so a link from a device to itself is listed once.
        if (SameNoCase(l->GetDevName(0), device) || SameNoCase(l->GetDevName(1), device))
            out.push_back(l);
    }
    return out;
}

// Gives the ends of the line as drawn, or false with from and to untouched when either end is not
// on the page. The sideways offset comes from the index last built by IndexParallelLinks.
bool CNetMap::GetLinkLine(const CCompLink& link, QPoint& from, QPoint& to) const {
    // A link ends on a device, or on a site (the overview map joins sites).
    const auto end = [this](const std::string& name) -> const CCompBase* {
        if (const CCompDevice* d = m_finder.FindDevice(name))
            return d;
        return m_finder.FindLinkObj(name, kTypeSite);
    };
    const CCompBase* a = end(link.GetDevName(0));
    const CCompBase* b = end(link.GetDevName(1));
    if (!a || !b)
        return false;
    from = a->Center();
    to = b->Center();
    // Links between the same two devices are drawn side by side, spread
    // evenly about the line between the centres, so none hides another.
    const auto place = m_parallel.find(&link);
    // With both centres at the same point there is no direction to take a normal from, so the
    // offset is skipped.
    if (place != m_parallel.end() && from != to) {
        const int count = static_cast<int>(m_parallelPairs[place->second.pair].size());
        constexpr double kSpacing = 12.0;
        // The normal is taken in one direction for the pair whichever end comes first.
        const bool forward = std::tie(from.rx(), from.ry()) < std::tie(to.rx(), to.ry());
        const QLineF line = forward ? QLineF(from, to) : QLineF(to, from);
        const QLineF normal = line.normalVector().unitVector();
        // The offsets are symmetric about zero: two links get -6 and 6, three get -12, 0 and 12.
        const double shift = (place->second.index - (count - 1) / 2.0) * kSpacing;
        const QPoint delta(qRound(normal.dx() * shift), qRound(normal.dy() * shift));
        // Both ends move by the same rounded offset, which keeps the line parallel to the one
        // between the centres.
        from += delta;
        to += delta;
    }
    return true;
}

// Groups live links by the two devices they join and gives each link its place in the group. The
// index keeps raw pointers, so it has to be built anew after links are added, removed or attached
// elsewhere.
void CNetMap::IndexParallelLinks() const {
    m_parallel.clear();
    m_parallelPairs.clear();
    std::unordered_map<std::string, size_t> pairs;
    std::vector<std::vector<const CCompLink*>> all;
    for (const auto& c : m_comps) {
        if (c->IsDeleted() || c->GetType() != kTypeLink)
            continue;
        const auto& link = static_cast<const CCompLink&>(*c);
        std::string a = link.GetDevName(0), b = link.GetDevName(1);
        std::transform(a.begin(), a.end(), a.begin(), [](unsigned char ch) { return std::toupper(ch); });
        std::transform(b.begin(), b.end(), b.begin(), [](unsigned char ch) { return std::toupper(ch); });
        // Sorting the two names gives links drawn from A to B and from B to A the same key.
        if (b < a)
            std::swap(a, b);
        // The line break keeps the names apart, so AB with C differs from A with BC. The value is
        // the slot the next group will take in all.
        const auto [it, added] = pairs.emplace(a + '\n' + b, all.size());
        if (added)
            all.emplace_back();
        all[it->second].push_back(&link);
    }
    for (auto& links : all) {
        // A single link gets no entry, and GetLinkLine then leaves it on the line between the
        // centres.
        if (links.size() < 2)
            continue;
        const size_t pair = m_parallelPairs.size();
        for (size_t i = 0; i < links.size(); ++i)
            m_parallel[links[i]] = {pair, static_cast<int>(i)};
        // The links are moved out last, because the loop above still reads them.
        m_parallelPairs.push_back(std::move(links));
    }
}

std::vector<const CCompLink*> CNetMap::ParallelLinksBefore(const CCompLink& link) const {
    const auto place = m_parallel.find(&link);
    if (place == m_parallel.end())
        return {};
    const auto& links = m_parallelPairs[place->second.pair];
    // For the third link of a group this returns the first two; for the first link it is empty.
    return {links.begin(), links.begin() + place->second.index};
}

bool CNetMap::IsLabelOwnerGone(const CCompLabel& label) const {
    const std::string& owner = label.GetOwnerName();
    // A label without an owner stands by itself and never counts as orphaned.
    if (owner.empty() || m_finder.FindDevice(owner))
        return false;
    // The owner may also be a link, a site or another named component. Labels are left out, or a
    // label bearing its owner's name would keep itself alive.
    return std::none_of(m_comps.begin(), m_comps.end(), [&](const auto& c) {
        return !c->IsDeleted() && c->GetType() != kTypeLabel && SameNoCase(c->GetName(), owner);
    });
}

CCompBase* CNetMap::HitTest(QPoint pt, int tol) const {
    // Links may have changed since the last call, and GetLinkLine below reads this index for the
    // offsets.
    IndexParallelLinks();
    for (int layer = 3; layer >= 0; --layer) {
        // Within a layer the list is walked backwards, so of two overlapping components the one
        // added later is hit.
        for (auto it = m_comps.rbegin(); it != m_comps.rend(); ++it) {
            const CCompBase& c = **it;
            if (c.IsDeleted() || LayerOf(c) != layer)
                continue;
            // A branch of a path is hit near its curve.
            if (c.GetType() == kTypePathLink) {
                const auto& l = static_cast<const CPathLinkBezier&>(c);
                // The width is added to the tolerance, so a thick branch can be taken further from
                // its curve.
                if (DistanceToPathLink(*this, l, pt) <= tol + l.GetWidth())
                    return it->get();
                continue;
            }
            if (c.GetType() == kTypeLink) {
                QPoint a, b;
                const auto& l = static_cast<const CCompLink&>(c);
                if (GetLinkLine(l, a, b) && DistanceToSegment(pt, a, b) <= tol + l.GetWidth())
                    return it->get();
            } else if (const auto* shape = dynamic_cast<const CCompSimple*>(&c)) {
                // A line is hit near it, an empty shape on its outline, a
                // filled one anywhere inside.
                const int reach = tol + shape->GetLineWidth();
                if (shape->IsStroke()) {
                    const std::vector<QPointF> points = shape->GetStroke();
                    // Each pair of neighbouring points is tested as a segment, hence the start at
                    // 1.
                    for (size_t i = 1; i < points.size(); ++i)
                        if (DistanceToSegment(pt, points[i - 1].toPoint(), points[i].toPoint()) <= reach)
                            return it->get();
                    continue;
                }
                if (shape->IsLine()) {
                    QPoint a, b;
                    shape->GetLine(a, b);
                    if (DistanceToSegment(pt, a, b) <= reach)
                        return it->get();
                    continue;
                }
                const QRect outer = c.GetRect().adjusted(-reach, -reach, reach, reach);
                // With a tolerance of 3 and a line width of 1 the reach is 4, so a large empty
                // shape is hit from 4 pixels outside its edge to 4 pixels inside.
                const QRect inner = c.GetRect().adjusted(reach, reach, -reach, -reach);
                if (outer.contains(pt) && (shape->IsFilled() || !inner.contains(pt)))
                    return it->get();
            } else if (c.GetType() == kTypeSite) {
                // A site is taken by its frame and title, so that a click or a
                // rubber band inside it reaches what it holds.
                const QRect outer = c.GetRect().adjusted(-tol, -tol, tol, tol);
                // The top 20 pixels count as the title; the other three sides are hit only within
                // the tolerance.
                const QRect inner = c.GetRect().adjusted(tol, 20, -tol, -tol);
                if (outer.contains(pt) && !inner.contains(pt))
                    return it->get();
            } else {
                // A device is also hit on its name below the symbol.
                const int below = c.GetBaseType() == kBaseDevice ? 16 : 0;
                // Labels of a vanished owner are not drawn, so they are not hit either.
                if (c.GetRect().adjusted(-tol, -tol, tol, tol + below).contains(pt) &&
                    !(c.GetType() == kTypeLabel && IsLabelOwnerGone(static_cast<const CCompLabel&>(c))))
                    return it->get();
            }
        }
    }
    return nullptr;
}

void CNetMap::AddDefaultMapNote() {
    // A note marked as deleted also counts, so a page whose note was removed gets no new one until
    // the list is purged.
    for (const auto& c : m_comps)
        if (c->GetType() == kTypeMapNote)
            return;
    auto note = std::make_unique<CCompText>(kTypeMapNote);
    note->SetName("Map Note");
    // Right of the view's zoom box, which covers the page's top left corner.
    note->SetRect(QRect(150, 10, 160, 40));
    AddComponent(std::move(note));
}

QRect CNetMap::GetExtent() const {
    QRect r;
    for (const auto& c : m_comps) {
        // Links are left out because their lines run between components that are counted already.
        // A page with nothing else gives a null rectangle.
        if (c->IsDeleted() || c->GetType() == kTypeLink || c->GetType() == kTypeMapNote)
            continue;
        r = r.united(c->GetRect());
    }
    return r;
}

bool CNetMap::LoadHead() {
    // Reads straight into this page, without the scratch copy that Load uses.
    return MapPageXml::ReadFile(m_fullName, *this, true);
}

bool CNetMap::Load() {
    // Read into a scratch page first, so a bad file leaves this page whole.
    CNetMap scratch;
    scratch.SetFullName(m_fullName);
    if (!MapPageXml::ReadFile(m_fullName, scratch, false))
        return false;
    // Fields are copied one by one, so a page setting that the reader fills reaches this page only
    // if it is listed here.
    m_id = scratch.m_id;
    m_type = scratch.m_type;
    m_status = scratch.m_status;
    m_back = scratch.m_back;
    m_showNotes = scratch.m_showNotes;
    m_showAlarmIcon = scratch.m_showAlarmIcon;
    m_zoom = scratch.m_zoom;
    m_size = scratch.m_size;
    m_locked = scratch.m_locked;
    m_showCheckFail = scratch.m_showCheckFail;
    m_topologyType = scratch.m_topologyType;
    m_showVendorModel = scratch.m_showVendorModel;
    m_showMngIp = scratch.m_showMngIp;
    m_showIosVersion = scratch.m_showIosVersion;
    m_showSerialNumber = scratch.m_showSerialNumber;
    m_showDevType = scratch.m_showDevType;
    m_diffs.clear();
    // A name set before loading wins over the one in the file.
    if (m_name.empty())
        m_name = scratch.m_name;
    // This destroys the former components, so selections and other pointers into the page must be
    // dropped. The finder stays bound to this page and only its index has to go.
    m_comps = std::move(scratch.m_comps);
    m_finder.Invalidate();
    m_needSaveDlg = false;
    SetModified(false);
    return true;
}

bool CNetMap::Save() {
    if (m_fullName.empty()) {
        QVLastError::Instance()->SetQVError("The map page \"" + m_name + "\" has no file name.");
        return false;
    }
    const int oldStatus = m_status;
    // The status is set before writing so that the writer sees the new value, and it is put back
    // if the write fails. The page then also stays marked as modified.
    m_status = kStatusComplete;
    if (!MapPageXml::WriteFile(*this, m_fullName)) {
        m_status = oldStatus;
        return false;
    }
    SetModified(false);
    return true;
}

// Replaces all earlier results, so devices no longer on the page drop out. Without a comparer each
// device gets a default difference.
void CNetMap::CompareAllDevicesBetweenMapAndWorkspace(const DeviceComparer& compare) {
    m_diffs.clear();
    for (const CCompDevice* dev : GetRealDevices(true))
        m_diffs[dev->GetName()] = compare ? compare(*dev) : DeviceDifference{};
}

bool CNetMap::IsCheckFailed(const std::string& device) const {
    // The results are keyed by the name as spelled on the page, so case matters here. A device
    // that was not compared counts as not failed.
    const auto it = m_diffs.find(device);
    return it != m_diffs.end() && it->second.code != 0;
}

} // namespace canvas
