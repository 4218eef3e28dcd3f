// The resource set answers every id the shell asks for: unique string ids,
// the document strings of the map template, and pictures of the right size.
#include "resdeck/Resdeck.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <set>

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
    EXPECT_FALSE(resdeck::Icon(99999).pixmap(16, 16).isNull());
}
