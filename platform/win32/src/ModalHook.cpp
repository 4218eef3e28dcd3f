// Answerers for modal windows, newest first. Kept process-wide because a
// modal can open from any depth of the program under test.
#include "win32/ModalHook.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <utility>

namespace win32 {
namespace {

// Offers an opening modal to registered answerers, the latest registered first, until one accepts
// it. Offer copies the list and the test flag under the one process-wide mutex, then calls out
// with that mutex released. Outside test mode it returns false for a modal that nobody accepted or
// that was accepted but left open. In test mode such a modal is ended with IDCANCEL, and its
// description is kept for TakeUnanswered and handed to the reporter.
struct State {
    std::mutex mutex;
    std::vector<std::pair<int, ModalAnswerer>> answerers;
    int nextToken = 1;
    bool testMode = false;
    UnansweredReporter reporter;
    std::vector<std::string> unanswered;
};

State& S() {
    static State s;
    return s;
}

const char* KindName(ModalKind k) {
    switch (k) {
    case ModalKind::MessageBox:
        return "message box";
    case ModalKind::Dialog:
        return "dialog";
    case ModalKind::PopupMenu:
        return "popup menu";
    }
    return "modal";
}

} // namespace

bool ModalContext::HasControl(int id) const {
    // One local list supplies both iterators; begin and end taken from two separate calls could
    // belong to different containers.
    auto ids = ControlIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

int ModalHook::Push(ModalAnswerer answerer) {
    std::lock_guard lock(S().mutex);
    // Clear does not reset the counter, so a token kept from before a Clear does not match an
    // answerer pushed later.
    int token = S().nextToken++;
    S().answerers.emplace_back(token, std::move(answerer));
    return token;
}

void ModalHook::Remove(int token) {
    std::lock_guard lock(S().mutex);
    auto& a = S().answerers;
    // A token that is unknown or already removed matches nothing and leaves the list as it was.
    a.erase(std::remove_if(a.begin(), a.end(), [token](const auto& p) { return p.first == token; }), a.end());
}

void ModalHook::Clear() {
    std::lock_guard lock(S().mutex);
    S().answerers.clear();
}

void ModalHook::SetTestMode(bool on) {
    std::lock_guard lock(S().mutex);
    S().testMode = on;
}

bool ModalHook::TestMode() {
    std::lock_guard lock(S().mutex);
    return S().testMode;
}

void ModalHook::SetUnansweredReporter(UnansweredReporter reporter) {
    std::lock_guard lock(S().mutex);
    S().reporter = std::move(reporter);
}

std::vector<std::string> ModalHook::TakeUnanswered() {
    std::lock_guard lock(S().mutex);
    return std::exchange(S().unanswered, {});
}

// A dialog of class Foo with caption Save and text Sure? becomes: dialog Foo "Save": Sure? An
// empty class name or text is left out, while the caption's quotes stay even when it is empty.
std::string ModalHook::Describe(const ModalContext& modal) {
    std::ostringstream out;
    out << KindName(modal.Kind());
    if (!modal.ClassName().empty())
        out << " " << modal.ClassName();
    out << " \"" << modal.Caption() << "\"";
    if (!modal.Text().empty())
        out << ": " << modal.Text();
    return out.str();
}

bool ModalHook::Offer(ModalContext& modal) {
    std::vector<std::pair<int, ModalAnswerer>> answerers;
    bool testMode = false;
    {
        std::lock_guard lock(S().mutex);
        // Working on a copy means that a Push or Remove made by an answerer counts from the next
        // Offer, and the iterators below stay valid.
        answerers = S().answerers;
        testMode = S().testMode;
    }
    // Answerers run unlocked: one may open a further modal.
    for (auto it = answerers.rbegin(); it != answerers.rend(); ++it) {
        if (!it->second(modal))
            continue;
        if (!modal.Ended()) {
            if (!testMode)
                return false; // the user carries on with it
            modal.End(IDCANCEL);
            std::string text = "answered but left open: " + Describe(modal);
            UnansweredReporter reporter;
            {
                std::lock_guard lock(S().mutex);
                S().unanswered.push_back(text);
                reporter = S().reporter;
            }
            if (reporter)
                reporter(text);
        }
        return true;
    }
    if (!testMode)
        return false;
    // The text is built before End, so it describes the modal while it is still open.
    std::string text = "unanswered " + Describe(modal);
    UnansweredReporter reporter;
    {
        std::lock_guard lock(S().mutex);
        S().unanswered.push_back(text);
        // The reporter is copied here and called after the unlock, so it may itself call
        // TakeUnanswered without deadlocking on the non-recursive mutex.
        reporter = S().reporter;
    }
    modal.End(IDCANCEL);
    if (reporter)
        reporter(text);
    return true;
}

} // namespace win32
