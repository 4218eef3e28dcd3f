// The next shares of a long page, cut and prepared on one worker and read
// (Qt's HTML import) on workers of their own, side by side.
#include "HtmlShareParser.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <cctype>

namespace {
// A long page is turned into finished documents ahead of need. One asynchronous task cuts the page
// text and prepares the shares strictly in order, since each continues from the elements and
// anchors left by the one before, and it launches a further task per share to read that share's
// HTML. Start replaces whatever job ran before, Find waits for the cutting task and looks for a
// match, and Clear waits for the readers too. All results live in m_job, so a pointer from Find
// holds only until the next Start or Clear.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// Counts open elements tag by tag and returns the index just past the first tag that ends at or
// beyond the budget with nothing left open. For "<p>a</p><p>b</p>" and a budget of 5 the first
// closing tag brings the depth to 0 at index 7, so the cut is 8.
size_t HtmlShareParser::CutAfter(const std::string& html, size_t budget) {
    static const std::set<std::string> kVoid{"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                             "input", "link", "meta", "param", "source", "track", "wbr"};
    if (html.size() <= budget)
        return html.size();
    int depth = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        // Markup inside a comment must not change the depth, so the search resumes after its end.
        if (html.compare(at, 4, "<!--") == 0) {
            at = html.find("-->", at + 4);
            if (at == std::string::npos)
                break;
            continue;
        }
        const bool closing = at + 1 < html.size() && html[at + 1] == '/';
        const size_t nameAt = at + (closing ? 2 : 1);
        size_t nameEnd = nameAt;
        while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            ++nameEnd;
        if (nameEnd == nameAt)
            continue; // text, a declaration or a stray "<"
        size_t end = nameEnd;
        // A ">" inside a quoted attribute value, as in title="a>b", does not end the tag.
        for (char quote = '\0'; end < html.size(); ++end) {
            if (quote) {
                if (html[end] == quote)
                    quote = '\0';
            } else if (html[end] == '"' || html[end] == '\'') {
                quote = html[end];
            } else if (html[end] == '>') {
                break;
            }
        }
        if (end >= html.size())
            break;
        // Void and self-closed tags never get a closing tag; counting them would keep the depth
        // above zero and no later cut would be found.
        if (closing)
            --depth;
        else if (html[end - 1] != '/' && !kVoid.count(Lower(html.substr(nameAt, nameEnd - nameAt))))
            ++depth;
        if (depth <= 0 && end + 1 >= budget)
            return end + 1;
        // A stray closing tag takes the depth to -1. Left there, the next opening tag would bring
        // it to 0 and a cut could fall right inside that element.
        depth = std::max(depth, 0);
        at = end;
    }
    return html.size();
}

// Touches nothing but its arguments, so several calls can run at once. A QObject can only be moved
// away by the thread it lives in, hence the move before returning; without an application the
// document stays with the thread that made it.
std::shared_ptr<QTextDocument> HtmlShareParser::Read(const std::string& html, const Styling& styling) {
    auto part = std::make_shared<QTextDocument>();
    part->setDefaultFont(styling.font);
    part->setDefaultStyleSheet(styling.defaultStyleSheet);
    part->setHtml(QString::fromStdString("<html><head>" + styling.styles + "</head><body><p>-</p>" + html +
                                         "</body></html>"));
    // Used and freed on the window thread from now on.
    if (QCoreApplication* app = QCoreApplication::instance(); app && part->thread() != app->thread())
        part->moveToThread(app->thread());
    return part;
}

void HtmlShareParser::Start(std::string page, size_t from, size_t until, size_t shareSize, size_t count,
                            size_t elementCount, CHtmlElementView::PageAnchors anchors, Styling styling) {
    Clear();
    // A refused range leaves no job, and Find then returns null.
    if (shareSize == 0 || from >= until || until > page.size())
        return;
    m_job = std::async(std::launch::async, [page = std::move(page), from, until, shareSize, count,
                                            elementCount, anchors = std::move(anchors),
                                            styling = std::move(styling)]() mutable {
                std::vector<Share> shares;
                // Blank entries stand in for the elements already on the page: with an
                // elementCount of 40 the first share has elementBase 40 and its own elements
                // follow from there.
                std::vector<HtmlElementRef> elements(elementCount);
                for (size_t at = from; at < until && shares.size() < count;) {
                    Share share;
                    share.at = at;
                    // The cut is at least one byte for a text that is not empty, so the loop moves
                    // forward each time and never passes until.
                    share.text = page.substr(at, CutAfter(page.substr(at, until - at), shareSize));
                    // Taken before PreparePage is handed the anchors, because Find compares it
                    // with the ids wanted before the share.
                    share.wantedBefore = anchors.wanted;
                    share.elementBase = elements.size();
                    share.html = CHtmlElementView::PreparePage(share.text, elements, anchors);
                    share.elements.assign(elements.begin() + static_cast<long>(share.elementBase),
                                          elements.end());
                    share.anchors = anchors;
                    // The reader gets copies of the HTML and the styling, since share is moved
                    // into the vector while the reading may still be under way.
                    share.document = std::async(std::launch::async, [html = share.html, styling] {
                                         return Read(html, styling);
                                     }).share();
                    at += share.text.size();
                    shares.push_back(std::move(share));
                }
                return shares;
            }).share();
}

// Blocks until all shares are cut and prepared, but not until they are read: the document of the
// returned share may still be on its way, and getting it waits for that one alone.
const HtmlShareParser::Share* HtmlShareParser::Find(const std::string& page, size_t at,
                                                    const std::set<std::string>& wanted) {
    if (!m_job.valid())
        return nullptr;
    for (const Share& share : m_job.get())
        if (share.at == at && share.wantedBefore == wanted &&
            page.compare(at, share.text.size(), share.text) == 0)
            return &share;
    return nullptr;
}

void HtmlShareParser::Clear() {
    if (!m_job.valid())
        return;
    // Waits for the shares on their way: their documents are freed here.
    for (const Share& share : m_job.get())
        share.document.wait();
    m_job = {};
}
