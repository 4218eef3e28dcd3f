// Path calculation on a generated workspace of 5,000 routers: a 100 x 50 grid,
// each router with its own LAN and point-to-point links to its east and south
// neighbours, routing first along the row and then along the column. Reports
// paths per second for random pairs of LAN addresses.
#include "devstock/GlobalDevstock.h"
#include "pathpanel/PathCalculator.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
constexpr int kCols = 100; // x: the second octet
constexpr int kRows = 50;  // y: the third octet

std::string name(int x, int y) {
    return "R" + std::to_string(x) + "-" + std::to_string(y);
}
IpAddress lanHost(int x, int y) {
    return IpAddress((10u << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8) | 10u);
}

struct Grid {
    GlobalDevstock topo;
    MemoryRouteSource routes;
    // The address of (x, y)'s end of the link towards each neighbour.
    std::map<std::pair<int, int>, std::map<char, IpAddress>> linkIp;

    void addIf(const std::string& dev, const std::string& ifName, IpAddress ip, int len) {
        TopoInterface i;
        i.deviceName = dev;
        i.name = ifName;
        i.ip = IpLocation(ip, len);
        topo.AddInterface(i);
    }

    Grid() {
        uint32_t link = (172u << 24) | (16u << 16);
        for (int x = 0; x < kCols; ++x) {
            for (int y = 0; y < kRows; ++y) {
                topo.AddDevice(TopoDevice{name(x, y), 1000, 1000});
                addIf(name(x, y), "Vlan1", IpAddress(lanHost(x, y).toUint() - 9), 24);
            }
        }
        auto connect = [&](int x1, int y1, char d1, int x2, int y2, char d2) {
            addIf(name(x1, y1), std::string("Gi0/") + d1, IpAddress(link + 1), 30);
            addIf(name(x2, y2), std::string("Gi0/") + d2, IpAddress(link + 2), 30);
            linkIp[{x1, y1}][d1] = IpAddress(link + 1);
            linkIp[{x2, y2}][d2] = IpAddress(link + 2);
            link += 4;
        };
        for (int x = 0; x < kCols; ++x) {
            for (int y = 0; y < kRows; ++y) {
                if (x + 1 < kCols) {
                    connect(x, y, 'E', x + 1, y, 'W');
                }
                if (y + 1 < kRows) {
                    connect(x, y, 'S', x, y + 1, 'N');
                }
            }
        }
        for (int x = 0; x < kCols; ++x) {
            for (int y = 0; y < kRows; ++y) {
                std::vector<RouteEntry> table;
                auto via = [&](NetAddress prefix, char dir, int nx, int ny) {
                    const char back = dir == 'E' ? 'W' : dir == 'W' ? 'E' : dir == 'S' ? 'N' : 'S';
                    RouteEntry r;
                    r.code = "O";
                    r.prefix = prefix;
                    r.distance = 110;
                    r.nextHop = linkIp[{nx, ny}][back];
                    r.outInterface = std::string("Gi0/") + dir;
                    table.push_back(r);
                };
                RouteEntry c;
                c.code = "C";
                c.prefix = NetAddress(lanHost(x, y), 24);
                c.outInterface = "Vlan1";
                table.push_back(c);
                for (int ox = 0; ox < kCols; ++ox) {
                    if (ox != x) {
                        via(NetAddress(IpAddress((10u << 24) | (uint32_t(ox) << 16)), 16), ox > x ? 'E' : 'W',
                            ox > x ? x + 1 : x - 1, y);
                    }
                }
                for (int oy = 0; oy < kRows; ++oy) {
                    if (oy != y) {
                        via(NetAddress(lanHost(x, oy), 24), oy > y ? 'S' : 'N', x, oy > y ? y + 1 : y - 1);
                    }
                }
                routes.SetRouteTable(name(x, y), std::move(table));
            }
        }
    }
};

Grid& grid() {
    static Grid g;
    return g;
}

void BM_PathBetweenRandomLans(benchmark::State& state) {
    Grid& g = grid();
    PathCalculator calc(g.topo, g.routes);
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> col(0, kCols - 1), row(0, kRows - 1);
    int64_t paths = 0, hops = 0;
    for (auto _ : state) {
        const RoutingPath p = calc.CalculatePath(lanHost(col(rng), row(rng)), lanHost(col(rng), row(rng)));
        if (!p.isComplete()) {
            state.SkipWithError(p.reason().c_str());
            break;
        }
        hops += static_cast<int64_t>(p.hopCount());
        ++paths;
    }
    state.counters["paths/s"] = benchmark::Counter(static_cast<double>(paths), benchmark::Counter::kIsRate);
    state.counters["hops/path"] = paths ? static_cast<double>(hops) / static_cast<double>(paths) : 0.0;
    state.counters["routers"] = static_cast<double>(g.topo.DeviceCount());
}
BENCHMARK(BM_PathBetweenRandomLans)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
