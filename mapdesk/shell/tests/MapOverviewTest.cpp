// How the Overview pane fits a map and turns its points into scroll positions.
#include "shell/MapOverviewPane.h"

#include <gtest/gtest.h>

using shell::OverviewGeometry;

TEST(MapOverview, TheMapFitsTheNarrowerSideAndIsCentred) {
    // 1000 x 500 map units into a 212 x 212 pane: the width decides.
    const OverviewGeometry g(QRect(0, 0, 1000, 500), QSize(212, 212));
    EXPECT_DOUBLE_EQ(g.Scale(), 0.2);
    EXPECT_EQ(g.ToPane(QPointF(0, 0)), QPointF(6, 56));
    EXPECT_EQ(g.ToPane(QPointF(1000, 500)), QPointF(206, 156));
    EXPECT_EQ(g.ToMap(QPointF(106, 106)), QPointF(500, 250));
    // An extent that does not start at the origin.
    const OverviewGeometry shifted(QRect(-100, 200, 400, 400), QSize(112, 212));
    EXPECT_EQ(shifted.ToPane(QPointF(-100, 200)).x(), 6);
    EXPECT_EQ(shifted.ToMap(shifted.ToPane(QPointF(50, 300))), QPointF(50, 300));
}

TEST(MapOverview, TheWindowsPartAndTheScrollThatCentresAPoint) {
    const OverviewGeometry g(QRect(0, 0, 1000, 500), QSize(212, 212));
    // At zoom 2 with scroll (400, 200) a 600 x 400 window shows map (200,100)-(500,300).
    EXPECT_EQ(g.VisibleInPane(2.0, QPoint(400, 200), QSize(600, 400)), QRectF(46, 76, 60, 40));
    EXPECT_EQ(OverviewGeometry::ScrollToCentre(QPointF(500, 250), 2.0, QSize(600, 400)), QPoint(700, 300));
    // Near the top left the scroll stops at 0.
    EXPECT_EQ(OverviewGeometry::ScrollToCentre(QPointF(10, 10), 1.0, QSize(600, 400)), QPoint(0, 0));
    // An empty extent keeps a usable scale.
    EXPECT_DOUBLE_EQ(OverviewGeometry(QRect(), QSize(100, 100)).Scale(), 1.0);
}
