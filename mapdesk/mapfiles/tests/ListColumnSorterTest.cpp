// The details table's column sort: numbers read from the size texts, dates
// from the table's and the locale's forms, text with case ignored, each way
// round, equal rows kept in their order and unreadable dates left in place.
#include "mapfiles/mapbrowser/ListColumnSorter.h"

#include <gtest/gtest.h>

namespace {

// A unit multiplies the number in front of it, and the comma counts as grouping when a unit
// follows: "1,234 KB" gives 1234 * 1024 = 1263616. Without a unit the reading stops at the comma,
// so "1,234" gives 1. Empty and wordy texts give 0 instead of failing.
TEST(ListColumnSorterTest, NumbersFromText) {
    const struct {
        const char* text;
        // Two gigabytes are 2147483648, one more than a 32-bit int holds, so both the field and
        // the shifted 2 are 64 bits wide.
        std::int64_t number;
    } cases[] = {
        {"1 KB", 1024},  {"1,234 KB", 1234 * 1024},
        {"12 Byte", 12}, {"2 GB", std::int64_t(2) << 30},
        {"1,234", 1},    {"77", 77},
        {"", 0},         {"abc", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListColumnSorter::NumberFromText(c.text), c.number) << c.text;
}

// An unreadable text must come back as an invalid date, not as some default one, because the sort
// tells unreadable rows by it.
TEST(ListColumnSorterTest, DatesFromTheTablesForm) {
    const QDateTime read = ListColumnSorter::DateFromText("2025-03-07 14:05");
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read, QDateTime(QDate(2025, 3, 7), QTime(14, 5)));
    EXPECT_FALSE(ListColumnSorter::DateFromText("").isValid());
    EXPECT_FALSE(ListColumnSorter::DateFromText("yesterday").isValid());
}

TEST(ListColumnSorterTest, OrdersEachTypeBothWaysKeepingEqualRows) {
    const struct {
        const char* what;
        int type;
        bool ascending;
        std::vector<std::string> texts;
        // Holds row indexes, not sorted texts: order[k] is the original row that ends up at place
        // k. Largest first gives {2, 0, 1, 3}, not the mirrored {2, 0, 3, 1}, since the two "2 KB"
        // rows keep their order in both directions.
        std::vector<int> order;
    } cases[] = {
        {"sizes smallest first",
         ListColumnSorter::kNumber,
         true,
         {"10 KB", "2 KB", "1,000 KB", "2 KB"},
         {1, 3, 0, 2}},
        {"sizes largest first",
         ListColumnSorter::kNumber,
         false,
         {"10 KB", "2 KB", "1,000 KB", "2 KB"},
         {2, 0, 1, 3}},
        {"names, case ignored",
         ListColumnSorter::kText,
         true,
         {"b.map", "A.vsd", "a.VSD", "C.map"},
         {1, 2, 0, 3}},
        {"names backwards",
         ListColumnSorter::kText,
         false,
         {"b.map", "A.vsd", "a.VSD", "C.map"},
         {3, 0, 1, 2}},
        {"dates oldest first",
         ListColumnSorter::kDate,
         true,
         {"2025-03-07 14:05", "2024-12-31 23:59", "2025-03-07 09:00"},
         {1, 2, 0}},
        {"dates newest first",
         ListColumnSorter::kDate,
         false,
         {"2025-03-07 14:05", "2024-12-31 23:59", "2025-03-07 09:00"},
         {0, 2, 1}},
        {"an unreadable date stays put",
         ListColumnSorter::kDate,
         true,
         {"2025-03-07 14:05", "", "2024-01-01 00:00"},
         {2, 1, 0}},
        {"not sortable", ListColumnSorter::kNotSortable, true, {"b", "a"}, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListColumnSorter(c.type, c.ascending).Order(c.texts), c.order) << c.what;
}

} // namespace
