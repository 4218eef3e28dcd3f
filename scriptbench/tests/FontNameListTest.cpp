// The font families and sizes that the studio's formatting bars offer.
#include "scriptbench/FontNameList.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

QString FirstScalableFamily() {
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family))
            return family;
    return {};
}

} // namespace

TEST(FontNameList, SizesFollowTheKindOfFace) {
    FontNameList list;
    EXPECT_TRUE(list.LoadSizes(nullptr).empty());
    EXPECT_TRUE(list.LoadSizes("No Such Face Anywhere 0xdeadbeef").empty());
    const QString scalable = FirstScalableFamily();
    ASSERT_FALSE(scalable.isEmpty()) << "the test machine has no scalable font";
    const std::vector<int> expected{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    EXPECT_EQ(list.LoadSizes(scalable.toUtf8().constData()), expected);
    // A second load refills rather than appends.
    EXPECT_EQ(list.LoadSizes(scalable.toUtf8().constData()).size(), 16u);
}

TEST(FontNameList, FamiliesRepeatPerScriptButTheComboHoldsEachOnce) {
    FontNameList list;
    list.LoadFamilies();
    ASSERT_FALSE(list.Entries().empty());
    std::set<std::string> faces;
    for (const FontEntry& entry : list.Entries())
        faces.insert(entry.faceName);
    for (const std::string& face : faces) // no foundry tag such as "C059 [UKWN]"
        EXPECT_EQ(face.find(" ["), std::string::npos) << face;
    // A face named without its foundry still has its sizes.
    EXPECT_FALSE(FontNameList().LoadSizes(faces.begin()->c_str()).empty()) << *faces.begin();

    QComboBox box;
    FontNameList::FillFamilies(&box);
    FontNameList::FillFamilies(&box);
    EXPECT_EQ(box.count(), static_cast<int>(faces.size()));
    list.Clear();
    EXPECT_TRUE(list.Entries().empty());
}
