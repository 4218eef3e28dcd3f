// The result pages as they grow: each item is written over the page's closing
// part (the file is never replaced once it is whole), on the result's writer
// thread, and a summary pass with nothing to show points to the detail page.
#include "RunEnv.h"

#include "taskcore/PESLogHtmlFormatter.h"
#include "taskcore/PESLogger.h"
#include "taskcore/PESTaskResult.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using runtest::Count;
using runtest::ReadFile;

namespace {

// Builds finished logs of single devices on a temporary result, turns them into page items and
// compares the HTML with text rendered separately. A log is created by the result, filled, ended
// and then handed over as an item; the tests hold it by raw pointer and never delete it, so the
// result has to outlive its use. One test writes through a formatter on the calling thread, one
// goes through the result's own queue and has to flush before it reads the files, and one renders
// in memory.
QVPESRunParamData Target(const std::string& device) {
    QVPESRunParamData p("dev", true);
    auto* value = new QVPESRunParamTypeDataString;
    value->SetValue(device);
    p.SetData(value, true);
    return p;
}

// The name becomes the folder name and FreshDir empties that folder, so two results alive at once
// need different names.
std::unique_ptr<PESTaskResult> NewResult(const std::string& name) {
    auto result = std::make_unique<PESTaskResult>();
    EXPECT_TRUE(result->SetResultPath(runtest::FreshDir(name).string()));
    result->SetFirstDataFolder("/data/first", true);
    return result;
}

// A finished log of one device with the given summary and detail lines.
PESLogger* EndedLog(PESTaskResult& result, const std::string& device, const std::string& summary,
                    const std::string& detail) {
    PESLogger* log = result.CreateNewLogger(QVPESLocation(), {Target(device)}, "/data/first");
    EXPECT_NE(log, nullptr);
    // An empty string skips the write altogether, which is how a case gets a log with no summary
    // or no detail at all.
    if (!summary.empty())
        log->WriteSumTextLog(summary.c_str(), enumQVPESLogLevelNormal, true);
    if (!detail.empty())
        log->WriteSysTextLog(detail.c_str(), enumQVPESLogLevelNormal, true);
    result.OnLoggerEnd(log);
    return log;
}

// Gives 0 when the file cannot be examined. A page swapped for a new file would normally show
// another number, while one written in place keeps its own.
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

PESLogHtmlFormatter::Templates ShippedTemplates() {
    PESLogHtmlFormatter::Templates t;
    t.Read();
    return t;
}

} // namespace

