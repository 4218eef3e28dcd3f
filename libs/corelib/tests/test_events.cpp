// The event dispatcher: veto, order of the phases, and subscribers that go
// away while events are being published.
#include "corelib/EventDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
// Two distinct ids keep subscribers of one event apart from those of the other. kOther + 1 (266)
// also serves, as an id nobody has registered for.
constexpr int kEvent = 2561;
constexpr int kOther = 265;

// Each call leaves one entry, "name:phase:code", in a log shared by several recorders, for example
// "a:before:163", so a test can check who was called and in which phase. The log is not owned and
// must outlive the recorder, so the tests declare it first.
struct Recorder : EventSubscriber {
    std::vector<std::string>* log;
    std::string name;
    // Both answers start at 1, which allows the change. A test sets just the one it studies to 0,
    // the value that refuses.
    int allow = 1;
    int allowBefore = 1;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    ~Recorder() override = default;
    int IsDoable(PublishData d) override {
        log->push_back(name + ":doable:" + std::to_string(d.nCode));
        return allow;
    }
    int OnPublishBefore(PublishData d) override {
        log->push_back(name + ":before:" + std::to_string(d.nCode));
        return allowBefore;
    }
    void OnPublishAfter(PublishData d) override {
        log->push_back(name + ":after:" + std::to_string(d.nCode));
    }
};
} // namespace

// DoBefore has to put the IsDoable question to the subscribers before the first OnPublishBefore.
// Here a is registered first and agrees while b refuses, so a dispatcher that asked and told one
// subscriber at a time would already have logged "a:before:163".
TEST(EventDispatcher, VetoStopsTheChangeAndNobodyIsToldBefore) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    EventDispatcher* d = EventDispatcher::Instance();
    ASSERT_EQ(d->Register(kEvent, &a), 1);
    ASSERT_EQ(d->Register(kEvent, &b), 1);
    b.allow = 0;
    int sender = 0;
    EXPECT_EQ(d->IsDoable(kEvent, 163, &sender), 0);
    // Drops the entries of the separate IsDoable call. The DoBefore call below may add ":doable:"
    // entries of its own, so the loop objects only to ":before:" ones.
    log.clear();
    EXPECT_EQ(d->DoBefore(kEvent, 163, &sender), 0);
    for (const std::string& entry : log)
        EXPECT_EQ(entry.find(":before:"), std::string::npos) << entry;
    // The answer is asked for afresh on each call, so a changed mind takes effect without
    // registering again.
    b.allow = 1;
    EXPECT_NE(d->IsDoable(kEvent, 163, &sender), 0);
}

TEST(EventDispatcher, BeforeThenAfterCarryTheRecord) {
    std::vector<std::string> log;
    // IsDoable is left to the base class, whose default must allow the change, or DoBefore would
    // return 0 below.
    struct Capture : EventSubscriber {
        std::vector<std::string>* log;
        PublishData last;
        explicit Capture(std::vector<std::string>* l) : log(l) {}
        int OnPublishBefore(PublishData d) override {
            log->push_back("before");
            last = d;
            return 1;
        }
        void OnPublishAfter(PublishData d) override {
            log->push_back("after");
            last = d;
        }
    } c(&log);
    EventDispatcher* d = EventDispatcher::Instance();
    d->Register(kOther, &c);
    int sender = 0, data = 0, data2 = 0;
    EXPECT_NE(d->DoBefore(kOther, 83, &sender, &data, &data2), 0);
    // The result fits a count of the handlers run: 1 for the single subscriber here, 0 where
    // nobody is registered for the event.
    EXPECT_EQ(d->DoAfter(kOther, 83, &sender, &data, &data2), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    // OnPublishAfter overwrote the copy taken in OnPublishBefore, so these fields come from the
    // DoAfter record.
    EXPECT_EQ(c.last.nPublisherID, kOther);
    EXPECT_EQ(c.last.nCode, 83);
    EXPECT_EQ(c.last.pSender, &sender);
    EXPECT_EQ(c.last.pData, &data);
    EXPECT_EQ(c.last.pData2, &data2);
    // Another event does not reach it.
    EXPECT_EQ(d->DoAfter(kOther + 1, 83, &sender), 0);
}

// Subscribers are told in the order they registered, so a refusal from a, the first, must keep b
// from being told. Only b's before entry is counted, since b may still have been asked IsDoable.
TEST(EventDispatcher, RefusalInBeforeStopsTheRest) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    a.allowBefore = 0;
    EventDispatcher* d = EventDispatcher::Instance();
    d->Register(kEvent, &a);
    d->Register(kEvent, &b);
    EXPECT_EQ(d->DoBefore(kEvent, 1, nullptr), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:before:1"), 0);
}

TEST(EventDispatcher, RegisteringTwiceCallsOnce) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    EventDispatcher* d = EventDispatcher::Instance();
    EXPECT_EQ(d->Register(kEvent, &a), 1);
    // A repeated pair of event and subscriber adds nothing and gives 0, as does a null subscriber.
    // One UnRegister is therefore enough to remove it.
    EXPECT_EQ(d->Register(kEvent, &a), 0);
    EXPECT_EQ(d->Register(kEvent, nullptr), 0);
    EXPECT_EQ(d->DoAfter(kEvent, 5, nullptr), 1);
    d->UnRegister(kEvent, &a);
    EXPECT_FALSE(d->IsRegistered(kEvent, &a));
    EXPECT_EQ(d->DoAfter(kEvent, 5, nullptr), 0);
}

