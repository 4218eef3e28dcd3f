// The layered layout of a map's device graph: layers by breadth-first search
// from each group's best-connected device, orders within layers settled by
// barycentre sweeps so that links cross less, everything on a grid of cells.
#include "chartroom/MapAutoLayout.h"

#include "canvas/CNetMap.h"
#include "corelib/StrFormat.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace chartroom {

namespace {

constexpr int kMargin = 60;     // free space at the page's top and left edges
constexpr int kGapX = 40;       // between two cells of a row
constexpr int kGapY = 60;       // between two rows
constexpr int kNameHeight = 20; // the name drawn below a symbol
constexpr int kCharWidth = 7;   // an estimate: the model has no fonts
constexpr int kSweeps = 4;
constexpr int kSiteMargin = 16; // between a site's edge and its devices

using Layers = std::vector<std::vector<int>>;

class DeviceGraph {
public:
    // Devices of different regions (the sites they stand in) are laid out
    // apart, so links between regions do not pull them together.
    DeviceGraph(const canvas::CNetMap& map, const std::function<int(const canvas::CCompDevice&)>& regionOf) {
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted() || c->GetBaseType() != canvas::kBaseDevice ||
                c->GetType() == canvas::kTypeSwitchPort)
                continue;
            auto* dev = static_cast<canvas::CCompDevice*>(c.get());
            m_index.emplace(StlHelper::toUpper(dev->GetName()), static_cast<int>(m_nodes.size()));
            m_nodes.push_back(dev);
            m_region.push_back(regionOf(*dev));
        }
        m_adjacent.resize(m_nodes.size());
        for (const auto& c : map.GetComponentList()) {
            if (c->IsDeleted() || c->GetType() != canvas::kTypeLink)
                continue;
            const auto* link = static_cast<const canvas::CCompLink*>(c.get());
            const int a = IndexOf(link->GetDevName(0));
            const int b = IndexOf(link->GetDevName(1));
            if (a < 0 || b < 0 || a == b || m_region[a] != m_region[b])
                continue;
            m_adjacent[a].insert(b);
            m_adjacent[b].insert(a);
        }
    }

    int Size() const { return static_cast<int>(m_nodes.size()); }
    int Region(int i) const { return m_region[i]; }
    canvas::CCompDevice* Node(int i) const { return m_nodes[i]; }
    const std::set<int>& Adjacent(int i) const { return m_adjacent[i]; }
    int IndexOf(const std::string& name) const {
        const auto it = m_index.find(StlHelper::toUpper(name));
        return it == m_index.end() ? -1 : it->second;
    }

    // The layers of the connected group of start, from its best-connected
    // device (the first one on a tie); every member is marked seen.
    Layers GroupLayers(int start, std::vector<bool>& seen) const {
        std::vector<int> members{start};
        seen[start] = true;
        for (std::size_t k = 0; k < members.size(); ++k)
            for (int n : m_adjacent[members[k]])
                if (!seen[n]) {
                    seen[n] = true;
                    members.push_back(n);
                }
        std::sort(members.begin(), members.end());
        const int root = *std::max_element(members.begin(), members.end(), [this](int a, int b) {
            return m_adjacent[a].size() < m_adjacent[b].size();
        });
        std::map<int, int> layerOf{{root, 0}};
        Layers layers{{root}};
        for (std::size_t l = 0; l < layers.size(); ++l) {
            std::vector<int> next;
            for (int node : layers[l])
                for (int n : m_adjacent[node])
                    if (layerOf.emplace(n, static_cast<int>(l) + 1).second)
                        next.push_back(n);
            if (!next.empty())
                layers.push_back(std::move(next));
        }
        return layers;
    }

    // Reorders each layer by the mean position of its neighbours in the
    // layer before it, down and then up, so that links cross less.
    void Untangle(Layers& layers) const {
        for (int sweep = 0; sweep < kSweeps; ++sweep) {
            const bool down = sweep % 2 == 0;
            const int count = static_cast<int>(layers.size());
            for (int k = 1; k < count; ++k) {
                const int l = down ? k : count - 1 - k;
                const std::vector<int>& ref = layers[down ? l - 1 : l + 1];
                std::map<int, double> pos;
                for (std::size_t i = 0; i < ref.size(); ++i)
                    pos[ref[i]] = static_cast<double>(i);
                std::vector<std::pair<double, int>> keyed;
                for (std::size_t i = 0; i < layers[l].size(); ++i) {
                    const int node = layers[l][i];
                    double sum = 0;
                    int n = 0;
                    for (int a : m_adjacent[node])
                        if (const auto it = pos.find(a); it != pos.end()) {
                            sum += it->second;
                            ++n;
                        }
                    // Scaled to the reference layer, a node without neighbours
                    // there keeps its relative place.
                    const double own = layers[l].size() > 1 ? static_cast<double>(i) * (ref.size() - 1) /
                                                                  (layers[l].size() - 1)
                                                            : 0.0;
                    keyed.emplace_back(n ? sum / n : own, node);
                }
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                for (std::size_t i = 0; i < keyed.size(); ++i)
                    layers[l][i] = keyed[i].second;
            }
        }
    }

private:
    std::vector<canvas::CCompDevice*> m_nodes;
    std::vector<int> m_region;
    std::map<std::string, int> m_index;
    std::vector<std::set<int>> m_adjacent;
};

