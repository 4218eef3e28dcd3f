// Object identifiers: the host id inside them, uniqueness and text forms.
#include "corelib/QVGuid2.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

// The host id fills the top byte of each id, so SetHostID accepts neither 0 nor 256, which does
// not fit in eight bits.
TEST(QVGuid2, HostIdIsCarriedAndIdsGrow) {
    EXPECT_FALSE(QVGuid2::SetHostID(0));
    EXPECT_FALSE(QVGuid2::SetHostID(256));
    ASSERT_TRUE(QVGuid2::SetHostID(42));
    EXPECT_EQ(QVGuid2::GetHostID(), 42);
    QVGuid2 prev = QVGuid2::GenerateGuid();
    // Starts with the first id, which makes 20001 distinct values after the 20000 rounds.
    std::unordered_set<QVGuid2> seen{prev};
    for (int i = 0; i < 20000; ++i) {
        QVGuid2 g = QVGuid2::GenerateGuid();
        ASSERT_TRUE(g.IsValid());
        ASSERT_GT(g, prev);
        ASSERT_EQ(g.GetValue() >> 56, 42u);
        seen.insert(g);
        prev = g;
    }
    EXPECT_EQ(seen.size(), 20001u);
    // Ids grow only under one host id: those made under 7 are smaller than those made under 42.
    ASSERT_TRUE(QVGuid2::SetHostID(7));
    EXPECT_EQ(QVGuid2::GenerateGuid().GetValue() >> 56, 7u);
}

TEST(QVGuid2, ValidityAndTextForms) {
    EXPECT_FALSE(QVGuid2().IsValid());
    EXPECT_FALSE(QVGuid2(-1).IsValid());
    // The top bit is set here, so the value must be printed as unsigned; read as signed it would
    // be negative.
    EXPECT_TRUE(QVGuid2(std::uint64_t(0xAB00000000000001ull)).IsValid());

    QVGuid2 g(std::uint64_t(0xAB00000000000001ull));
    EXPECT_EQ(g.ToStringHex(), "AB00000000000001");
    EXPECT_EQ(g.ToString(), "12321848580485677057");
    struct Case {
        const char* text;
        bool ok;
        std::uint64_t value;
    };
    // "-1" is the one negative text accepted and gives all bits set, matching what ToString writes
    // for that value. The twenty nines exceed 64 bits and must fail rather than wrap.
    for (const Case& c : {Case{"12321848580485677057", true, 0xAB00000000000001ull},
                          Case{"0xAB00000000000001", true, 0xAB00000000000001ull}, Case{"-1", true, ~0ull},
                          Case{"", false, 0}, Case{"12a", false, 0}, Case{"-5", false, 0},
                          Case{"99999999999999999999", false, 0}}) {
        QVGuid2 parsed;
        EXPECT_EQ(parsed.FromString(c.text), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(parsed.GetValue(), c.value) << c.text;
        }
    }
    QVGuid2 back;
    ASSERT_TRUE(back.FromStringHex(g.ToStringHex()));
    EXPECT_EQ(back, g);
    EXPECT_EQ(QVGuid2(-1).ToString(), "-1");
    EXPECT_LT(QVGuid2(std::uint64_t(1)), QVGuid2(std::uint64_t(2)));
}
