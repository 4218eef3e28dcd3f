// When the notice of a missing module is told: once per feature within one
// act of the engineer, again at the next act, once per run with no act under
// way, and an answer to the notice itself is no new act.
#include "outside/NotAvailable.h"

#include "win32/ModalHook.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

class NotAvailableTest : public ::testing::Test {
protected:
    void SetUp() override {
        outside::ResetNotAvailableNotices();
        outside::SetCommandUnderWay(0);
        outside::EndAct();
        token = win32::ModalHook::Push([this](win32::ModalContext& box) {
            if (box.Kind() != win32::ModalKind::MessageBox)
                return false;
            told.push_back(box.Text());
            if (whileUp)
                whileUp();
            box.End(IDOK);
            return true;
        });
    }
    void TearDown() override {
        win32::ModalHook::Remove(token);
        outside::SetCommandUnderWay(0);
        outside::EndAct();
    }

    int token = 0;
    std::vector<std::string> told;
    std::function<void()> whileUp;
};

TEST_F(NotAvailableTest, OncePerFeatureAndActOfTheEngineer) {
    outside::SetCommandUnderWay(34001);
    outside::TellNotAvailable("Ping to a device");
    outside::TellNotAvailable("Ping to a device");
    outside::TellNotYet("Device groups");
    outside::SetCommandUnderWay(0);
    ASSERT_EQ(told, (std::vector<std::string>{"Ping to a device is not available on this platform.",
                                              "Device groups is not in this version of Mapdesk yet."}));
    // The same command again, and a key pressed: each is told again.
    outside::SetCommandUnderWay(34001);
    outside::TellNotAvailable("Ping to a device");
    outside::SetCommandUnderWay(0);
    outside::BeginAct();
    outside::TellNotAvailable("Ping to a device");
    EXPECT_TRUE(outside::EndAct());
    EXPECT_EQ(told.size(), 4u);
}

// The OK that closes a notice reaches the window layer as a press: it must
// not let the same act tell its notice again.
TEST_F(NotAvailableTest, AnsweringTheNoticeIsNoNewAct) {
    whileUp = [] {
        outside::BeginAct();
        EXPECT_FALSE(outside::EndAct()) << "the act goes on while its notice is up";
    };
    outside::BeginAct();
    outside::TellNotAvailable("Monitoring");
    outside::TellNotAvailable("Monitoring");
    EXPECT_TRUE(outside::EndAct());
    EXPECT_EQ(told.size(), 1u);
}

// A module's message or a timer that reaches a missing module, with no act
// under way, says so once per run, however often the engineer acts between.
TEST_F(NotAvailableTest, WhatNobodyAskedForIsToldOncePerRun) {
    outside::TellNotAvailable("Monitoring");
    outside::BeginAct();
    EXPECT_TRUE(outside::EndAct());
    outside::TellNotAvailable("Monitoring");
    EXPECT_EQ(told.size(), 1u);
    // Asked for, it is told.
    outside::SetCommandUnderWay(33011);
    outside::TellNotAvailable("Monitoring");
    outside::SetCommandUnderWay(0);
    EXPECT_EQ(told.size(), 2u);
}

} // namespace
