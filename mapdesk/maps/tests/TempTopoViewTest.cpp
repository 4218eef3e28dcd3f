// The off-screen map view: a map package opened in a hidden frame with it
// binds the document's map without anything a user would see, and draws the
// map to a picture of the map's size with its objects on it.
#include "MapViewFixture.h"

#include "maps/CTempTopoView.h"

#include "canvas/CDrawObject.h"

#include <QImage>

using namespace maptest;

namespace {

TEST_F(MapViewTest, AHiddenFrameShowsTheMapInTheOffScreenViewAndDrawsItsPicture) {
    auto* doc = new CExTopDoc;
    doc->m_bAutoDelete = FALSE;
    doc->SetOpenInPlace(true);
    auto* frame = new CFrameWnd;
    CCreateContext ctx;
    ctx.m_pNewViewClass = RUNTIME_CLASS(CTempTopoView);
    ctx.m_pCurrentDoc = doc;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &ctx));
    auto* view = dynamic_cast<CTempTopoView*>(doc->Views().front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(doc->OnOpenDocument(SamplePackage("Branch Access").string().c_str()));
    frame->InitialUpdateFrame(doc, FALSE);
    testsupport::PumpEvents();

    canvas::CNetMap* map = view->GetNetMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, doc->GetNetMap());
    EXPECT_EQ(map->GetParentWnd(), static_cast<CTopologyBaseView*>(view));
    EXPECT_EQ(view->GetMapEditCtrl()->GetNetMap(), map);
    EXPECT_FALSE(map->IsModified()) << "binding the map is no change";
    EXPECT_FALSE(frame->GetWidget()->isVisible());
    // No drops onto a map nobody sees.
    EXPECT_FALSE(view->GetPaintWidget()->acceptDrops());

    const fs::path png = Dir() / "Branch Access.png";
    ASSERT_TRUE(view->Exportpng(png.string()));
    const QImage picture(QString::fromStdString(png.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), map->GetNetMapSize());
    EXPECT_EQ(picture.size(), QSize(730, 870));
    // Each device's symbol is drawn where it stands; the empty corner is not.
    for (const canvas::CCompDevice* d : map->GetRealDevices()) {
        const QRect r = d->GetRect();
        int drawn = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                drawn += picture.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(drawn, r.width() * r.height() / 10) << d->GetName();
    }
    EXPECT_EQ(picture.pixel(720, 860), qRgb(255, 255, 255));

    frame->DestroyWindow();
    testsupport::PumpEvents();
    delete doc;
}

} // namespace
