// Parses the next shares of a long page off the window thread, while the
// page view adds the shares before them: Qt's HTML import is most of what a
// share costs, and the shares of a page can be read side by side. The view
// takes a parsed share only when it was cut, prepared and styled exactly as
// it would do it itself.
#pragma once

#include "mfc/CHtmlElementView.h"

#include <QFont>
#include <QString>

#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QTextDocument;

class HtmlShareParser {
public:
    // What the view would do with a share: prepared from the anchors and
    // elements before it, and its document read alone.
    struct Share {
        size_t at = 0;                         // where the share begins in the page text
        std::string text;                      // the share as in the page
        std::set<std::string> wantedBefore;    // the ids wanted when it was prepared
        std::string html;                      // as prepared for the document
        size_t elementBase = 0;                // the elements before it
        std::vector<HtmlElementRef> elements;  // the share's own elements
        CHtmlElementView::PageAnchors anchors; // the anchors after the share
        std::shared_future<std::shared_ptr<QTextDocument>> document;
    };
    // How a share's document is read: the page's style sheets, the view's
    // default font and style sheet.
    struct Styling {
        std::string styles;
        QFont font;
        QString defaultStyleSheet;
    };

    HtmlShareParser() = default;
    HtmlShareParser(const HtmlShareParser&) = delete;
    HtmlShareParser& operator=(const HtmlShareParser&) = delete;
    ~HtmlShareParser() { Clear(); }

    // Starts on the shares of page[from, until) (until: where its items
    // end), `count` of them at most, each cut at about `shareSize` bytes,
    // numbered on from `elementCount` elements.
    void Start(std::string page, size_t from, size_t until, size_t shareSize, size_t count,
               size_t elementCount, CHtmlElementView::PageAnchors anchors, Styling styling);
    // The share prepared for page[at...] with the ids wanted now, when
    // there is one and the page holds the same text there; null otherwise.
    const Share* Find(const std::string& page, size_t at, const std::set<std::string>& wanted);
    void Clear();

    // Where the first elements of a part, about `budget` bytes of them, end:
    // past the closing tag that ends a top-level element at or after the
    // budget; the part's size when it is smaller or no such place is found.
    static size_t CutAfter(const std::string& html, size_t budget);
    // The part read alone, after a block that takes the start-of-page margins.
    static std::shared_ptr<QTextDocument> Read(const std::string& html, const Styling& styling);

private:
    std::shared_future<std::vector<Share>> m_job;
};