// The inner block ends without UnRegister, so the base destructor has to take the subscriber out
// of both events it joined. Other tests here rely on this too, as the dispatcher is shared and
// they leave their local subscribers registered.
TEST(EventDispatcher, DestroyedSubscriberIsNeverCalled) {
    std::vector<std::string> log;
    EventDispatcher* d = EventDispatcher::Instance();
    {
        Recorder gone(&log, "gone");
        d->Register(kEvent, &gone);
        d->Register(kOther, &gone);
    }
    Recorder stays(&log, "stays");
    d->Register(kEvent, &stays);
    EXPECT_EQ(d->DoAfter(kEvent, 7, nullptr), 1);
    EXPECT_EQ(d->DoAfter(kOther, 7, nullptr), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"stays:after:7"}));
}

TEST(EventDispatcher, SubscriberDeletedDuringDispatchIsSkipped) {
    // The first handler deletes the second subscriber and itself.
    struct Killer : EventSubscriber {
        // Both point at the test's unique_ptr variables, not at the subscribers, so a reset also
        // empties the variable that the test checks afterwards.
        std::unique_ptr<EventSubscriber>* victim;
        std::unique_ptr<EventSubscriber>* self;
        void OnPublishAfter(PublishData) override {
            victim->reset();
            // This must stay the last statement: the object is gone once it returns, and reading
            // victim or self after it would touch freed memory.
            self->reset(); // deleting itself from inside its own handler must not hang
        }
    };
    struct Counter : EventSubscriber {
        int* calls;
        void OnPublishAfter(PublishData) override { ++*calls; }
    };
    int calls = 0;
    std::unique_ptr<EventSubscriber> killer, victim;
    auto* k = new Killer;
    auto* v = new Counter;
    v->calls = &calls;
    killer.reset(k);
    victim.reset(v);
    k->victim = &victim;
    k->self = &killer;
    EventDispatcher* d = EventDispatcher::Instance();
    // The killer registers first so that it runs first. The dispatch then reaches a victim that
    // was registered when publishing began but no longer exists; the result 1 counts the killer
    // alone.
    d->Register(kEvent, k);
    d->Register(kEvent, v);
    EXPECT_EQ(d->DoAfter(kEvent, 1, nullptr), 1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(killer);
    EXPECT_FALSE(victim);
}

TEST(EventDispatcher, UnregisterWaitsForAHandlerOnAnotherThread) {
    struct Slow : EventSubscriber {
        // Atomic because the publisher thread writes the flags while the test thread reads them.
        std::atomic<bool> inside{false};
        std::atomic<bool> finished{false};
        void OnPublishAfter(PublishData) override {
            inside = true;
            // Holds the handler open long enough that an UnRegister which did not wait would
            // return while finished is still false.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        }
    };
    auto slow = std::make_unique<Slow>();
    EventDispatcher::Instance()->Register(kEvent, slow.get());
    std::thread publisher([] { EventDispatcher::Instance()->DoAfter(kEvent, 1, nullptr); });
    // UnRegister must be called while the handler is running. Called earlier, it could remove the
    // subscriber before the dispatch, and finished would stay false.
    while (!slow->inside)
        std::this_thread::yield();
    EventDispatcher::Instance()->UnRegister(slow.get());
    EXPECT_TRUE(slow->finished); // UnRegister returned only after the handler did
    publisher.join();
}

TEST(EventDispatcher, DestroyTellsRemainingSubscribers) {
    struct Post : EventSubscriber {
        int posts = 0;
        void PostDestroy() override { ++posts; }
    } p;
    EventDispatcher::Instance()->Register(kEvent, &p);
    EventDispatcher::Instance()->Register(kOther, &p);
    // Destroy gives true when there was a dispatcher to remove and false on the second call. p is
    // registered for two events yet gets a single PostDestroy.
    EXPECT_TRUE(EventDispatcher::Destroy());
    EXPECT_EQ(p.posts, 1);
    EXPECT_FALSE(EventDispatcher::Destroy());
    // A new dispatcher starts empty; p's destructor must not touch the old one.
    EXPECT_EQ(EventDispatcher::Instance()->DoAfter(kEvent, 1, nullptr), 0);
}
