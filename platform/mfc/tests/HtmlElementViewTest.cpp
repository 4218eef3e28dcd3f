// The page view over a page that grows by items before its closing part, as
// run result pages do: the grown page is added to, not rebuilt, and reads and
// clicks as a page loaded whole would.
#include "mfc/Afx.h"
#include "mfc/CHtmlElementView.h"
#include "testsupport/GuiTest.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* kHead = "<html><head><title>Run</title><style>\n"
                    ".item h3 { margin: 0; background: #e8edf3; }\n</style></head><body>\n";
const char* kTail = "\n</body>\n</html>\n";

std::string Item(int i) {
    const std::string n = std::to_string(i);
    return "<div class=\"item\" id=\"log_" + n + "\">\n<h3>dev" + n +
           "</h3>\n<div class=\"pass\">checked dev" + n +
           "<br/><a href=\"javascript:void(0);\" class=\"config_file\" id=\"cfg/" + n + ".txt\">config " + n +
           "</a></div>\n</div>\r\n";
}

std::string Page(int from, int to) {
    std::string page = kHead;
    for (int i = from; i < to; ++i)
        page += Item(i);
    return page + kTail;
}

class HtmlElementViewTest : public testsupport::GuiTest {
protected:
    void SetUp() override {
        testsupport::GuiTest::SetUp();
        dir = fs::temp_directory_path() / ("html-view-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = (dir / "page.html").string();
        ASSERT_TRUE(view.Create(RECT{0, 0, 400, 200}, nullptr, 1));
        view.ShowWindow(SW_SHOW);
        view.SetClickHandler(
            [this](const std::string& cls, const std::string& id) { clicks.push_back(cls + " " + id); });
    }
    void TearDown() override {
        view.DestroyWindow();
        std::error_code ec;
        fs::remove_all(dir, ec);
        testsupport::GuiTest::TearDown();
    }
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
    QTextDocument* Doc() { return view.Browser()->document(); }

    // Every "config <n>" link of the document, by its text, with the
    // element it clicks; and the distinct anchor names the document holds.
    std::map<std::string, std::string> Links(std::set<QString>* names = nullptr) {
        std::map<std::string, std::string> links;
        for (QTextBlock b = Doc()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (names)
                    for (const QString& n : f.anchorNames())
                        names->insert(n);
                const std::string href = f.anchorHref().toStdString();
                if (href.rfind("element:", 0) == 0) {
                    const size_t n = std::stoul(href.substr(8));
                    links[it.fragment().text().toStdString()] =
                        n < view.Elements().size() ? view.Elements()[n].id : "?";
                }
            }
        return links;
    }

    fs::path dir;
    std::string file;
    CHtmlElementView view;
    std::vector<std::string> clicks;
};

TEST_F(HtmlElementViewTest, GrownPageIsAddedToAndReadsAsAWholeLoad) {
    const int n = 40;
    Write(Page(0, n));
    ASSERT_TRUE(view.Navigate(file + "#log_5"));
    EXPECT_EQ(view.FullLoads(), 1);
    const QTextBlockFormat title = Doc()->begin().next().next().blockFormat(); // dev1's heading

    Write(Page(0, 2 * n));
    ASSERT_TRUE(view.Navigate(file + "#log_" + std::to_string(2 * n - 1)));
    EXPECT_EQ(view.FullLoads(), 1) << "the grown page was rebuilt, not added to";

    const std::string text = Doc()->toPlainText().toStdString();
    std::set<QString> names;
    const auto links = Links(&names);
    ASSERT_EQ(view.Elements().size(), static_cast<size_t>(2 * n));
    for (int i = 0; i < 2 * n; ++i) {
        const std::string line = "checked dev" + std::to_string(i) + "\n";
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << i;
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << i << " shown twice";
        EXPECT_EQ(links.count("config " + std::to_string(i)) ? links.at("config " + std::to_string(i)) : "",
                  "cfg/" + std::to_string(i) + ".txt");
    }
    // The added items keep the page's style sheet and their own blocks.
    QTextBlock added = Doc()->begin();
    while (added.isValid() && added.text() != QString("dev%1").arg(n))
        added = added.next();
    ASSERT_TRUE(added.isValid()) << "an added heading has a block of its own";
    EXPECT_EQ(added.blockFormat(), title);
    // Only the anchors asked for are names in the document: each costs Qt a
    // match against every other.
    EXPECT_EQ(names, (std::set<QString>{"log_5", QString("log_%1").arg(2 * n - 1)}));
    EXPECT_GT(view.Browser()->verticalScrollBar()->value(), 0) << "scrolled to the last item";

    ASSERT_TRUE(view.ClickElement("config_file", 2 * n - 1));
    EXPECT_EQ(clicks, std::vector<std::string>{"config_file cfg/" + std::to_string(2 * n - 1) + ".txt"});
}

TEST_F(HtmlElementViewTest, PageChangedOtherwiseOrAnchorDroppedIsLoadedWhole) {
    Write(Page(0, 30));
    ASSERT_TRUE(view.Navigate(file));
    ASSERT_TRUE(view.Navigate(file));
    EXPECT_EQ(view.FullLoads(), 1) << "the same page again is left as it is";

    // An anchor the document dropped: loaded again with it, and scrolled to.
    ASSERT_TRUE(view.Navigate(file + "#log_25"));
    EXPECT_EQ(view.FullLoads(), 2);
    const int at25 = view.Browser()->verticalScrollBar()->value();
    EXPECT_GT(at25, 0);

    // Items before the end changed: the whole page.
    Write(Page(10, 50));
    ASSERT_TRUE(view.Navigate(file + "#log_25"));
    EXPECT_EQ(view.FullLoads(), 3);
    const std::string text = Doc()->toPlainText().toStdString();
    EXPECT_EQ(text.find("checked dev9\n"), std::string::npos);
    EXPECT_NE(text.find("checked dev49\n"), std::string::npos);
    EXPECT_EQ(view.Elements().size(), 40u);
    EXPECT_EQ(Links().at("config 10"), "cfg/10.txt");

    // A page that cannot be read empties the view; the page again is whole.
    EXPECT_FALSE(view.Navigate((dir / "gone.html").string()));
    EXPECT_TRUE(view.Elements().empty());
    ASSERT_TRUE(view.Navigate(file));
    EXPECT_EQ(view.FullLoads(), 4);
}

// A "#id" link anywhere in a grown page, in the part first shown or in the
// part added, keeps its anchor in the document, whichever part holds it.
TEST_F(HtmlElementViewTest, AnchorsNamedByLinksOfEitherPartStay) {
    const auto linkTo = [](int i) {
        return "<p><a href=\"#log_" + std::to_string(i) + "\">see " + std::to_string(i) + "</a></p>\n";
    };
    struct {
        const char* what;
        int linkIn;   // the item whose part holds the link (before 20: the first part)
        int anchorOf; // the item the link names
        int loads;    // whole loads once the page has grown
    } cases[] = {
        {"an old link names a new anchor", 3, 30, 1},
        {"a new link names an old anchor", 30, 3, 2}, // the document had dropped it
        {"a new link names a new anchor", 31, 35, 1},
        {"an old link names an old anchor", 2, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto page = [&](int to) {
            std::string text = kHead;
            for (int i = 0; i < to; ++i)
                text += Item(i) + (i == c.linkIn ? linkTo(c.anchorOf) : "");
            return text + kTail;
        };
        CHtmlElementView fresh;
        ASSERT_TRUE(fresh.Create(RECT{0, 0, 400, 200}, nullptr, 2));
        Write(page(20));
        ASSERT_TRUE(fresh.Navigate(file));
        Write(page(40));
        ASSERT_TRUE(fresh.Navigate(file));
        EXPECT_EQ(fresh.FullLoads(), c.loads);
        std::set<std::string> names;
        QTextDocument* doc = fresh.Browser()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                for (const QString& n : it.fragment().charFormat().anchorNames())
                    names.insert(n.toStdString());
        EXPECT_EQ(names, std::set<std::string>{"log_" + std::to_string(c.anchorOf)});
        EXPECT_NE(doc->toPlainText().toStdString().find("checked dev39\n"), std::string::npos);
        fresh.DestroyWindow();
    }
}

// A view that reads pages a share at a time: a long page, loaded or grown,
// is added to in steps of about the share, ending as a whole load would; a
// page caught while its writer is adding items over its closing part is
// left as shown until it is read whole.
TEST_F(HtmlElementViewTest, LongPagesAreReadAShareAtATimeAndHalfWrittenOnesWait) {
    const size_t share = 4 * 1024;
    view.SetShareSize(share);
    const auto readOn = [&](const std::string& url) {
        int steps = 0;
        for (; view.IsBehind() && steps < 1000; ++steps) {
            const size_t before = Doc()->toPlainText().size();
            ASSERT_TRUE(view.Navigate(url));
            EXPECT_GT(Doc()->toPlainText().size(), before) << "each step adds";
        }
        EXPECT_FALSE(view.IsBehind());
        EXPECT_GT(steps, 2) << "several shares";
    };
    Write(Page(0, 100));
    ASSERT_TRUE(view.Navigate(file + "#log_1"));
    EXPECT_TRUE(view.IsBehind());
    EXPECT_LT(view.Elements().size(), 100u);
    readOn(file + "#log_1");

    // Grown by 100 items, first caught half-written: nothing changes.
    const std::string grown = Page(0, 200);
    const size_t itemsEnd = Page(0, 100).size() - std::string(kTail).size();
    Write(grown.substr(0, itemsEnd + 300) + std::string(kTail).substr(5));
    ASSERT_TRUE(view.Navigate(file + "#log_1"));
    EXPECT_EQ(view.Elements().size(), 100u) << "a half-written page is not shown";
    EXPECT_FALSE(view.IsBehind());
    Write(grown);
    ASSERT_TRUE(view.Navigate(file + "#log_1"));
    EXPECT_TRUE(view.IsBehind());
    readOn(file + "#log_1");
    EXPECT_EQ(view.FullLoads(), 1) << "only the first share was a whole load";

    const std::string text = Doc()->toPlainText().toStdString();
    const auto links = Links();
    ASSERT_EQ(view.Elements().size(), 200u);
    for (int i = 0; i < 200; ++i) {
        const std::string line = "checked dev" + std::to_string(i) + "\n";
        const size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << i;
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << i << " shown twice";
        EXPECT_EQ(links.at("config " + std::to_string(i)), "cfg/" + std::to_string(i) + ".txt");
    }
}

} // namespace
