// The drag item text: what each payload, good or hostile, reads as.
#include "maps/DragItems.h"

#include <gtest/gtest.h>

using maps::DragItemRecord;
using maps::ReadDragItems;

namespace {

// Checks that drag item text is read into records and written back. Records are separated by a
// carriage return, and only the first three commas split a record, so "6712,15,3,core,rtr" keeps
// "core,rtr" as its name. The table covers ordinary and malformed text, while two further tests
// cover the IP-table form and the round trip.
struct Case {
    const char* what;
    std::string text;
    std::vector<DragItemRecord> items;
    // Rejection does not empty the result: in "6712,1,2,a\rjunk\r6712,2,2,b" the first record
    // stays and the third is not read.
    bool rejected;
};

TEST(DragItemsTest, PayloadsReadAsTheirRecords) {
    const std::vector<Case> cases = {
        {"one device", "6712,15,3,HQ-CORE1", {{6712, 15, 3, "HQ-CORE1"}}, false},
        {"comma kept in the name", "6712,15,3,core,rtr", {{6712, 15, 3, "core,rtr"}}, false},
        {"two records",
         "6712,1,2,a\r103,-9223372036854775807,5,mon",
         {{6712, 1, 2, "a"}, {103, -9223372036854775807LL, 5, "mon"}},
         false},
        {"trailing CR", "6712,1,2,a\r", {{6712, 1, 2, "a"}}, false},
        {"empty name", "6712,1,2,", {{6712, 1, 2, ""}}, false},
        {"no third comma", "6712,15,3", {}, true},
        {"text of another program", "hello world", {}, true},
        {"rejection ends the reading", "6712,1,2,a\rjunk\r6712,2,2,b", {{6712, 1, 2, "a"}}, true},
        {"type out of range", "99999999999,1,2,a", {}, true},
        {"id out of range", "6712,99999999999999999999,2,a", {}, true},
        {"not a number", "6712,0x10,2,a", {}, true},
        {"other type read without error", "7,1,1,x\r6712,2,2,b", {{7, 1, 1, "x"}, {6712, 2, 2, "b"}}, false},
        {"three lines are no IP table", "frome one ip table\r10.0.0.1\rx", {}, true},
        {"empty text", "", {}, false},
    };
    for (const Case& c : cases) {
        const maps::DragItemsRead read = ReadDragItems(c.text);
        EXPECT_FALSE(read.ipTable) << c.what;
        EXPECT_EQ(read.items, c.items) << c.what;
        EXPECT_EQ(read.rejected, c.rejected) << c.what;
    }
}

TEST(DragItemsTest, TheIpTableTextIsNoItem) {
    // The marker line followed by exactly one value line is the special form; the table above
    // shows that a third line makes it rejected text.
    const maps::DragItemsRead read = ReadDragItems("frome one ip table\r10.1.1.1");
    EXPECT_TRUE(read.ipTable);
    EXPECT_EQ(read.ipTableValue, "10.1.1.1");
    EXPECT_TRUE(read.items.empty());
    EXPECT_FALSE(read.rejected);
}

TEST(DragItemsTest, WrittenRecordsReadBack) {
    // A negative id and a comma in a name must both survive, though the writer escapes nothing and
    // puts no separator after the last record.
    const std::vector<DragItemRecord> items = {{6712, -5, 20, "Gi0/1(10.1.1.1)"}, {6712, 7, 40, "a,b"}};
    const std::string text = maps::FormatDragItems(items);
    EXPECT_EQ(text, "6712,-5,20,Gi0/1(10.1.1.1)\r6712,7,40,a,b");
    EXPECT_EQ(ReadDragItems(text).items, items);
}

} // namespace
