// Page-name rules and new page names.
#include "chartroom/MapPageNames.h"

#include <gtest/gtest.h>

using chartroom::MapPageNames;

TEST(PageNames, RulesAndMessages) {
    const std::vector<std::string> pages = {"Core", "Site A", "Page1"};
    const std::string badChars =
        "The name of page can not contain the following chars : \r\n * : \" \\ / ? | < > { } ;";
    // The order of the checks shows in the rows. "  Core " is trimmed first and then reported as
    // unchanged, not as a duplicate, although "Core" is also in pages. "site a" clashes with "Site
    // A" regardless of case, and 32 characters pass where 33 do not.
    struct Case {
        std::string typed;
        std::string initial;
        bool ok;
        std::string result; // the name handed back, or the message
    } cases[] = {
        {"  Edge  ", "Core", true, "Edge"},
        {"Edge=1", "Core", true, "Edge=1"},
        {"MixedCase", "Core", true, "MixedCase"},
        {"", "Core", false, "The name of page can not be empty."},
        {"   ", "Core", false, "The name of page can not be empty."},
        {"a;b", "Core", false, badChars},
        {"a/b", "Core", false, badChars},
        {"a{b", "Core", false, badChars},
        {"q\"", "Core", false, badChars},
        {"Core", "Core", false, "Please change the name of page."},
        {"  Core ", "Core", false, "Please change the name of page."},
        {"site a", "Core", false, "The name of page exist, please enter an other name."},
        {std::string(33, 'x'), "Core", false, "The name of page can not be longer than 32 characters."},
        {std::string(32, 'x'), "Core", true, std::string(32, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Validate works on name in place: on success it holds the trimmed text, on failure the
        // reason is in message. That is why one result column serves both outcomes.
        std::string name = c.typed, message;
        EXPECT_EQ(MapPageNames::Validate(name, c.initial, pages, message), c.ok);
        EXPECT_EQ(c.ok ? name : message, c.result);
    }
}

// Gaps are not filled and case is ignored: "page7" alone leads to Page8. Names without a digit
// after "Page" do not count.
TEST(PageNames, NewPageNamesCountOnFromTheLargestNumber) {
    EXPECT_EQ(MapPageNames::MakeNewPageName({}), "Page1");
    EXPECT_EQ(MapPageNames::MakeNewPageName({"Page1", "Site A"}), "Page2");
    EXPECT_EQ(MapPageNames::MakeNewPageName({"page7"}), "Page8");
    EXPECT_EQ(MapPageNames::MakeNewPageName({"Pager", "Page"}), "Page1");
    // The numbers read are 3, 12 and 2, since the "x" after 12 is ignored; the largest plus one
    // gives 13.
    EXPECT_EQ(MapPageNames::MakeNewPageName({"Page3", "Page12x", "Page2"}), "Page13");
}
