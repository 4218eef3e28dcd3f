// Drawing a page into an offscreen image: symbols, links and names land where
// hit testing finds them, at every zoom and scroll position.
#include "TestMaps.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CSymbolManager.h"
#include "canvas/MapRenderer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace canvas;
using namespace canvas::test;

namespace {

QImage Render(const CNetMap& map, const MapViewport& vp, const CBaseEditControl* edit = nullptr) {
    QImage img(600, 400, QImage::Format_RGB32);
    img.fill(Qt::magenta); // anything left magenta was not painted
    QPainter p(&img);
    MapRenderer::Draw(p, map, vp, img.rect(), edit);
    p.end();
    return img;
}

bool IsBackground(QRgb c) {
    return c == qRgb(255, 255, 255);
}

// Pixels in r that are not the page background.
int Ink(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += !IsBackground(img.pixel(x, y));
    return n;
}

} // namespace

TEST(Render, SymbolsLinksAndHitTestsAgreeAtEveryZoom) {
    CNetMap map;
    BuildTriangle(map);
    for (double zoom : {0.5, 1.0, 1.7}) {
        SCOPED_TRACE(zoom);
        MapViewport vp;
        vp.SetZoom(zoom);
        vp.SetScroll({qRound(40 * zoom), qRound(40 * zoom)});
        const QImage img = Render(map, vp);
        EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), qRgb(255, 255, 255)) << "background painted";
        for (const char* name : {"R1", "R2", "R3"}) {
            const CCompDevice* d = map.GetMapCompFinder().FindDevice(name);
            const QPoint at = vp.MapToWindow(d->Center());
            EXPECT_GT(Ink(img, QRect(at - QPoint(5, 5), QSize(11, 11))), 20) << name << " symbol drawn";
            EXPECT_EQ(map.HitTest(vp.WindowToMap(at)), d);
        }
        // The middle of the link R1-R2 is drawn in the link colour.
        const QPoint mid = vp.MapToWindow((map.GetMapCompFinder().FindDevice("R1")->Center() +
                                           map.GetMapCompFinder().FindDevice("R2")->Center()) /
                                          2);
        EXPECT_EQ(QColor(img.pixel(mid)).blue(), 160);
        EXPECT_EQ(map.HitTest(vp.WindowToMap(mid))->GetType(), kTypeLink);
        // Away from everything: nothing drawn, nothing hit.
        const QPoint empty = vp.MapToWindow({150, 250});
        EXPECT_TRUE(IsBackground(img.pixel(empty)));
        EXPECT_EQ(map.HitTest(vp.WindowToMap(empty)), nullptr);
    }
}

TEST(Render, NamesAndPortLabelsAreDrawn) {
    CNetMap map;
    BuildTriangle(map);
    MapViewport vp;
    const QImage withText = Render(map, vp);
    // The port label of R1 sits a quarter of the way along the link.
    auto inkIn = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(img.pixel(x, y)).lightness() < 128;
        return n;
    };
    EXPECT_GT(inkIn(withText, QRect(130, 94, 20, 5)), 0) << "port label near R1";
    EXPECT_GT(inkIn(withText, QRect(85, 122, 30, 12)), 0) << "name under R1";
    CCompDevice* r1 = map.GetMapCompFinder().FindDevice("R1");
    r1->SetName("");
    map.GetLinksOf("R2")[0]->SetEnd(0, "", "");
    EXPECT_EQ(inkIn(Render(map, vp), QRect(85, 122, 30, 12)), 0);
}

TEST(Render, SelectionIsFramedAndDeletedObjectsAreNotDrawn) {
    CNetMap map;
    BuildTriangle(map);
    CMapEditCtrl edit;
    edit.SetNetMap(&map);
    CCompDevice* r3 = map.GetMapCompFinder().FindDevice("R3");
    edit.SetObjectSelect(r3);
    MapViewport vp;
    const QImage img = Render(map, vp, &edit);
    int framePixels = 0;
    for (int y = r3->GetRect().top(); y <= r3->GetRect().bottom(); ++y)
        framePixels += QColor(img.pixel(r3->GetRect().left() - 3, y)).blue() == 215;
    EXPECT_GT(framePixels, 10) << "selection frame";
    EXPECT_EQ(Ink(Render(map, vp), QRect(r3->GetRect().left() - 3, r3->GetRect().top(), 1, 40)), 0)
        << "no frame without the edit control";
    r3->SetDeleted(true);
    EXPECT_EQ(Ink(Render(map, vp), r3->GetRect()), 0);
}

TEST(Viewport, ZoomStaysBetweenFiveAndFiveHundredPercent) {
    MapViewport vp;
    EXPECT_DOUBLE_EQ(vp.SetZoom(0.01), 0.05);
    EXPECT_DOUBLE_EQ(vp.SetZoom(9.0), 5.0);
    CNetMap map;
    map.SetActiveZoom(0.0);
    EXPECT_DOUBLE_EQ(map.GetActiveZoom(), 0.05);
    // Zooming at a point keeps the map point under it.
    vp.SetZoom(1.0);
    vp.SetScroll({100, 100});
    const QPoint at(200, 150);
    const QPoint before = vp.WindowToMap(at);
    vp.ZoomAt(2.0, at);
    EXPECT_EQ(vp.WindowToMap(at), before);
}

TEST(Symbols, EveryDeviceTypeHasItsOwnPicture) {
    const CSymbolManager& sm = CSymbolManager::Instance();
    EXPECT_EQ(sm.FindASymbol(kTypeRouter)->GetShape(), CSymbol::Shape::Router);
    EXPECT_EQ(sm.FindASymbol(0, "firewall")->GetID(), kTypeFirewall);
    EXPECT_EQ(sm.FindASymbol(4242), nullptr);
    EXPECT_EQ(sm.GetSymbolOrDefault(4242).GetShape(), CSymbol::Shape::Generic);
}
