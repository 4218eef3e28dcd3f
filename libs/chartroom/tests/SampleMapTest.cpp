// The bundled sample map: it opens, holds the sample network's devices and
// links, and draws; the picture is saved into the build folder to look at.
#include "chartroom/MapPages.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/MapPackage.h"
#include "canvas/MapRenderer.h"

#include "corelib/QVLastError.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace chartroom;
namespace fs = std::filesystem;

namespace {

// Without the variable the path is relative to the working directory, so the test then has to run
// from the source root.
fs::path SampleFolder(const char* map) {
    const char* src = std::getenv("MAPDESK_SOURCE_DIR");
    return fs::path(src ? src : ".") / "samples" / "maps" / map;
}

} // namespace

TEST(SampleMap, OpensWithItsDevicesAndLinksAndDraws) {
    std::string tmp = (fs::temp_directory_path() / "sample-map-XXXXXX").string();
    const fs::path dir = ::mkdtemp(tmp.data());
    const fs::path pkg = dir / "Sample Network.map";
    // Packs the sample's source folder here, so this test does not depend on the packages the
    // build makes; those have their own test below.
    ASSERT_TRUE(canvas::MapPackage::Zip(SampleFolder("Sample Network"), pkg))
        << QVLastError::Instance()->GetLastErrorText();
    MapPages pages;
    ASSERT_TRUE(pages.OpenPackage(pkg)) << QVLastError::Instance()->GetLastErrorText();
    ASSERT_TRUE(pages.ActivatePageByName("Overview"));
    // The map belongs to pages, and the finder and device pointers below lead into it, so pages
    // has to stay alive to the end.
    canvas::CNetMap& map = *pages.GetActiveNetMap();
    const auto& finder = map.GetMapCompFinder();
    for (const char* name : {"HQ-CORE1", "HQ-FW1", "WAN-PE1", "BR-ACC4", "HQ-WEB1"})
        EXPECT_NE(finder.FindDevice(name), nullptr) << name;
    EXPECT_EQ(map.GetRealDevices().size(), 34u);
    EXPECT_NE(finder.FindLink("HQ-CORE1", "Te1/0/24", "HQ-FW1", "Gi1/2"), nullptr);
    EXPECT_GE(map.GetLinksOf("HQ-CORE1").size(), 3u);
    // No link hangs loose: every end is a device of the page.
    for (const auto& c : map.GetComponentList()) {
        // The type check is what makes the static_cast below valid, as the list mixes devices and
        // links.
        if (c->GetType() != canvas::kTypeLink)
            continue;
        QPoint a, b;
        EXPECT_TRUE(map.GetLinkLine(static_cast<const canvas::CCompLink&>(*c), a, b));
    }

    canvas::CMapEditCtrl edit;
    edit.SetNetMap(&map);
    // Selecting a device makes Draw run with a selection as well as with the plain map.
    edit.SetObjectSelect(finder.FindDevice("HQ-CORE1"));
    const QSize size = map.GetNetMapSize();
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    canvas::MapViewport vp;
    canvas::MapRenderer::Draw(p, map, vp, img.rect(), &edit);
    // Painting has to be finished before the image is read or saved.
    p.end();
    const canvas::CCompDevice* core = finder.FindDevice("HQ-CORE1");
    // The device's centre is used directly as a pixel position, which holds only while the default
    // viewport neither scales nor shifts the map. A white pixel there would mean the device was
    // not drawn.
    EXPECT_NE(img.pixel(core->Center()), qRgb(255, 255, 255));
    // The picture is a by-product for people to look at: without the variable it is skipped and
    // the test still counts.
    if (const char* build = std::getenv("MAPDESK_BUILD_DIR"))
        img.save(QString::fromUtf8(build) + "/sample-map-overview.png");
    fs::remove_all(dir);
}

TEST(SampleMap, TheBuiltPackagesOpen) {
    const char* sys = std::getenv("MAPDESK_SYSTEM_DIR");
    const fs::path folder = fs::path(sys ? sys : ".") / "samples" / "maps";
    // Stops here with a hint at the build target, instead of failing once per package in the loop.
    ASSERT_TRUE(fs::exists(folder / "Sample Network.map"))
        << "the sample maps are packed by the build's sample_maps target into " << folder;
    for (const char* name : {"Sample Network.map", "HQ Campus.map", "Branch Access.map"}) {
        SCOPED_TRACE(name);
        MapPages pages;
        ASSERT_TRUE(pages.OpenPackage(folder / name)) << QVLastError::Instance()->GetLastErrorText();
        EXPECT_GT(pages.GetActiveNetMap()->GetRealDevices().size(), 3u);
    }
}
