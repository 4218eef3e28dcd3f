// The test hook behind every modal window (message boxes, dialogs, popup
// menus). A test registers answerers; the window layer hands each modal, once
// it is ready, to the answerers newest first until one takes it. In test mode
// a modal nobody takes is reported with its text and closed with IDCANCEL at
// once, so a forgotten message box fails the test instead of hanging it.
#pragma once

#include "win32/Win32Types.h"

#include <functional>
#include <string>
#include <vector>

namespace win32 {

enum class ModalKind { MessageBox, Dialog, PopupMenu };

// A modal as an answerer sees it. Controls are reached by their ids; for a
// message box the controls are its buttons (IDOK, IDYES, ...), for a popup
// menu its command items.
class ModalContext {
public:
    virtual ~ModalContext() = default;
    virtual ModalKind Kind() const = 0;
    virtual std::string ClassName() const = 0;
    virtual std::string Caption() const = 0;
    virtual std::string Text() const = 0;
    virtual UINT Flags() const { return 0; }
    virtual std::vector<int> ControlIds() const = 0;
    virtual bool HasControl(int id) const;
    virtual std::string ItemText(int id) const = 0;
    virtual bool SetItemText(int id, const std::string& text) = 0;
    virtual int Check(int id) const { return 0; }
    virtual bool SetCheck(int id, int state) { return false; }
    // Clicks a button (or chooses a menu item): runs what a click runs, which
    // may end the modal.
    virtual bool Press(int id) = 0;
    virtual void End(int result) = 0;
    virtual bool Ended() const = 0;
    virtual int Result() const = 0;
    // The dialog object behind a dialog modal (a CDialog*), else null.
    virtual void* Object() const { return nullptr; }
};

// A modal that is no window of its own (a message box, a file dialog while a
// test answers it): ending it only records the result.
class RecordedModal : public ModalContext {
public:
    void End(int result) override {
        ended_ = true;
        result_ = result;
    }
    bool Ended() const override { return ended_; }
    int Result() const override { return result_; }

private:
    bool ended_ = false;
    int result_ = 0;
};

// Returns true when it took the modal. It normally ends it too; one it took
// but left open is ended with IDCANCEL and reported in test mode.
using ModalAnswerer = std::function<bool(ModalContext&)>;
// Told of every modal nobody answered in test mode (the fixture turns it into
// a test failure carrying the text).
using UnansweredReporter = std::function<void(const std::string& description)>;

class ModalHook {
public:
    static int Push(ModalAnswerer answerer);
    static void Remove(int token);
    static void Clear();

    static void SetTestMode(bool on);
    static bool TestMode();
    static void SetUnansweredReporter(UnansweredReporter reporter);
    // Descriptions of the modals nobody answered since the last call.
    static std::vector<std::string> TakeUnanswered();

    // Called by the window layer once the modal is ready. Returns true when
    // the modal was dealt with here (answered, or closed as unanswered in test
    // mode) and must not wait for a user.
    static bool Offer(ModalContext& modal);
    static std::string Describe(const ModalContext& modal);
};

} // namespace win32
