// The resource set answers every id the shell asks for: unique string ids,
// the document strings of the map template, and pictures of the right size.
#include "resdeck/Resdeck.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Resdeck, StringIdsAreUniqueAndTheMapTemplateNamesItsType) {
    std::set<unsigned> seen;
    for (const auto& [id, text] : resdeck::Strings())
        EXPECT_TRUE(seen.insert(id).second) << "duplicate string id " << id;
    const QStringList fields = QString(resdeck::String(118)).split('\n');
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[4], ".map");
    EXPECT_EQ(fields[5], "QuorvaneKe.Map");
    EXPECT_EQ(resdeck::String(1), nullptr);
}

TEST(Resdeck, PicturesHaveTheirSizes) {
    int argc = 0;
    QGuiApplication app(argc, nullptr);
    for (unsigned id : {256u, 3759u, 3760u, 3773u, 3783u, 6679u, 6886u})
        EXPECT_EQ(resdeck::Bitmap(id).size(), QSize(480, 300)) << id;
    EXPECT_EQ(resdeck::Bitmap(288).size(), QSize(18 * 16, 16));
    EXPECT_TRUE(resdeck::Bitmap(12345).isNull());
    EXPECT_EQ(resdeck::Bitmap(34296).size(), QSize(10 * 16, 16));
    EXPECT_EQ(resdeck::Bitmap(175).size(), QSize(12 * 16, 16));
    EXPECT_TRUE(resdeck::Icon(99999).isNull()) << "no made-up picture for an unknown id";
}

// Every picture the library names is drawn at the sizes the bars use, from
// our own files (so a broken or missing SVG shows here) and through the
// icon theme; a generic action takes the theme's picture where the theme
// has it and ours where it has none.
TEST(Resdeck, EveryIconHasAPictureOfItsOwnAndGenericOnesFollowTheTheme) {
    int argc = 0;
    QGuiApplication app(argc, nullptr);
    const std::vector<unsigned> ids = resdeck::IconIds();
    ASSERT_GT(ids.size(), 140u);
    for (unsigned id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(resdeck::HasIcon(id));
        for (int size : {16, 32}) {
            const QImage own = resdeck::BundledIcon(id).pixmap(size, size).toImage();
            ASSERT_FALSE(own.isNull());
            // Not blank: some pixel is drawn.
            bool drawn = false;
            for (int y = 0; y < own.height() && !drawn; ++y)
                for (int x = 0; x < own.width() && !drawn; ++x)
                    drawn = qAlpha(own.pixel(x, y)) > 0;
            EXPECT_TRUE(drawn) << size;
            EXPECT_FALSE(resdeck::Icon(id).pixmap(size, size).isNull()) << size;
        }
    }
    const QIcon open = resdeck::Icon(32823);
    if (QIcon::hasThemeIcon("document-open"))
        EXPECT_EQ(open.name(), "document-open");
    const QString theme = QIcon::themeName();
    QIcon::setThemeName("no-such-theme");
    const QIcon fallback = resdeck::Icon(32823);
    EXPECT_TRUE(fallback.name().isEmpty());
    EXPECT_FALSE(fallback.pixmap(32, 32).isNull());
    QIcon::setThemeName(theme);
}
