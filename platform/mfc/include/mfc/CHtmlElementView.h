// An HTML page view over Qt's rich-text browser that reports a click on a
// page element by the element's class and id, as a page's own click handlers
// would see them. Pages mark actionable elements as anchors with a class; the
// view keeps the (class, id) of each and gives the anchor a link of its own.
// A page shown again after it only grew gets just its new part added.
#pragma once

#include "mfc/CWnd.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class HtmlShareParser;
class QTextBrowser;

struct HtmlElementRef {
    std::string className;
    std::string id; // entities decoded
};

class CHtmlElementView : public CWnd {
public:
    using ClickHandler = std::function<void(const std::string& className, const std::string& id)>;

    CHtmlElementView();
    ~CHtmlElementView() override;
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetClickHandler(ClickHandler handler) { handler_ = std::move(handler); }
    // Held while a page file is read, for pages that a writer adds to.
    using ReadGuard = std::function<std::unique_lock<std::mutex>()>;
    void SetReadGuard(ReadGuard guard) { readGuard_ = std::move(guard); }

    // Shows a page file; "path#anchor" scrolls to the anchor. False (and an
    // empty page) when the file cannot be read. The page shown, grown only
    // by items before its closing part, gets just the new items added.
    bool Navigate(const std::string& url);
    // Pages are read a share at a time: one Navigate adds at most about
    // `bytes` of a page's items (up to the end of an element), so that a
    // long page never holds the window long; 0 (the default) reads it all.
    void SetShareSize(size_t bytes) { shareSize_ = bytes; }
    // The page last read holds items the document does not show yet; the
    // next Navigate to it adds the next share.
    bool IsBehind() const { return behind_; }
    // How often the document was built from a whole page.
    int FullLoads() const { return fullLoads_; }
    // The absolute name of the file the document shows; empty before any.
    const std::string& ShownFile() const { return shownFile_; }
    const std::string& GetLocationURL() const { return url_; }
    std::string GetDocumentTitle() const;
    const std::vector<HtmlElementRef>& Elements() const { return elements_; }
    // Clicks the index-th element of that class, as the user's click would.
    bool ClickElement(const std::string& className, int index = 0);
    QTextBrowser* Browser() const;

    // The page with every classed anchor's link replaced by "element:<n>",
    // and the elements found, in page order.
    static std::string MarkElements(const std::string& html, std::vector<HtmlElementRef>& elements);
    // The anchor names of a page as the view keeps them: Qt takes time
    // quadratic in the number of distinct anchor names, so only the ids
    // asked for become anchors of the document.
    struct PageAnchors {
        std::set<std::string> wanted;  // named by a "#id" link of the page, asked for or kept by the owner
        std::set<std::string> kept;    // ids the document holds as anchors
        std::set<std::string> dropped; // ids of the page left out of the document
    };
    // As MarkElements, appending to elements, adding the part's "#id" links
    // to anchors.wanted and keeping as anchors only the ids wanted.
    static std::string PreparePage(const std::string& html, std::vector<HtmlElementRef>& elements,
                                   PageAnchors& anchors);

    // Anchors the owner will scroll to later: kept in the document whenever
    // a page holding them is shown or grows (asking for one the document
    // dropped costs a whole load).
    void SetKeptAnchors(std::set<std::string> ids) { ownerAnchors_ = std::move(ids); }

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    void OnAnchor(const std::string& href);
    void Clear();
    void Remember(const std::string& text); // the text the document now shows
    void LoadWhole(const std::string& text, const std::string& fragment);
    bool AppendGrown(const std::string& text, const std::string& fragment);
    ClickHandler handler_;
    ReadGuard readGuard_;
    std::string url_;
    std::vector<HtmlElementRef> elements_;
    std::string shownFile_;    // the file the document was built from
    std::string shownText_;    // its text as read
    size_t shownItemsEnd_ = 0; // where its items end (npos: a page that cannot grow)
    std::string styles_;       // its style sheets, for parts read alone
    PageAnchors anchors_;
    std::set<std::string> ownerAnchors_;
    int fullLoads_ = 0;
    bool behind_ = false;
    size_t shareSize_ = 0;
    std::unique_ptr<HtmlShareParser> parser_; // the next shares, read ahead
    void ReadAhead(const std::string& text);
};
