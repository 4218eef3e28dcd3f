// Small maps shared by the Canvas tests.
#pragma once

#include "canvas/CNetMap.h"

#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

namespace canvas::test {

// A device centred on (x, y).
inline CCompDevice* AddDevice(CNetMap& map, const std::string& name, int x, int y,
                              std::uint16_t type = kTypeRouter) {
    auto d = std::make_unique<CCompDevice>(type);
    d->SetName(name);
    d->SetRect(QRect(x - 20, y - 20, 40, 40));
    return static_cast<CCompDevice*>(map.AddComponent(std::move(d)));
}

inline CCompLink* AddLink(CNetMap& map, const std::string& a, const std::string& pa, const std::string& b,
                          const std::string& pb) {
    auto l = std::make_unique<CCompLink>();
    l->SetEnd(0, a, pa);
    l->SetEnd(1, b, pb);
    return static_cast<CCompLink*>(map.AddComponent(std::move(l)));
}

// Three routers in a row, R1-R2 and R2-R3 linked.
inline void BuildTriangle(CNetMap& map) {
    AddDevice(map, "R1", 100, 100);
    AddDevice(map, "R2", 300, 100, kTypeSwitch);
    AddDevice(map, "R3", 300, 300, kTypeFirewall);
    AddLink(map, "R1", "Gi0/0", "R2", "Gi0/1");
    AddLink(map, "R2", "Gi0/2", "R3", "eth0");
}

// A fresh empty folder under the system temp folder.
inline std::filesystem::path TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("canvas-" + tag + "-XXXXXX")).string();
    return std::filesystem::path(::mkdtemp(pattern.data()));
}

} // namespace canvas::test
