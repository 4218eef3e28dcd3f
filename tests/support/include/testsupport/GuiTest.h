// The shared fixture of every GUI and end-to-end test: an offscreen
// QApplication, a fresh user folder (MAPDESK_HOME) per test, the modal hook
// in test mode (an unanswered message box fails the test with its text), a
// bounded event pump and a copy of a named sample folder.
#pragma once

#include "win32/ModalHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTemporaryDir;

namespace testsupport {

// Creates the QApplication (offscreen unless told otherwise) and puts the
// modal hook in test mode. Called by the shared main; safe to call again.
void InitGuiEnvironment(int& argc, char** argv);
// Removes again the user folders of the tests run so far. A test's folder
// goes after its test, but a store that keeps the user folder it first saw
// may make it anew when it writes during a later test; the shared main calls
// this after the tests.
void RemoveTestFolders();

// Runs pending events for about ms milliseconds (0: once).
void PumpEvents(int ms = 0);
// Runs events until cond holds or timeoutMs passes; the failure names what.
::testing::AssertionResult PumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000,
                                     const std::string& what = "condition");

// The system folder the build lays out (share/mapdesk under the build).
std::string SystemFolder();
// Copies <system folder>/samples/<name> into destFolder/<name>; returns the
// copy's path, or an empty string (with a test failure) when it is missing.
std::string CopySample(const std::string& name, const std::string& destFolder);

// Answers modals for as long as it lives. Its answerers are asked in the
// order they were added, so one-shot answers line up with the modals a test
// expects; every modal offered while it lives is recorded.
class ModalAnswerers {
public:
    ModalAnswerers();
    ~ModalAnswerers();
    ModalAnswerers(const ModalAnswerers&) = delete;
    ModalAnswerers& operator=(const ModalAnswerers&) = delete;

    // Takes any modal for which answer returns true.
    void Add(win32::ModalAnswerer answer);
    // Presses button result on the next message box whose text contains
    // textPart (each call answers one box).
    void AnswerMessageBox(const std::string& textPart, int result);
    // Answers every message box with OK and appends its text to `texts`.
    void RecordMessageBoxes(std::vector<std::string>& texts);
    // The same, answering Yes where a box asks, so that only a refusal
    // stops a command.
    void RecordMessageBoxesSayingYes(std::vector<std::string>& texts);
    // Hands the next dialog of that class to fill (which should end it).
    void AnswerDialog(const std::string& className, std::function<void(win32::ModalContext&)> fill);
    // Types path into the next file dialog and presses OK (an empty path
    // cancels it).
    void AnswerFileDialog(const std::string& path);
    // Chooses item id in the next popup menu.
    void ChooseMenuItem(int id);

    // Descriptions of the modals seen, in order.
    const std::vector<std::string>& Seen() const { return state_->seen; }

private:
    struct State {
        std::vector<win32::ModalAnswerer> answerers;
        std::vector<std::string> seen;
    };
    int token_ = 0;
    std::shared_ptr<State> state_;
};

// Base fixture: a temporary user folder for the test, answerers cleared
// before and after, deferred deletes flushed at the end.
class GuiTest : public ::testing::Test {
public:
    GuiTest();
    ~GuiTest() override;

protected:
    void SetUp() override;
    void TearDown() override;
    const std::string& HomeFolder() const { return home_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::string home_;
    std::string savedHome_;
    bool hadHome_ = false;
};

} // namespace testsupport
