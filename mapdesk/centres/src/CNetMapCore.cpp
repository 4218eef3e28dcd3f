// Opening a procedure value's map on demand and listing what its page holds.
#include "centres/CNetMapCore.h"

#include "canvas/CNetMap.h"
#include "chartroom/MapPages.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;

// Opens a map file the first time one of its pages is asked for, and reads devices, interfaces and
// links off that page. Every listing goes through GetNetMap, which calls EnsureOpen and then picks
// the page by name, by the current page or as the active one. The file path, the loaded pages and
// the flag for a tried opening belong together: whenever the path is replaced, the other two are
// reset. Addresses are not taken from the map but looked up in the current devstock at the time of
// each call.
CNetMapCore::CNetMapCore() = default;

// The copy takes the path and the page name but not the loaded pages, so it opens the file for
// itself on first use.
CNetMapCore::CNetMapCore(const CNetMapCore& other)
    : m_mapFile(other.m_mapFile), m_currPage(other.m_currPage) {}

CNetMapCore& CNetMapCore::operator=(const CNetMapCore& other) {
    if (this != &other) {
        m_mapFile = other.m_mapFile;
        m_currPage = other.m_currPage;
        // The loaded pages belong to the former path. Clearing the flag as well lets the next call
        // open the new file even if the old one had failed.
        m_pages.reset();
        m_openTried = false;
    }
    return *this;
}

CNetMapCore::~CNetMapCore() = default;

void CNetMapCore::SetMapFile(const std::string& file) {
    // Setting the same path again keeps the loaded pages, and it also keeps a failed opening from
    // being tried again.
    if (file != m_mapFile) {
        m_mapFile = file;
        m_pages.reset();
        m_openTried = false;
    }
}

void CNetMapCore::SetCurrPage(const std::string& page) {
    m_currPage = page;
}

bool CNetMapCore::EnsureOpen() const {
    if (m_pages) {
        return true;
    }
    // An opening is tried once per path. After a failure each further call returns false here
    // without touching the disk, until the path is set to another one or the object is assigned
    // to.
    if (m_openTried || m_mapFile.empty()) {
        return false;
    }
    m_openTried = true;
    auto pages = std::make_unique<chartroom::MapPages>();
    std::error_code ec;
    const fs::path file(m_mapFile);
    bool ok = false;
    // The error_code overloads do not throw. A path that does not exist fails both tests, and ok
    // stays false.
    if (fs::is_directory(file, ec)) {
        // An unpacked map: its page files lie under DGraphs.
        std::vector<fs::path> files;
        // If DGraphs is missing, the iterator is built as an end iterator, the list stays empty
        // and the opening counts as failed.
        for (const auto& entry : fs::directory_iterator(file / "DGraphs", ec)) {
            const std::string ext = entry.path().extension().string();
            if (strcasecmp(ext.c_str(), ".dgraph") == 0 || strcasecmp(ext.c_str(), ".l2map") == 0) {
                files.push_back(entry.path());
            }
        }
        ok = !files.empty() && pages->LoadPages(files);
    } else if (fs::is_regular_file(file, ec)) {
        const std::string ext = file.extension().string();
        const bool pageFile =
            strcasecmp(ext.c_str(), ".dgraph") == 0 || strcasecmp(ext.c_str(), ".l2map") == 0;
        ok = pageFile ? pages->OpenPageFile(file) : pages->OpenPackage(file);
    }
    // Pages are kept only after a full success, so a non-null m_pages means they can be used.
    if (ok) {
        m_pages = std::move(pages);
    }
    return ok;
}

canvas::CNetMap* CNetMapCore::GetNetMap(const std::string& pageName) const {
    if (!EnsureOpen()) {
        return nullptr;
    }
    std::string page = pageName.empty() ? m_currPage : pageName;
    const fs::path pagePath(page);
    const std::string ext = pagePath.extension().string();
    // A page may be named by its file: "Site A.l2map" becomes "Site A", and folders in front are
    // dropped too. Any other ending stays, so "core.v2" is searched as it is.
    if (strcasecmp(ext.c_str(), ".dgraph") == 0 || strcasecmp(ext.c_str(), ".l2map") == 0) {
        page = pagePath.stem().string();
    }
    // With neither an argument nor a current page, the active page is the answer.
    if (page.empty()) {
        return m_pages->GetActiveNetMap();
    }
    const int index = m_pages->FindPage(page);
    return index < 0 ? nullptr : m_pages->GetPage(index);
}

std::vector<std::string> CNetMapCore::GetPageDevices(const std::string& pageName) const {
    std::vector<std::string> names;
    if (canvas::CNetMap* map = GetNetMap(pageName)) {
        for (const canvas::CCompDevice* device : map->GetRealDevices(true)) {
            names.push_back(device->GetDevNmgrID());
        }
    }
    return names;
}

namespace {

IpLocation AddressOf(const GlobalDevstock* topo, const std::string& device, const std::string& iface) {
    if (topo == nullptr) {
        return IpLocation();
    }
    const auto found = topo->FindInterface(device, iface);
    return found ? found->ip : IpLocation();
}

std::string AddressText(const IpLocation& ip) {
    return ip.isNull() ? std::string() : ip.textFormByMaskLen();
}

// Collects the links not marked deleted. The pointers refer to components the map holds, so they
// must not be kept longer than the map's component list stays as it is.
std::vector<const canvas::CCompLink*> LiveLinks(const canvas::CNetMap& map) {
    std::vector<const canvas::CCompLink*> links;
    for (const auto& comp : map.GetComponentList()) {
        if (!comp->IsDeleted() && comp->GetType() == canvas::kTypeLink) {
            if (auto* link = dynamic_cast<const canvas::CCompLink*>(comp.get())) {
                links.push_back(link);
            }
        }
    }
    return links;
}

} // namespace

std::set<CNetMapCore::Interface> CNetMapCore::GetPageInterfaces(const std::string& pageName) const {
    std::set<Interface> result;
    canvas::CNetMap* map = GetNetMap(pageName);
    if (map == nullptr) {
        return result;
    }
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    for (const canvas::CCompLink* link : LiveLinks(*map)) {
        for (int end = 0; end < 2; ++end) {
            const std::string& device = link->GetDevName(end);
            const std::string& port = link->GetPortName(end);
            // An end without a device or port name is not an interface and is left out. An
            // interface without a known address stays in, with a default IpLocation.
            if (!device.empty() && !port.empty()) {
                result.insert({device, port, AddressOf(topo, device, port)});
            }
        }
    }
    return result;
}

// Both ends go in as the link stores them, end 0 as left and end 1 as right. Unlike
// GetPageInterfaces, a link with an unnamed end is still listed.
std::set<CNetMapCore::Link> CNetMapCore::GetPageLinks(const std::string& pageName) const {
    std::set<Link> result;
    canvas::CNetMap* map = GetNetMap(pageName);
    if (map == nullptr) {
        return result;
    }
    const GlobalDevstock* topo = GetCurrentGlobalDevstock();
    for (const canvas::CCompLink* link : LiveLinks(*map)) {
        Link entry;
        entry.leftDevice = link->GetDevName(0);
        entry.leftInterface = link->GetPortName(0);
        entry.leftAddress = AddressText(AddressOf(topo, entry.leftDevice, entry.leftInterface));
        entry.rightDevice = link->GetDevName(1);
        entry.rightInterface = link->GetPortName(1);
        entry.rightAddress = AddressText(AddressOf(topo, entry.rightDevice, entry.rightInterface));
        result.insert(entry);
    }
    return result;
}
