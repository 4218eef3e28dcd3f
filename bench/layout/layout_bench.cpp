// How long the automatic layout of a page takes beside only drawing it:
// generated pages of 200, 1,000 and 5,000 devices, a network as engineers
// draw them (core rings meshed among themselves, distribution pairs under
// them, access trees with hosts, a few links across), laid out on one core;
// the drawing is the whole page painted into an offscreen image at 25 %.
// After the runs a table gives the ratio of the two and the target: 1,000
// devices laid out in under a second.
#include "chartroom/MapAutoLayout.h"

#include "canvas/CNetMap.h"
#include "canvas/MapRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

// 1,000 devices laid out within this many milliseconds.
constexpr double kTargetMs = 1000.0;

void Build(canvas::CNetMap& map, int devices) {
    std::mt19937 rng(static_cast<unsigned>(devices));
    std::vector<std::string> names;
    const auto add = [&](std::uint16_t type) {
        auto d = std::make_unique<canvas::CCompDevice>(type);
        names.push_back("DEV-" + std::to_string(names.size()));
        d->SetName(names.back());
        d->SetRect(QRect(100, 100, 40, 40)); // as an import piles them up
        map.AddComponent(std::move(d));
        return static_cast<int>(names.size()) - 1;
    };
    const auto link = [&](int a, int b) {
        auto l = std::make_unique<canvas::CCompLink>();
        l->SetEnd(0, names[a], "Gi0/" + std::to_string(rng() % 48));
        l->SetEnd(1, names[b], "Gi1/" + std::to_string(rng() % 48));
        map.AddComponent(std::move(l));
    };
    const int cores = std::max(4, devices / 40);
    std::vector<int> core, dist;
    for (int c = 0; c < cores; ++c) {
        core.push_back(add(canvas::kTypeRouter));
        if (c > 0)
            link(core[c - 1], core[c]);
        if (c > 1)
            link(core[c], core[rng() % (c - 1)]); // the mesh among the cores
    }
    while (static_cast<int>(names.size()) < devices) {
        const int c = core[rng() % cores];
        const int d1 = add(canvas::kTypeL3Switch);
        link(c, d1);
        dist.push_back(d1);
        for (int a = 0; a < 4 && static_cast<int>(names.size()) < devices; ++a) {
            const int acc = add(canvas::kTypeLanSwitch);
            link(d1, acc);
            for (int h = 0; h < 3 && static_cast<int>(names.size()) < devices; ++h)
                link(acc, add(canvas::kTypeEndSystem));
        }
    }
    // A few links across, as redundancy brings them.
    for (std::size_t i = 0; i + 1 < dist.size(); i += 3)
        link(dist[i], dist[i + 1]);
}

void BM_Layout(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        canvas::CNetMap map;
        Build(map, n);
        state.ResumeTiming();
        if (chartroom::AutoLayoutMap(map) != n)
            state.SkipWithError(chartroom::LastLayoutError().c_str());
    }
}
BENCHMARK(BM_Layout)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Draw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    canvas::CNetMap map;
    Build(map, n);
    chartroom::AutoLayoutMap(map);
    canvas::MapViewport vp;
    vp.SetZoom(0.25);
    const QSize size = map.GetNetMapSize() * vp.GetZoom();
    QImage img(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        canvas::MapRenderer::Draw(p, map, vp, img.rect());
    }
}
BENCHMARK(BM_Draw)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, to set layout beside drawing.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // "BM_Layout/1000/min_time:0.500" is kept as "BM_Layout/1000".
            const std::string name = r.benchmark_name();
            const std::size_t arg = name.find('/');
            const std::string key = name.substr(0, arg == std::string::npos ? arg : name.find('/', arg + 1));
            if (!r.error_occurred && r.iterations > 0)
                times[key] = r.GetAdjustedRealTime(); // every run is in milliseconds
        }
    }
    std::map<std::string, double> times; // milliseconds
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\n%8s %12s %12s %14s  %s\n", "devices", "layout ms", "draw ms", "layout/draw", "target");
    for (int n : {200, 1000, 5000}) {
        const std::string arg = "/" + std::to_string(n);
        const auto layout = collector.times.find("BM_Layout" + arg);
        const auto draw = collector.times.find("BM_Draw" + arg);
        if (layout == collector.times.end() || draw == collector.times.end())
            continue;
        std::printf("%8d %12.1f %12.1f %14.1f  %s\n", n, layout->second, draw->second,
                    layout->second / draw->second,
                    n != 1000                    ? "-"
                    : layout->second < kTargetMs ? "under 1000 ms: met"
                                                 : "under 1000 ms: MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
