// A generated page of 2,000 devices and 3,000 links: how long reading the
// page file takes beside pugixml alone parsing the same text, and how long
// drawing the whole page into an offscreen image takes.
#include "canvas/CNetMap.h"
#include "canvas/MapPageXml.h"
#include "canvas/MapRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <random>

namespace {

// 2,000 devices in rows of 50 make 40 rows, so the page written below is 6,200 by 5,000 units: 50
// * 120 + 200 wide and 40 * 120 + 200 high.
constexpr int kDevices = 2000;
constexpr int kLinks = 3000;

// The page is built on the first call and kept for the life of the program, so the returned
// reference stays valid. Each benchmark calls this before its timed loop, which keeps the
// generation out of the figures.
const std::string& PageXml() {
    static const std::string xml = [] {
        canvas::CNetMap map;
        map.AssignNewGuid();
        map.SetName("Large");
        const int columns = 50;
        map.SetNetMapSize(QSize(columns * 120 + 200, (kDevices / columns) * 120 + 200));
        const std::uint16_t types[] = {canvas::kTypeRouter, canvas::kTypeL3Switch, canvas::kTypeLanSwitch,
                                       canvas::kTypeFirewall, canvas::kTypeEndSystem};
        for (int i = 0; i < kDevices; ++i) {
            auto d = std::make_unique<canvas::CCompDevice>(types[i % 5]);
            d->SetName("DEV-" + std::to_string(i));
            // Device 51 is in column 1 of row 1 and lands at 200, 200. The last one, 1999, ends at
            // 6000, 4800, still inside the page.
            d->SetRect(QRect(80 + (i % columns) * 120, 80 + (i / columns) * 120, 40, 40));
            map.AddComponent(std::move(d));
        }
        // A fixed seed and plain modulo give the same links on every run and with every standard
        // library; the standard distributions may differ between libraries.
        std::mt19937 rng(7);
        for (int i = 0; i < kLinks; ++i) {
            // Mostly neighbours, some long links, as real maps have.
            const int a = static_cast<int>(rng() % kDevices);
            // Every tenth link may end anywhere; the others end one to three devices further on.
            // The modulo wraps the end of the list: device 1999 plus 1 becomes device 0.
            const int b = (i % 10 == 0) ? static_cast<int>(rng() % kDevices) : (a + 1 + static_cast<int>(rng() % 3)) % kDevices;
            auto l = std::make_unique<canvas::CCompLink>();
            l->SetEnd(0, "DEV-" + std::to_string(a), "Gi0/" + std::to_string(i % 48));
            l->SetEnd(1, "DEV-" + std::to_string(b), "Gi1/" + std::to_string(i % 48));
            map.AddComponent(std::move(l));
        }
        return canvas::MapPageXml::Write(map);
    }();
    return xml;
}

void BM_PugixmlParseOnly(benchmark::State& state) {
    const std::string& xml = PageXml();
    for (auto _ : state) {
        // The document is created and destroyed inside the loop, so allocating and freeing the
        // tree count as part of the parse.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);

void BM_LoadPage(benchmark::State& state) {
    const std::string& xml = PageXml();
    for (auto _ : state) {
        canvas::CNetMap map;
        if (!canvas::MapPageXml::Read(xml, map, false, "bench"))
            state.SkipWithError("the generated page did not load");
        benchmark::DoNotOptimize(map.GetComponentList().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_LoadPage)->Unit(benchmark::kMillisecond);

// Draws the whole page at the given zoom (in percent) into one image.
void BM_DrawPage(benchmark::State& state) {
    canvas::CNetMap map;
    canvas::MapPageXml::Read(PageXml(), map, false, "bench");
    canvas::MapViewport vp;
    // The argument is a whole percentage: 25 gives a zoom of 0.25 and an image of 1,550 by 1,250
    // for the written page size, 100 gives 6,200 by 5,000.
    vp.SetZoom(static_cast<double>(state.range(0)) / 100.0);
    const QSize size = map.GetNetMapSize() * vp.GetZoom();
    QImage img(size, QImage::Format_RGB32);
    for (auto _ : state) {
        // The painter must end before the next one begins on the same image, so it lives for one
        // iteration only.
        QPainter p(&img);
        canvas::MapRenderer::Draw(p, map, vp, img.rect());
    }
    state.counters["pixels"] = size.width() * size.height();
}
BENCHMARK(BM_DrawPage)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

// A window-sized part of the page at 100 %, as scrolling redraws it.
void BM_DrawWindow(benchmark::State& state) {
    canvas::CNetMap map;
    canvas::MapPageXml::Read(PageXml(), map, false, "bench");
    canvas::MapViewport vp;
    vp.SetScroll(QPoint(2000, 1500));
    QImage img(1280, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        canvas::MapRenderer::Draw(p, map, vp, img.rect());
    }
}
BENCHMARK(BM_DrawWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // has to be set before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv first; the benchmark library then reads what
    // remains.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
