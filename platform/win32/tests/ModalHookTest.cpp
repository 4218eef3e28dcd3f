// Message boxes through the modal hook: answered by a test, and a box nobody
// answers failing the test at once with its text instead of waiting.
#include "testsupport/GuiTest.h"
#include "win32/MessageBox.h"

#include <gtest/gtest-spi.h>

namespace {

// Raises real MessageBox calls and checks how the modal hook answers them from inside the call,
// since the calling test is blocked until a result comes back. Answerers registered beforehand
// inspect the box through its ModalContext and press a button, whose id MessageBox returns. The
// last cases cover boxes with no valid answer, which must surface as test failures.
class ModalHookTest : public testsupport::GuiTest {};

TEST_F(ModalHookTest, AnswererSeesTextCaptionAndButtonsAndPicksTheResult) {
    testsupport::ModalAnswerers answers;
    std::vector<int> buttons;
    std::string caption;
    answers.Add([&](win32::ModalContext& m) {
        buttons = m.ControlIds();
        caption = m.Caption();
        // The text is compared first, so No is pressed only on the expected box.
        return m.Text() == "Save the map?" && m.Press(IDNO);
    });
    EXPECT_EQ(MessageBox(nullptr, "Save the map?", "Quorvane Ke Mapdesk", MB_YESNOCANCEL | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(caption, "Quorvane Ke Mapdesk");
    ASSERT_EQ(answers.Seen().size(), 1u);
    EXPECT_NE(answers.Seen()[0].find("Save the map?"), std::string::npos);
}

TEST_F(ModalHookTest, OneShotAnswersAreUsedInOrderAndNewerHooksComeFirst) {
    testsupport::ModalAnswerers answers;
    // Both box texts contain "first", so only queue order separates the answers: IDOK, then
    // IDCANCEL.
    answers.AnswerMessageBox("first", IDOK);
    answers.AnswerMessageBox("first", IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "first box", nullptr, MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "first again", nullptr, MB_OKCANCEL), IDCANCEL);

    answers.AnswerMessageBox("first", IDOK);
    // Pushed after the queued IDOK, this hook answers first and leaves that answer unspent for the
    // call after Remove.
    int token = win32::ModalHook::Push([](win32::ModalContext& m) { return m.Press(IDCANCEL); });
    EXPECT_EQ(MessageBox(nullptr, "first", nullptr, MB_OKCANCEL), IDCANCEL);
    win32::ModalHook::Remove(token);
    EXPECT_EQ(MessageBox(nullptr, "first", nullptr, MB_OKCANCEL), IDOK);
}

TEST_F(ModalHookTest, ButtonNotOnTheBoxIsRefused) {
    testsupport::ModalAnswerers answers;
    // Starts true so that the final check also proves the answerer ran.
    bool pressed = true;
    answers.Add([&](win32::ModalContext& m) {
        pressed = m.Press(IDYES); // an OK box has no Yes
        m.Press(IDOK);
        return true;
    });
    EXPECT_EQ(MessageBox(nullptr, "Done.", nullptr, MB_OK), IDOK);
    EXPECT_FALSE(pressed);
}

TEST_F(ModalHookTest, UnansweredBoxFailsTheTestWithItsTextAndReturnsCancel) {
    // The macro accepts exactly one failure, so a result other than IDCANCEL would add a second
    // and fail the test.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(MessageBox(nullptr, "Failed to open the workspace.", "Quorvane Ke Mapdesk", MB_OK),
                  IDCANCEL),
        "Failed to open the workspace.");
    auto left = win32::ModalHook::TakeUnanswered();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(left[0].find("Failed to open the workspace."), std::string::npos);
}

TEST_F(ModalHookTest, AnswererThatLeavesTheBoxOpenIsReported) {
    testsupport::ModalAnswerers answers;
    // Claims the box as answered without pressing anything.
    answers.Add([](win32::ModalContext&) { return true; });
    EXPECT_NONFATAL_FAILURE(MessageBox(nullptr, "Still here?", nullptr, MB_YESNO), "left open");
}

} // namespace
