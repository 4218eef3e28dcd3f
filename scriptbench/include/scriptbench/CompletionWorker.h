// Completion off the window thread. An editor hands each request (the
// expression before the caret, and the text for the parser when it changed)
// to its own errand pool, whose thread takes the interpreter lock and asks
// the completion service; the answer is kept under a ticket and the editor
// is told to fetch it. A request that the lock does not reach within the
// time limit, or that a newer one has replaced, gets no names: the editor
// hears nothing or an empty answer, never a message box.
#pragma once

#include "scriptbench/ErrandPool.h"

#include "win32/Win32Types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace scriptbench {

// Posted to an editor's view when the answer to ticket wParam waits.
constexpr UINT kMsgCompletionAnswer = 1231;

struct CompletionRequest {
    const void* owner = nullptr;       // the editor asking; the parser then holds its text
    std::optional<std::string> source; // given to the parser first, when set
    std::string module = "__curr__";
    std::string expression;
    int line = 0;
};

class CompletionWorker {
public:
    // Long enough for a lock handed over by a busy statement, short enough
    // that the list never shows for a line the engineer has left.
    static constexpr std::chrono::milliseconds kLimit{500};

    // ready is called on the pool thread with the ticket of an answer that
    // waits; it may not be called any more once Detach has returned.
    CompletionWorker(ErrandPool& pool, std::function<void(unsigned)> ready,
                     std::chrono::milliseconds limit = kLimit);
    ~CompletionWorker();
    CompletionWorker(const CompletionWorker&) = delete;
    CompletionWorker& operator=(const CompletionWorker&) = delete;

    // Queues the request in place of any still waiting; never waits.
    unsigned Ask(CompletionRequest request);
    // The names for ticket while it is the newest request, once ("" with
    // gaveUp set when the lock came too late; nothing when a newer request
    // replaced it or no answer has come yet).
    std::optional<std::string> Take(unsigned ticket, bool* gaveUp = nullptr);
    // No more answers (the editor goes).
    void Detach();

    // Whether the completion parser holds owner's text now.
    static bool ParserHolds(const void* owner);
    // owner goes: whatever the parser holds is nobody's text any more.
    static void ForgetOwner(const void* owner);

    struct State;

private:
    ErrandPool& m_pool;
    std::shared_ptr<State> m_state;
};

} // namespace scriptbench
