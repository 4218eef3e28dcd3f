// The studio's work that needs the interpreter lock, away from the window
// thread: completion requests answered within their limit on their pool's
// thread and given up quietly while another thread holds the lock, and a
// syntax check that gets the lock too late giving up without a report.
#include "LockHolder.h"
#include "TestEnv.h"

#include "scriptbench/CompletionWorker.h"
#include "scriptbench/SyntaxAssistant.h"

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;
using namespace scriptbench;
using studiotest::LockHolder;

TEST(CompletionWorker, AnswersWithinItsLimitAndGivesUpQuietlyWhileTheLockIsHeldElsewhere) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<unsigned> ready;
    std::thread::id readyOn;
    ErrandPool pool;
    CompletionWorker worker(
        pool,
        [&](unsigned ticket) {
            std::lock_guard lock(mutex);
            ready.push_back(ticket);
            readyOn = std::this_thread::get_id();
            changed.notify_all();
        },
        std::chrono::milliseconds(300));
    const auto told = [&](unsigned ticket) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return std::find(ready.begin(), ready.end(), ticket) != ready.end(); });
    };
    CompletionRequest request;
    request.owner = &worker;
    request.source = "import os\n";
    request.expression = "x = os.";
    const unsigned first = worker.Ask(request);
    ASSERT_TRUE(told(first));
    EXPECT_NE(readyOn, std::this_thread::get_id()) << "asked on the pool's thread";
    bool gaveUp = true;
    const std::optional<std::string> names = worker.Take(first, &gaveUp);
    ASSERT_TRUE(names.has_value());
    EXPECT_FALSE(gaveUp);
    EXPECT_NE(("\n" + *names + "\n").find("\npath\n"), std::string::npos) << *names;
    EXPECT_TRUE(CompletionWorker::ParserHolds(&worker));
    EXPECT_FALSE(worker.Take(first).has_value()) << "an answer is taken once";

    // Another thread keeps the lock past the limit: asking does not wait,
    // the replaced request gets nothing and the newest is given up.
    {
        LockHolder holder;
        request.source.reset();
        const unsigned replaced = worker.Ask(request);
        const unsigned newest = worker.Ask(request);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        {
            std::lock_guard lock(mutex);
            EXPECT_EQ(std::count(ready.begin(), ready.end(), newest), 0)
                << "no answer while the lock is held";
        }
        holder.Release();
        ASSERT_TRUE(told(newest));
        EXPECT_FALSE(worker.Take(replaced).has_value());
        const std::optional<std::string> late = worker.Take(newest, &gaveUp);
        ASSERT_TRUE(late.has_value());
        EXPECT_EQ(*late, "");
        EXPECT_TRUE(gaveUp);
    }
    // With the lock free again, the next request is answered.
    const unsigned again = worker.Ask(request);
    ASSERT_TRUE(told(again));
    EXPECT_NE(worker.Take(again).value_or("").find("path"), std::string::npos);
}

TEST(SyntaxAssistant, ACheckThatGetsTheLockTooLateGivesUpWithoutAReport) {
    struct Case {
        bool lockHeld;
        bool reported;
    } cases[] = {{false, true}, {true, false}};
    const fs::path file = fs::temp_directory_path() / "syntax_check_case.py";
    studiotest::WriteFile(file, "x = 1\n");
    for (const Case& c : cases) {
        auto report = std::make_shared<SyntaxReport>();
        workpool::Workpool pool(1);
        std::optional<LockHolder> holder;
        if (c.lockHeld)
            holder.emplace();
        pool.Queue(new SyntaxAssistant(file.string(), report, std::chrono::milliseconds(200)));
        pool.Start(1);
        if (holder) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            holder->Release();
        }
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !pool.IsRunning(); }, 20000, "the check's end"));
        const std::optional<std::string> text = report->Take();
        EXPECT_EQ(text.has_value(), c.reported) << c.lockHeld;
        if (text)
            EXPECT_EQ(*text, SyntaxAssistant::kCleanReport);
    }
    fs::remove(file);
}
