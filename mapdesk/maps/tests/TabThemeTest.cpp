// How a sheet tab is drawn: the master marker only where "$  " stands, and
// the selected tab open towards the page.
#include "maps/CQVExcelTabCtrl.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Drawn {
    QImage image;
    int advance = 0;
};

Drawn Draw(const QString& text, bool selected) {
    Drawn d;
    d.image = QImage(300, 30, QImage::Format_RGB32);
    d.image.fill(Qt::white);
    QPainter p(&d.image);
    d.advance = CQVExcelTabCtrlTheme::DrawTab(p, QPoint(0, 0), 20, text, selected, QColor(236, 233, 216),
                                              Qt::black, true);
    return d;
}

bool HasMarker(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(255, 200, 0))
                return true;
    return false;
}

} // namespace

TEST(TabTheme, MasterMarkerOnlyWhereTheDollarMarkStands) {
    const struct {
        const char* text;
        bool marker;
    } cases[] = {
        {"$    Overview", true},
        {"Overview", false},
        {"Site $  A", true},
        {"$ A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasMarker(Draw(c.text, false).image), c.marker) << c.text;
}

TEST(TabTheme, SelectedTabOpensTowardsThePageAndAdvanceCoversTheSlants) {
    const Drawn plain = Draw("WAN", false);
    const Drawn selected = Draw("WAN", true);
    EXPECT_EQ(plain.advance, selected.advance);
    const int w = plain.advance - (10 + 20); // text width: advance less both slants
    EXPECT_GT(w, 0);
    // Bottom tabs: the long edge is the top row, where the tab meets the page.
    const int mid = plain.advance / 2;
    EXPECT_EQ(plain.image.pixel(mid, 0), CQVExcelTabCtrlTheme::EdgeColor().rgb());
    EXPECT_EQ(selected.image.pixel(mid, 0), qRgb(236, 233, 216));
}