// Moves a device and the labels it owns by the same distance.
void MoveDevice(canvas::CNetMap& map, canvas::CCompDevice& dev, QPoint center) {
    const QPoint delta = center - dev.Center();
    if (delta.isNull())
        return;
    dev.SetRect(dev.GetRect().translated(delta));
    for (const auto& c : map.GetComponentList()) {
        if (c->IsDeleted() || c->GetType() != canvas::kTypeLabel)
            continue;
        auto* label = static_cast<canvas::CCompLabel*>(c.get());
        if (StlHelper::iequals(label->GetOwnerName(), dev.GetName()))
            label->SetRect(label->GetRect().translated(delta));
    }
}

// Draws a site around the devices that stand in it.
void FitSiteAround(canvas::CCompBase& site, const std::vector<canvas::CCompDevice*>& members) {
    if (members.empty())
        return;
    QRect around;
    for (const canvas::CCompDevice* dev : members)
        around |= dev->GetRect().adjusted(-kCharWidth * 4, 0, kCharWidth * 4, kNameHeight);
    // Room for the site's own name along its top edge.
    site.SetRect(around.adjusted(-kSiteMargin, -kSiteMargin - kNameHeight, kSiteMargin, kSiteMargin));
}

} // namespace

int AutoLayoutMap(canvas::CNetMap& map) {
    // Each site is a region of its own (a device in several lies in the
    // first); devices in no site form the last region.
    std::vector<canvas::CCompBase*> sites;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeSite)
            sites.push_back(c.get());
    const int outside = static_cast<int>(sites.size());
    const DeviceGraph graph(map, [&](const canvas::CCompDevice& dev) {
        for (std::size_t s = 0; s < sites.size(); ++s)
            if (sites[s]->GetRect().contains(dev.Center()))
                return static_cast<int>(s);
        return outside;
    });
    if (graph.Size() == 0)
        return 0;

    // One cell fits the largest symbol with its name under it.
    int symbolW = 1, symbolH = 1, nameW = 0;
    for (int i = 0; i < graph.Size(); ++i) {
        const canvas::CCompDevice* dev = graph.Node(i);
        symbolW = std::max(symbolW, dev->GetRect().width());
        symbolH = std::max(symbolH, dev->GetRect().height());
        nameW = std::max(nameW, static_cast<int>(dev->GetName().size()) * kCharWidth);
    }
    const int cellW = std::max(symbolW, nameW) + kGapX;
    const int cellH = symbolH + kNameHeight + kGapY;
    // Room for a site's name, and below any title box in the page's head.
    int top = kMargin + kNameHeight + kSiteMargin;
    for (const auto& c : map.GetComponentList())
        if (!c->IsDeleted() && c->GetType() == canvas::kTypeRichText && c->GetRect().top() < top)
            top = std::max(top, c->GetRect().bottom() + kGapY);
    const auto place = [&](int node, double column, int row, int left) {
        const QPoint center(left + static_cast<int>(column * cellW) + cellW / 2,
                            top + row * cellH + symbolH / 2);
        MoveDevice(map, *graph.Node(node), center);
    };

    // Regions side by side; in each, its connected groups side by side and
    // its devices without links in rows below them.
    std::vector<bool> seen(graph.Size(), false);
    int left = kMargin;
    for (int region = 0; region <= outside; ++region) {
        const int regionLeft = left;
        std::vector<int> alone;
        std::vector<canvas::CCompDevice*> members;
        int rows = 0;
        for (int i = 0; i < graph.Size(); ++i) {
            if (seen[i] || graph.Region(i) != region)
                continue;
            if (graph.Adjacent(i).empty()) {
                seen[i] = true;
                alone.push_back(i);
                continue;
            }
            Layers layers = graph.GroupLayers(i, seen);
            graph.Untangle(layers);
            std::size_t width = 0;
            for (const auto& layer : layers)
                width = std::max(width, layer.size());
            for (std::size_t l = 0; l < layers.size(); ++l) {
                const double indent = (static_cast<double>(width) - layers[l].size()) / 2;
                for (std::size_t k = 0; k < layers[l].size(); ++k) {
                    place(layers[l][k], indent + k, static_cast<int>(l), left);
                    members.push_back(graph.Node(layers[l][k]));
                }
            }
            left += static_cast<int>(width) * cellW;
            rows = std::max(rows, static_cast<int>(layers.size()));
        }
        const int columns = std::max(4, (left - regionLeft) / cellW);
        for (std::size_t k = 0; k < alone.size(); ++k) {
            place(alone[k], static_cast<double>(k % columns), rows + static_cast<int>(k / columns),
                  regionLeft);
            members.push_back(graph.Node(alone[k]));
        }
        if (!alone.empty())
            left = std::max(left, regionLeft +
                                      static_cast<int>(std::min<std::size_t>(alone.size(), columns)) * cellW);
        if (members.empty())
            continue;
        if (region < outside)
            FitSiteAround(*sites[region], members);
        left += cellW; // a free column between regions
    }

    const QRect extent = map.GetExtent();
    const QSize size = map.GetNetMapSize();
    map.SetNetMapSize(QSize(std::max(size.width(), extent.right() + kMargin),
                            std::max(size.height(), extent.bottom() + kMargin)));
    map.InvalidateFinder();
    map.SetModified(true);
    return graph.Size();
}

} // namespace chartroom
