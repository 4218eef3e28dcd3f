// The host-name lookup off the window thread: a resolver that hangs leaves
// the window's events running and ends in a time-out told once, a late answer
// is dropped, a quick one arrives as itself, and nothing is told to an object
// that has gone. A fake resolver stands in for a slow one.
#include "shell/HostLookup.h"

#include "testsupport/GuiTest.h"

#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <memory>
#include <mutex>

using shell::HostLookup;

namespace {

// A resolver that answers only when released; it records that it was asked.
struct HeldResolver {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    bool asked = false;
    std::optional<IpAddress> answer;

    HostLookup::Resolver Get() {
        return [this](const std::string&) {
            std::unique_lock lock(m);
            asked = true;
            cv.notify_all();
            cv.wait(lock, [this] { return released; });
            return answer;
        };
    }
    void Release() {
        std::lock_guard lock(m);
        released = true;
        cv.notify_all();
    }
    bool WaitAsked() {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(5), [this] { return asked; });
    }
};

class HostLookupTest : public ::testing::Test {
protected:
    void TearDown() override { HostLookup::SetResolver({}); }
};

} // namespace

TEST_F(HostLookupTest, AHangingResolverEndsInATimeOutWhileTheWindowGoesOn) {
    // Shared: the detached resolver thread may outlive the test's frame.
    auto held = std::make_shared<HeldResolver>();
    HostLookup::SetResolver([held](const std::string& n) { return held->Get()(n); });
    QObject context;
    std::vector<HostLookup::Outcome> told;
    HostLookup::Start("slow.example", 300, &context,
                      [&](const HostLookup::Result& r) { told.push_back(r.outcome); });
    ASSERT_TRUE(held->WaitAsked());
    EXPECT_TRUE(told.empty()) << "Start returned before the resolver answered";

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !told.empty(); }, 5000, "the time-out"));
    ASSERT_EQ(told, (std::vector<HostLookup::Outcome>{HostLookup::Outcome::TimedOut}));
    EXPECT_GE(ticks, 5) << "the window thread ran its events while the resolver hung";

    // The late answer is dropped.
    held->answer = IpAddress(0x0A000001);
    held->Release();
    testsupport::PumpEvents(200);
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(HostLookupTest, AnswersArriveAsTheyAreAndNotAfterTheCallerHasGone) {
    struct Case {
        std::optional<IpAddress> answer;
        HostLookup::Outcome outcome;
    };
    for (const Case& k : {Case{IpAddress(0x0A010203), HostLookup::Outcome::Found},
                          Case{std::nullopt, HostLookup::Outcome::NotFound}}) {
        HostLookup::SetResolver([k](const std::string&) { return k.answer; });
        QObject context;
        std::optional<HostLookup::Result> told;
        HostLookup::Start("quick.example", 5000, &context, [&](const HostLookup::Result& r) { told = r; });
        ASSERT_TRUE(testsupport::PumpUntil([&] { return told.has_value(); }, 5000, "the answer"));
        EXPECT_EQ(told->outcome, k.outcome);
        EXPECT_EQ(told->address.has_value(), k.answer.has_value());
        if (k.answer)
            EXPECT_EQ(told->address->toUint(), 0x0A010203u);
    }

    auto held = std::make_shared<HeldResolver>();
    HostLookup::SetResolver([held](const std::string& n) { return held->Get()(n); });
    bool called = false;
    {
        QObject context;
        HostLookup::Start("gone.example", 100, &context, [&](const HostLookup::Result&) { called = true; });
        ASSERT_TRUE(held->WaitAsked());
    }
    held->Release();
    testsupport::PumpEvents(300);
    EXPECT_FALSE(called) << "the caller went before the answer or the time-out";
}

TEST_F(HostLookupTest, TheSystemResolverFindsLocalhost) {
    QObject context;
    std::optional<HostLookup::Result> told;
    HostLookup::Start("localhost", 5000, &context, [&](const HostLookup::Result& r) { told = r; });
    ASSERT_TRUE(testsupport::PumpUntil([&] { return told.has_value(); }, 6000, "the answer"));
    ASSERT_EQ(told->outcome, HostLookup::Outcome::Found);
    EXPECT_EQ(told->address->toUint(), 0x7F000001u);
}
