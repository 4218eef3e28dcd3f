// Drawing a page into an offscreen image: symbols, links and names land where
// hit testing finds them, at every zoom and scroll position; what is hidden
// is not drawn, and port labels keep clear of symbols and names.
#include "TestMaps.h"

#include "canvas/CMapEditCtrl.h"
#include "canvas/CSymbolManager.h"
#include "canvas/MapRenderer.h"
#include "canvas/PortLabelLayout.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

#include <functional>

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

namespace {

// Dark pixels in r: text and symbols, not the page or link colours.
int DarkInk(const QImage& img, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += QColor(img.pixel(x, y)).lightness() < 128;
    return n;
}

CCompLabel* AddLabel(CNetMap& map, const std::string& owner, QRect rect) {
    auto label = std::make_unique<CCompLabel>();
    label->SetOwnerName(owner);
    label->SetTexts({"WWWW"});
    label->SetRect(rect);
    return static_cast<CCompLabel*>(map.AddComponent(std::move(label)));
}

} // namespace

TEST(Render, LabelsAndNamesFollowTheEditControlsShowSettings) {
    CNetMap map;
    BuildTriangle(map);
    const QRect labelRect(420, 240, 80, 20);
    AddLabel(map, "R1", labelRect);
    const QRect nameUnderR1(85, 122, 30, 12);
    struct Case {
        const char* what;
        std::function<void(CMapEditCtrl&)> set; // null: drawn without an edit control
        bool label;
        bool name;
    } cases[] = {
        {"picture export", nullptr, true, true},
        {"defaults", [](CMapEditCtrl&) {}, true, true},
        {"labels off", [](CMapEditCtrl& e) { e.ShowObjectLables(false); }, false, true},
        {"labels back on",
         [](CMapEditCtrl& e) {
             e.ShowObjectLables(false);
             e.ShowObjectLables(true);
         },
         true, true},
        {"names off", [](CMapEditCtrl& e) { e.ShowObjectName(0); }, true, false},
        {"names of another kind", [](CMapEditCtrl& e) { e.ShowObjectName(kBaseText); }, true, false},
        {"names of devices", [](CMapEditCtrl& e) { e.ShowObjectName(kBaseDevice); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEditCtrl edit;
        edit.SetNetMap(&map);
        if (c.set)
            c.set(edit);
        const QImage img = Render(map, MapViewport(), c.set ? &edit : nullptr);
        EXPECT_EQ(DarkInk(img, labelRect) > 0, c.label);
        EXPECT_EQ(DarkInk(img, nameUnderR1) > 0, c.name);
    }
}

TEST(Render, LabelsOfDeletedOrMissingOwnersAreNeitherDrawnNorHit) {
    CNetMap map;
    BuildTriangle(map);
    map.GetLinksOf("R1")[0]->SetName("R1-R2");
    const QRect ofR3(420, 300, 80, 20), orphan(420, 200, 80, 20), free(420, 100, 80, 20),
        ofLink(160, 40, 80, 20);
    AddLabel(map, "R3", ofR3);
    AddLabel(map, "NoSuchDevice", orphan); // as left in pages of old versions
    AddLabel(map, "", free);
    AddLabel(map, "r1-r2", ofLink);
    map.GetMapCompFinder().FindDevice("R3")->SetDeleted(true);
    const QImage img = Render(map, MapViewport());
    EXPECT_EQ(DarkInk(img, ofR3), 0);
    EXPECT_EQ(map.HitTest(ofR3.center()), nullptr);
    EXPECT_EQ(DarkInk(img, orphan), 0);
    EXPECT_EQ(map.HitTest(orphan.center()), nullptr);
    EXPECT_GT(DarkInk(img, free), 0);
    ASSERT_NE(map.HitTest(free.center()), nullptr);
    EXPECT_EQ(map.HitTest(free.center())->GetType(), kTypeLabel);
    EXPECT_GT(DarkInk(img, ofLink), 0);
}

TEST(PortLabelLayout, LabelsClearTheirDeviceAndNameInEveryDirection) {
    // Two 40-unit symbols, this end's centred on the origin; names 14 high.
    const QRectF own(-20, -20, 40, 40);
    const QSizeF label(30, 9);
    struct Case {
        const char* what;
        QPointF far;     // centre of the device at the other end
        qreal nameWidth; // of both devices' names; 0: names not shown
        bool fits;
    } cases[] = {
        {"horizontal right", {200, 0}, 24, true},
        {"horizontal left", {-200, 0}, 24, true},
        {"vertical down, through the name", {0, 200}, 24, true},
        {"vertical up", {0, -200}, 24, true},
        {"diagonal down right", {150, 150}, 24, true},
        {"diagonal down left", {-150, 150}, 24, true},
        {"diagonal up right", {150, -150}, 24, true},
        {"shallow, under a wide name", {200, 40}, 120, true},
        {"vertical down, without names", {0, 200}, 0, true},
        {"short but room between", {0, 75}, 24, true},
        {"short link", {60, 0}, 24, false},
        {"short diagonal", {45, 45}, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF far(c.far - QPointF(20, 20), QSizeF(40, 40));
        const QRectF ownName = PortLabelLayout::NameBox(own, c.nameWidth, 14);
        const QRectF farName = PortLabelLayout::NameBox(far, c.nameWidth, 14);
        EXPECT_EQ(ownName.isEmpty(), c.nameWidth == 0);
        const QLineF link(own.center(), far.center());
        const auto box = PortLabelLayout::LabelRect(link, own, ownName, label, {far, farName});
        ASSERT_EQ(box.has_value(), c.fits);
        if (!box)
            continue;
        EXPECT_EQ(box->size(), label);
        for (const QRectF& r : {own, ownName, far, farName})
            EXPECT_FALSE(box->intersects(r)) << "label " << box->x() << "," << box->y();
        // On the link, and on the near half of a long one.
        const QLineF toCentre(link.p1(), box->center());
        EXPECT_NEAR(std::abs(toCentre.angleTo(link)), 0.0, 0.5);
        if (link.length() > 150) {
            EXPECT_LT(toCentre.length(), link.length() / 2);
        }
    }
}

TEST(Render, PortLabelsAreDrawnClearOfSymbolsAndNames) {
    // A hub with spokes in eight directions, names wider than the symbols.
    CNetMap map;
    CCompDevice* hub = AddDevice(map, "Distribution-HUB", 300, 200);
    const QPoint spokes[] = {{500, 200}, {100, 200}, {300, 380}, {300, 40},
                             {460, 340}, {140, 340}, {460, 60},  {140, 60}};
    int n = 0;
    for (QPoint at : spokes) {
        const std::string name = "Access-Switch-" + std::to_string(++n);
        AddDevice(map, name, at.x(), at.y());
        AddLink(map, hub->GetName(), "Gi1/0/" + std::to_string(n), name, "Te0/" + std::to_string(n));
    }
    const QImage img = Render(map, MapViewport());
    std::vector<QRectF> blocked;
    for (const CCompDevice* d : map.GetRealDevices()) {
        blocked.push_back(QRectF(d->GetRect()));
        blocked.push_back(MapRenderer::GetNameBox(*d));
        EXPECT_FALSE(blocked.back().isEmpty()) << d->GetName();
    }
    std::vector<QRect> labelBoxes;
    for (const auto& c : map.GetComponentList()) {
        if (c->GetType() != kTypeLink)
            continue;
        const auto boxes = MapRenderer::GetPortLabelBoxes(map, static_cast<const CCompLink&>(*c));
        for (const auto& box : boxes.end) {
            if (!box)
                continue;
            labelBoxes.push_back(box->toAlignedRect());
            for (const QRectF& r : blocked)
                EXPECT_FALSE(box->intersects(r));
            EXPECT_GT(DarkInk(img, labelBoxes.back()), 0) << "the label is drawn in its box";
        }
    }
    EXPECT_EQ(labelBoxes.size(), 16u);
    // The port labels change no pixel outside those boxes.
    for (const auto& c : map.GetComponentList()) {
        if (c->GetType() != kTypeLink)
            continue;
        auto& link = static_cast<CCompLink&>(*c);
        for (int e = 0; e < 2; ++e)
            link.SetEnd(e, link.GetDevName(e), "");
    }
    const QImage bare = Render(map, MapViewport());
    int strays = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bare.pixel(x, y) &&
                std::none_of(labelBoxes.begin(), labelBoxes.end(),
                             [&](const QRect& r) { return r.adjusted(-1, -1, 1, 1).contains(x, y); }))
                ++strays;
    EXPECT_EQ(strays, 0);
}

// Two or three links between the same pair of devices lie side by side,
// whichever end each names first, and each is hit where it is drawn.
TEST(Render, ParallelLinksLieSideBySideAndAreHitWhereDrawn) {
    for (int count : {2, 3}) {
        CNetMap map;
        AddDevice(map, "R1", 100, 100);
        AddDevice(map, "R2", 400, 100);
        std::vector<CCompLink*> links;
        for (int i = 0; i < count; ++i)
            links.push_back(
                i % 2 ? AddLink(map, "R2", "Gi0/" + std::to_string(i), "R1", "Gi0/" + std::to_string(i))
                      : AddLink(map, "R1", "Gi0/" + std::to_string(i), "R2", "Gi0/" + std::to_string(i)));
        std::set<int> rows;
        map.IndexParallelLinks(); // as drawing and hit testing do first
        for (CCompLink* link : links) {
            QPoint a, b;
            ASSERT_TRUE(map.GetLinkLine(*link, a, b));
            EXPECT_EQ(a.y(), b.y()) << "a horizontal pair stays horizontal";
            rows.insert(a.y());
            EXPECT_EQ(map.HitTest(QPoint((a.x() + b.x()) / 2, a.y()), 2), link);
        }
        EXPECT_EQ(rows.size(), static_cast<size_t>(count)) << count << " links";
        EXPECT_LE(*rows.rbegin() - *rows.begin(), 12 * (count - 1));
    }
    CNetMap single;
    AddDevice(single, "R1", 100, 100);
    AddDevice(single, "R2", 400, 100);
    CCompLink* only = AddLink(single, "R1", "Gi0/0", "R2", "Gi0/0");
    QPoint a, b;
    ASSERT_TRUE(single.GetLinkLine(*only, a, b));
    EXPECT_EQ(a, single.GetMapCompFinder().FindDevice("R1")->Center());
}

// The page picture is the page at zoom 1 while it fits the largest picture;
// a page that claims a larger size is drawn smaller, never allocated whole.
TEST(Render, PagePictureIsBoundedWhateverSizeThePageClaims) {
    struct Case {
        QSize page, picture;
    } cases[] = {
        {QSize(2000, 1500), QSize(2000, 1500)},  {QSize(0, 0), QSize(1000, 1000)},
        {QSize(8192, 2048), QSize(4096, 1024)},  {QSize(10'000'000, 10'000'000), QSize(4096, 4096)},
        {QSize(10'000'000, 10), QSize(4096, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page.width()) + "x" + std::to_string(c.page.height()));
        CNetMap map;
        map.SetNetMapSize(c.page);
        AddDevice(map, "R1", 100, 100);
        EXPECT_EQ(MapRenderer::PagePicture(map).size(), c.picture);
    }
}

// A device's own name font and a link's own port font are what the name and
// the port labels are measured and drawn in; a transparent port label shows
// the page through its box, an ordinary one its light box.
TEST(Render, OwnNameAndPortFontsAndTransparentPortLabels) {
    CNetMap map;
    map.SetBackColor(QColor(150, 200, 150)); // neither dark ink nor a light box
    CCompDevice* a = AddDevice(map, "Edge-A", 100, 200);
    AddDevice(map, "Edge-B", 450, 200);
    CCompLink* link = AddLink(map, "Edge-A", "Gi0/0/1", "Edge-B", "Gi0/0/2");
    const QRectF name = MapRenderer::GetNameBox(*a);
    const auto ports = MapRenderer::GetPortLabelBoxes(map, *link);
    ASSERT_TRUE(ports.end[0] && ports.end[1]);
    // Light pixels in the box: its backing, as the text is dark.
    auto light = [](const QImage& img, QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(img.pixel(x, y)).lightness() > 200;
        return n;
    };
    const QRect box = ports.end[0]->toAlignedRect().adjusted(1, 1, -1, -1);
    EXPECT_GT(light(Render(map, MapViewport()), box), box.width() * box.height() / 2) << "a light box";

    QFont big("Arial", 14);
    big.setBold(true);
    a->SetNameFont(big.toString().toStdString());
    link->SetPortFont(big.toString().toStdString());
    link->SetPortLabelTransparent(true);
    const QRectF bigName = MapRenderer::GetNameBox(*a);
    const auto bigPorts = MapRenderer::GetPortLabelBoxes(map, *link);
    ASSERT_TRUE(bigPorts.end[0]);
    EXPECT_GT(bigName.width(), name.width());
    EXPECT_GT(bigName.height(), name.height());
    EXPECT_GT(bigPorts.end[0]->height(), ports.end[0]->height());
    const QImage img = Render(map, MapViewport());
    EXPECT_GT(DarkInk(img, bigName.toAlignedRect()), 0) << "the name is drawn in its box";
    EXPECT_GT(DarkInk(img, bigPorts.end[0]->toAlignedRect()), 0) << "the port name is drawn";
    EXPECT_EQ(light(img, bigPorts.end[0]->toAlignedRect()), 0) << "no box behind a transparent label";
}