TEST(ResultPages, EachItemIsAppendedAndThePageStaysWhole) {
    auto result = NewResult("append");
    const PESLogHtmlFormatter::Templates templates = ShippedTemplates();
    ASSERT_NE(templates.main.find("[DATA]"), std::string::npos);
    const std::string head = templates.main.substr(0, templates.main.find("[DATA]"));
    // The 6 is the length of "[DATA]". The check above has to come first: with no marker, npos + 6
    // wraps round to 5 and the tail would silently start near the top of the template.
    const std::string tail = templates.main.substr(templates.main.find("[DATA]") + 6);
    const std::string file = (fs::path(result->GetHtmlFolder()) / "page.html").string();
    PESLogHtmlFormatter page(file, false);
    page.SetTemplates(templates);

    // Grows with the page, so each comparison covers the whole file: head, the items so far with a
    // line break after each, and tail.
    std::string items;
    ino_t first = 0;
    for (const char* device : {"r1", "r2", "r3"}) {
        PESLogger* log = EndedLog(*result, device, std::string(device) + " is fine", "");
        page.AddLogItem({log});
        items += page.RenderItem({log}) + "\r\n";
        EXPECT_EQ(ReadFile(file), head + items + tail) << "a whole page after " << device;
        if (!first)
            first = Inode(file);
        EXPECT_EQ(Inode(file), first) << "the page grew in place after " << device;
    }

    // Changed behind the writer's back (or not written): the next item writes it whole.
    runtest::WriteFile(file, "something else");
    PESLogger* log = EndedLog(*result, "r4", "r4 is fine", "");
    page.AddLogItem({log});
    items += page.RenderItem({log}) + "\r\n";
    EXPECT_EQ(ReadFile(file), head + items + tail);
    fs::remove(file);
    // A folder under the page's name makes opening it for writing fail, so r5 has to be kept by
    // the formatter until r6 is added.
    fs::create_directory(file); // the page cannot be written at all
    page.AddLogItem({EndedLog(*result, "r5", "r5 is fine", "")});
    fs::remove(file);
    page.AddLogItem({EndedLog(*result, "r6", "r6 is fine", "")});
    const std::string text = ReadFile(file);
    // Six is r1 to r4, the held-back r5, and r6.
    EXPECT_EQ(Count(text, "class=\"item\""), 6u) << "the item that could not be written comes with the next";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(ResultPages, ItemsAreWrittenOnTheResultsWriterThread) {
    auto result = NewResult("writer");
    std::vector<PESLogger*> logs;
    for (int i = 0; i < 50; ++i)
        logs.push_back(EndedLog(*result, "d" + std::to_string(i), "found " + std::to_string(i), "more"));
    // Both are atomic because the handler runs on another thread. A single call on the caller's
    // thread turns elsewhere false for good.
    std::atomic<int> caughtUp{0};
    std::atomic<bool> elsewhere{true};
    const std::thread::id caller = std::this_thread::get_id();
    result->SetHtmlWrittenHandler([&] {
        elsewhere = elsewhere && std::this_thread::get_id() != caller;
        ++caughtUp;
    });
    for (PESLogger* log : logs)
        EXPECT_TRUE(result->AddLogItemToHtml({log}));
    result->FlushHtml();
    // At least one and not 50, because one call may cover several items written together.
    EXPECT_GE(caughtUp.load(), 1);
    EXPECT_TRUE(elsewhere) << "the window thread only hands the items over";

    // The procedure's pages hold every item in order, and every target has its own.
    const std::string sum = ReadFile(result->GetHtmlNameByLocation(QVPESLocation(), false));
    const std::string detail = ReadFile(result->GetHtmlNameByLocation(QVPESLocation(), true));
    EXPECT_EQ(Count(sum, "class=\"item\""), 50u);
    EXPECT_EQ(Count(detail, "class=\"item\""), 50u);
    // The "<" after the number ends the match, so "found 3<" cannot be met by "found 30" to "found
    // 39".
    EXPECT_LT(sum.find("found 3<"), sum.find("found 40<"));
    EXPECT_EQ(sum.find("more"), std::string::npos);
    EXPECT_NE(detail.find("more"), std::string::npos);
    EXPECT_NE(sum.rfind("</html>"), std::string::npos);
    // d7 was logged once, so its own page has one item although the procedure's page has 50.
    EXPECT_EQ(Count(ReadFile(result->GetHtmlFileNameByParam(Target("d7"), true)), "class=\"item\""), 1u);

    // Items still on their way when the result is cleared reach their pages first.
    PESLogger* last = EndedLog(*result, "late", "late finding", "");
    result->AddLogItemToHtml({last});
    // The name is fetched while the result is still filled, and there is no flush here: UnLoadBody
    // itself has to bring the item to the page.
    const std::string page = result->GetHtmlNameByLocation(QVPESLocation(), false);
    result->UnLoadBody();
    EXPECT_NE(ReadFile(page).find("late finding"), std::string::npos);
}

TEST(ResultPages, AnEmptySummaryPointsToTheDetailPage) {
    auto result = NewResult("empty-summary");
    // Summary alone, detail alone or neither decides the text: a detail without a summary gives
    // the pointer, nothing at all gives the other notice, and a summary is shown as it is.
    struct {
        const char* summary;
        const char* detail;
        const char* onSummary; // what the summary pass shows
    } cases[] = {
        {"", "Ethernet0/0 up", PESLogHtmlFormatter::kNoSummaryText},
        {"", "", PESLogHtmlFormatter::kNothingWrittenText},
        {"core is fine", "Ethernet0/0 up", "core is fine"},
    };
    for (const auto& c : cases) {
        PESLogger* log = EndedLog(*result, "dev", c.summary, c.detail);
        // The file name is never used for writing, since just RenderItem is called.
        PESLogHtmlFormatter summary("unused", false), detail("unused", true);
        summary.SetTemplates(ShippedTemplates());
        detail.SetTemplates(ShippedTemplates());
        const std::string item = summary.RenderItem({log});
        EXPECT_NE(item.find(c.onSummary), std::string::npos) << item;
        EXPECT_EQ(detail.RenderItem({log}).find("detail page"), std::string::npos)
            << "the detail page has the log";
    }
    EXPECT_NE(std::string(PESLogHtmlFormatter::kNoSummaryText).find("Show System Log"), std::string::npos);
}
