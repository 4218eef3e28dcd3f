// A map named by its file and current page, opened only when someone asks
// for its content. Procedure values of the map type hold one, so that a value
// can be stored, copied and compared without the map being open in a window.
#pragma once

#include "netprims/IpAddress.h"

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace canvas {
class CNetMap;
}
namespace chartroom {
class MapPages;
}

class CNetMapCore {
public:
    // One interface on the page: device, interface name and its address.
    struct Interface {
        std::string device;
        std::string name;
        IpLocation address;
        auto operator<=>(const Interface&) const = default;
    };
    // One link of the page with its two ends.
    struct Link {
        std::string leftDevice, leftInterface, leftAddress;
        std::string rightDevice, rightInterface, rightAddress;
        int linkType = 1;
        auto operator<=>(const Link&) const = default;
    };

    CNetMapCore();
    CNetMapCore(const CNetMapCore& other);
    CNetMapCore& operator=(const CNetMapCore& other);
    ~CNetMapCore();

    // The map's package (".map"), its unpacked folder, or one page file.
    const std::string& GetMapFile() const { return m_mapFile; }
    void SetMapFile(const std::string& file);
    // The page's name followed by its page extension ("WAN.dgraph").
    const std::string& GetCurrPage() const { return m_currPage; }
    void SetCurrPage(const std::string& page);

    // The named page (empty: the current page), opening the map on first use;
    // null when the map or the page cannot be had.
    canvas::CNetMap* GetNetMap(const std::string& pageName = {}) const;

    // Contents of a page (empty name: the current page). Addresses come from
    // the open workspace's topology and stay null without one.
    std::vector<std::string> GetPageDevices(const std::string& pageName = {}) const;
    std::set<Interface> GetPageInterfaces(const std::string& pageName = {}) const;
    std::set<Link> GetPageLinks(const std::string& pageName = {}) const;

private:
    bool EnsureOpen() const;

    std::string m_mapFile;
    std::string m_currPage;
    mutable std::unique_ptr<chartroom::MapPages> m_pages;
    mutable bool m_openTried = false;
};
