// What the map browser's thumbnails cost: 500 packages (copies of the three
// sample maps under new names) only opened (unpacked, every page read),
// beside the same packages made into thumbnails through the real loader,
// each page drawn on the window thread while it keeps turning its event loop
// as the window does, with the longest single event the window thread
// handled; then the map index's query time over 5,000 maps of two pages of
// device text, for a hit and for a miss.
#include "mapfiles/mapbrowser/MapPreviewSource.h"
#include "mapfiles/mapbrowser/PreviewCache.h"
#include "mapfiles/mapbrowser/ThumbnailLoader.h"

#include "canvas/CNetMap.h"
#include "canvas/MapPackage.h"
#include "findindex/FtsQuery.h"
#include "findindex/MapIndexStore.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPackages = 500;
constexpr int kIndexedMaps = 5000;
constexpr int kDevicesPerPage = 30;
constexpr int kQueries = 200;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The window thread's event loop, timed: the longest single event it handled
// (a handler with everything it sent on) is the longest the window froze.
class TimedApp : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth++ > 0) {
            const bool r = QGuiApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        const auto t0 = Clock::now();
        const bool r = QGuiApplication::notify(receiver, event);
        m_longest = std::max(m_longest, Clock::now() - t0);
        --m_depth;
        return r;
    }
    Clock::duration Longest() const { return m_longest; }

private:
    int m_depth = 0;
    Clock::duration m_longest{};
};

