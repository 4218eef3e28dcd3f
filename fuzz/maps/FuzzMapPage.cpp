// The map page XML: read, draw into a small picture, hit-test a few points,
// and write-read-write, which must give the same text twice. (The printed
// page is left out: its picture of some megabytes per input would slow the
// search a hundredfold; the regression test draws it.)
// Seeds: samples/maps/*/DGraphs, fuzz/regressions/mappage.
#include "canvas/CNetMap.h"
#include "canvas/MapPageXml.h"
#include "canvas/MapRenderer.h"
#include "canvas/MapViewport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "map page fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

// The system's font configuration keeps what Qt's font database asked of it
// until the process ends; that is no leak of the page code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    canvas::CNetMap map;
    if (!canvas::MapPageXml::Read(xml, map, false, "fuzz.dgraph"))
        return 0;

    QImage picture(64, 48, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        canvas::MapViewport vp;
        canvas::MapRenderer::Draw(painter, map, vp, picture.rect(), nullptr);
        vp.SetZoom(0.1);
        canvas::MapRenderer::Draw(painter, map, vp, picture.rect(), nullptr);
    }
    const QRect extent = map.GetExtent();
    for (const QPoint at :
         {QPoint(0, 0), QPoint(20, 20), extent.center(), extent.topLeft(), extent.bottomRight()})
        map.HitTest(at);
    for (const auto& c : map.GetComponentList())
        if (c->GetType() == canvas::kTypeLink) {
            map.HitTest(c->GetRect().center());
            break;
        }

    const std::string first = canvas::MapPageXml::Write(map);
    canvas::CNetMap again;
    Check(canvas::MapPageXml::Read(first, again, false, "fuzz-again.dgraph"),
          "a written page does not read back");
    Check(canvas::MapPageXml::Write(again) == first, "write-read-write changes the page");
    return 0;
}
