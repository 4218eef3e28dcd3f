// Completion requests on an editor's errand pool. The thread takes the
// interpreter lock only after the process-wide completion mutex, so the
// service's parse and question of one request are never split by another
// editor's, and no thread waits for that mutex while it holds the lock.
#include "scriptbench/CompletionWorker.h"

#include "scriptbench/Codesense.h"

#include "taskcore/PythonHelper.h"

#include <Python.h>

#include <atomic>
#include <mutex>

namespace scriptbench {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCompletionErrand = 1;

std::mutex& ServiceMutex() {
    static std::mutex mutex;
    return mutex;
}

// The editor whose text the parser holds (null: nobody's for sure).
std::atomic<const void*> parsedOwner{nullptr};
} // namespace

struct CompletionWorker::State {
    std::mutex mutex;
    std::function<void(unsigned)> ready;
    std::chrono::milliseconds limit;
    unsigned latest = 0;
    unsigned answered = 0;
    std::string answer;
    bool gaveUp = false;
    // Text the parser has not learnt yet: kept across requests that were
    // replaced or given up, until one of them gets the lock.
    std::optional<std::string> source;
    const void* sourceOwner = nullptr;

    bool Wanted(unsigned ticket) {
        std::lock_guard lock(mutex);
        return ticket == latest && ready != nullptr;
    }
    std::optional<std::string> TakeSource(const void*& owner) {
        std::lock_guard lock(mutex);
        owner = sourceOwner;
        std::optional<std::string> text;
        text.swap(source);
        return text;
    }
    // ready is called under the mutex, so that Detach waits for it.
    void Deliver(unsigned ticket, std::optional<std::string> names) {
        std::lock_guard lock(mutex);
        if (ticket != latest || !ready)
            return;
        answered = ticket;
        gaveUp = !names;
        answer = names ? std::move(*names) : std::string();
        ready(ticket);
    }
};

namespace {

// The names for the request, under the lock; nothing when the lock came
// too late or the request is no longer wanted.
std::optional<std::string> Answer(CompletionWorker::State& state, unsigned ticket,
                                  const CompletionRequest& request, Clock::time_point deadline) {
    PythonHelper::GilLock lock;
    if (Clock::now() > deadline || !state.Wanted(ticket))
        return std::nullopt;
    Codesense* service = Codesense::Instance();
    if (service == nullptr) {
        PyErr_Clear();
        return std::string();
    }
    const void* owner = nullptr;
    if (std::optional<std::string> source = state.TakeSource(owner)) {
        service->Parse(request.module, *source);
        parsedOwner = owner;
    }
    std::string names = service->Complete(request.module, request.expression, request.line);
    PyErr_Clear();
    return names;
}

} // namespace

CompletionWorker::CompletionWorker(ErrandPool& pool, std::function<void(unsigned)> ready,
                                   std::chrono::milliseconds limit)
    : m_pool(pool), m_state(std::make_shared<State>()) {
    m_state->ready = std::move(ready);
    m_state->limit = limit;
}

CompletionWorker::~CompletionWorker() {
    Detach();
}

unsigned CompletionWorker::Ask(CompletionRequest request) {
    unsigned ticket;
    std::chrono::milliseconds limit;
    bool newText = false;
    {
        std::lock_guard lock(m_state->mutex);
        ticket = ++m_state->latest;
        limit = m_state->limit;
        if (request.source) {
            m_state->source = std::move(request.source);
            m_state->sourceOwner = request.owner;
            request.source.reset();
            newText = true;
        }
    }
    // Until the parser has it, the text it holds is nobody's for sure.
    if (newText)
        parsedOwner = nullptr;
    const Clock::time_point deadline = Clock::now() + limit;
    m_pool.Post(
        [state = m_state, ticket, request = std::move(request), deadline] {
            if (!state->Wanted(ticket))
                return; // a newer request has its own errand
            std::optional<std::string> names;
            {
                std::lock_guard serial(ServiceMutex());
                names = Answer(*state, ticket, request, deadline);
            }
            state->Deliver(ticket, std::move(names));
        },
        kCompletionErrand);
    return ticket;
}

std::optional<std::string> CompletionWorker::Take(unsigned ticket, bool* gaveUp) {
    std::lock_guard lock(m_state->mutex);
    if (ticket != m_state->latest || ticket != m_state->answered)
        return std::nullopt;
    m_state->answered = 0;
    if (gaveUp)
        *gaveUp = m_state->gaveUp;
    return std::move(m_state->answer);
}

void CompletionWorker::Detach() {
    std::lock_guard lock(m_state->mutex);
    m_state->ready = nullptr;
}

bool CompletionWorker::ParserHolds(const void* owner) {
    return owner != nullptr && parsedOwner.load() == owner;
}

void CompletionWorker::ForgetOwner(const void* owner) {
    const void* expected = owner;
    parsedOwner.compare_exchange_strong(expected, nullptr);
}

} // namespace scriptbench