fs::path MakeScratch() {
    std::string pattern = (fs::temp_directory_path() / "mapbrowser-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

std::vector<fs::path> CopyPackages(const fs::path& folder) {
    const fs::path samples = MAPBROWSER_SAMPLE_MAPS;
    const char* names[] = {"Sample Network", "HQ Campus", "Branch Access"};
    std::vector<fs::path> packages;
    fs::create_directories(folder);
    for (int i = 0; i < kPackages; ++i) {
        const char* name = names[i % 3];
        const fs::path copy = folder / (std::string(name) + " " + std::to_string(i) + ".map");
        std::error_code ec;
        fs::copy_file(samples / (std::string(name) + ".map"), copy, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::printf("  cannot copy the sample map %s: %s\n", name, ec.message().c_str());
            return {};
        }
        packages.push_back(copy);
    }
    return packages;
}

// Unpacks every package and reads all of its pages, nothing else.
double OpenOnly(const std::vector<fs::path>& packages, const fs::path& scratch, int& pages) {
    pages = 0;
    const auto t0 = Clock::now();
    for (const fs::path& package : packages) {
        const fs::path unzip = scratch / "open";
        std::error_code ec;
        fs::remove_all(unzip, ec);
        if (!canvas::MapPackage::Extract(package, unzip))
            continue;
        for (const fs::path& file : canvas::MapPackage::ListPageFiles(unzip)) {
            canvas::CNetMap page;
            page.SetFullName(file);
            pages += page.Load() ? 1 : 0;
        }
    }
    return Ms(Clock::now() - t0);
}

struct LoaderFigures {
    double ms = 0;
    int thumbnails = 0;
    double longestMs = 0;
};

// The browser's road: the loader (no index, as in a folder it has not read
// yet) and the window thread composing each slot and keeping the tip's
// preview, its loop turning meanwhile.
LoaderFigures Thumbnails(TimedApp& app, const std::vector<fs::path>& packages) {
    const QSize thumbnail(96, 98), tip(269, 157);
    PreviewCache cache;
    std::vector<ThumbnailWork> work;
    for (size_t i = 0; i < packages.size(); ++i)
        work.push_back({int(i), packages[i].string(), 2});
    ThumbnailLoader loader(
        [](const ThumbnailWork& w, QSize max, const std::atomic<bool>& stop) {
            return MapPreviewSource::Make(w.path, w.kind, max, &stop, {});
        },
        &MapPreviewSource::Draw);
    LoaderFigures figures;
    std::vector<QImage> slots(packages.size());
    const auto t0 = Clock::now();
    loader.Start(work, thumbnail, tip, [&](int image, const QImage& thumb, const QImage& tipImage) {
        slots[size_t(image)] = MapPreviewSource::MakeSlot(thumb, thumbnail);
        cache.Put(packages[size_t(image)].string(), tipImage);
        ++figures.thumbnails;
    });
    const auto limit = t0 + std::chrono::minutes(5);
    while ((loader.IsRunning() || figures.thumbnails < int(packages.size())) && Clock::now() < limit) {
        app.processEvents(QEventLoop::AllEvents, 5);
        if (!loader.IsRunning() && figures.thumbnails < int(packages.size())) {
            // The last results are in the queue, or some failed: a few more turns.
            for (int i = 0; i < 50; ++i)
                app.processEvents();
            break;
        }
    }
    figures.ms = Ms(Clock::now() - t0);
    figures.longestMs = Ms(app.Longest());
    return figures;
}

struct Percentiles {
    double median = 0, p95 = 0;
    size_t hits = 0;
};

Percentiles Query(const findindex::MapIndexStore& store, const std::string& text) {
    std::vector<double> times;
    Percentiles out;
    for (int i = 0; i < kQueries; ++i) {
        std::vector<findindex::PageHit> hits;
        const auto t0 = Clock::now();
        store.Search(findindex::BuildMatchExpression(text), hits);
        times.push_back(Ms(Clock::now() - t0));
        out.hits = hits.size();
    }
    std::sort(times.begin(), times.end());
    out.median = times[times.size() / 2];
    out.p95 = times[times.size() * 95 / 100];
    return out;
}

// 5,000 maps of two pages, each page with its own devices, their addresses
// and a site name, written straight into an index database.
bool FillIndex(findindex::MapIndexStore& store, const fs::path& scratch) {
    if (!store.Open(scratch / findindex::MapIndexStore::kDatabaseName))
        return false;
    for (int m = 0; m < kIndexedMaps; ++m) {
        std::vector<findindex::IndexedPage> pages(2);
        for (int p = 0; p < 2; ++p) {
            std::string text = "SITE" + std::to_string(m % 40);
            for (int d = 0; d < kDevicesPerPage; ++d) {
                const int n = (m * 2 + p) * kDevicesPerPage + d;
                text += " R" + std::to_string(n) + "-CORE 10." + std::to_string(n / 65536 % 256) + "." +
                        std::to_string(n / 256 % 256) + "." + std::to_string(n % 256);
            }
            pages[size_t(p)] = {"Page" + std::to_string(p), p, "", text};
        }
        const std::string path = (scratch / ("map" + std::to_string(m) + ".map")).string();
        if (!store.ReplacePackage(path, 1, pages))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TimedApp app(argc, argv);
    const fs::path scratch = MakeScratch();
    if (scratch.empty()) {
        std::printf("mapbrowser: no scratch folder\n");
        return 1;
    }
    // The user folder (and its Temp, where previews are unpacked) is the scratch's.
    setenv("MAPDESK_HOME", (scratch / "home").c_str(), 1);
    int failures = 0;
    std::error_code ec;
    const std::vector<fs::path> packages = CopyPackages(scratch / "maps");
    if (packages.empty()) {
        ++failures;
    } else {
        int pages = 0;
        OpenOnly(packages, scratch, pages); // warms the file cache for both
        double open = 0;
        LoaderFigures thumbs;
        // Alternated, the best of three each, so that a change in the
        // machine's load meets both alike.
        for (int i = 0; i < 3; ++i) {
            const double o = OpenOnly(packages, scratch, pages);
            open = open == 0 || o < open ? o : open;
            const LoaderFigures t = Thumbnails(app, packages);
            if (t.thumbnails != kPackages)
                ++failures;
            if (thumbs.ms == 0 || t.ms < thumbs.ms)
                thumbs = t;
        }
        const double openRate = kPackages / (open / 1000);
        const double thumbRate = thumbs.thumbnails / (thumbs.ms / 1000);
        std::printf("mapbrowser: %d packages (copies of the three sample maps), %d pages\n", kPackages,
                    pages);
        std::printf("  only opened (unpacked, every page read): %8.1f ms  %8.1f packages/s\n", open,
                    openRate);
        std::printf("  thumbnails through the loader:           %8.1f ms  %8.1f thumbnails/s  (%d made)\n",
                    thumbs.ms, thumbRate, thumbs.thumbnails);
        std::printf("  thumbnails / only opened (time):         %8.2f  (target: at most 3)\n",
                    open > 0 ? thumbs.ms / open : 0);
        std::printf("  longest window-thread event meanwhile:   %8.1f ms  (target: under 50 ms)\n",
                    thumbs.longestMs);
    }
    {
        findindex::MapIndexStore store;
        // In memory where the system has a memory file system: filling is
        // not what is measured.
        std::string pattern = "/dev/shm/mapbrowser-index-XXXXXX";
        const fs::path indexFolder = ::mkdtemp(pattern.data()) ? fs::path(pattern) : scratch;
        const auto t0 = Clock::now();
        if (!FillIndex(store, indexFolder)) {
            std::printf("  the index could not be filled\n");
            ++failures;
        } else {
            const double fill = Ms(Clock::now() - t0);
            // A device of one page of one map, and a name no map holds.
            const Percentiles hit = Query(store, "R4321-CORE");
            const Percentiles miss = Query(store, "NOSUCH-DEVICE");
            if (hit.hits != 1 || miss.hits != 0)
                ++failures;
            std::printf("mapbrowser index: %d maps x 2 pages x %d devices (filled in %.0f ms)\n",
                        kIndexedMaps, kDevicesPerPage, fill);
            std::printf("  query, a hit:  median %6.2f ms  95th percentile %6.2f ms  (%zu page)  (target: "
                        "under 50 ms)\n",
                        hit.median, hit.p95, hit.hits);
            std::printf("  query, a miss: median %6.2f ms  95th percentile %6.2f ms  (target: under 50 ms)\n",
                        miss.median, miss.p95);
        }
        store.Close();
        if (indexFolder != scratch)
            fs::remove_all(indexFolder, ec);
    }
    if (failures)
        std::printf("  a measurement failed\n");
    fs::remove_all(scratch, ec);
    return failures;
}
