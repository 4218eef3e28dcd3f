// The element-click mapping of result pages: classed anchors get links of the
// form "element:<n>", and a click on one hands (class, id) to the owner. Pages
// that grow are shown by adding their new items, so a run's page keeps up.
#include "mfc/CHtmlElementView.h"

#include "HtmlShareParser.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace {

std::string DecodeEntities(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const size_t semi = s.find(';', i);
        if (semi == std::string::npos || semi - i > 10) {
            out += s[i];
            continue;
        }
        const std::string name = s.substr(i + 1, semi - i - 1);
        if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "amp")
            out += '&';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (!name.empty() && name[0] == '#') {
            const long code = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                                  ? std::strtol(name.c_str() + 2, nullptr, 16)
                                  : std::strtol(name.c_str() + 1, nullptr, 10);
            out += QString(QChar(static_cast<char16_t>(code))).toStdString();
        } else {
            out += s.substr(i, semi - i + 1);
            i = semi;
            continue;
        }
        i = semi;
    }
    return out;
}

struct Attr {
    std::string name;          // lower case
    size_t begin = 0, end = 0; // the attribute's span in its tag, leading blanks included
    std::string value;         // entities decoded
};

struct Tag {
    size_t at = 0, length = 0;
    std::string name; // lower case; empty for a closing tag, comment or declaration
    std::vector<Attr> attrs;
    const Attr* Find(const char* n) const {
        for (const Attr& a : attrs)
            if (a.name == n)
                return &a;
        return nullptr;
    }
};

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void ReadAttributes(const std::string& html, size_t from, size_t to, Tag& tag) {
    size_t i = from;
    while (i < to) {
        const size_t begin = i;
        while (i < to && (Blank(html[i]) || html[i] == '/'))
            ++i;
        const size_t nameAt = i;
        while (i < to && !Blank(html[i]) && html[i] != '=' && html[i] != '/')
            ++i;
        if (i == nameAt)
            break;
        Attr a{Lower(html.substr(nameAt, i - nameAt)), begin, 0, {}};
        size_t j = i;
        while (j < to && Blank(html[j]))
            ++j;
        if (j < to && html[j] == '=') {
            ++j;
            while (j < to && Blank(html[j]))
                ++j;
            size_t valueAt = j, valueEnd;
            if (j < to && (html[j] == '"' || html[j] == '\'')) {
                const size_t close = html.find(html[j], j + 1);
                valueAt = j + 1;
                valueEnd = close == std::string::npos || close > to ? to : close;
                i = valueEnd < to ? valueEnd + 1 : to;
            } else {
                while (j < to && !Blank(html[j]))
                    ++j;
                valueEnd = i = j;
            }
            a.value = DecodeEntities(html.substr(valueAt, valueEnd - valueAt));
        }
        a.end = i;
        tag.attrs.push_back(std::move(a));
    }
}

// The page's tags in order. Text between them is left as it is; a "<" that
// starts no tag is text.
std::vector<Tag> ReadTags(const std::string& html) {
    std::vector<Tag> tags;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, 4, "<!--") == 0) {
            const size_t close = html.find("-->", at + 4);
            if (close == std::string::npos)
                break;
            at = close + 2;
            continue;
        }
        const char next = at + 1 < html.size() ? html[at + 1] : '\0';
        if (!std::isalpha(static_cast<unsigned char>(next)) && next != '/' && next != '!')
            continue;
        size_t end = at + 1;
        char quote = '\0';
        for (; end < html.size(); ++end) {
            if (quote) {
                if (html[end] == quote)
                    quote = '\0';
            } else if (html[end] == '"' || html[end] == '\'') {
                if (html[end - 1] == '=' || Blank(html[end - 1]))
                    quote = html[end];
            } else if (html[end] == '>') {
                break;
            }
        }
        if (end >= html.size())
            break;
        Tag tag{at, end + 1 - at, {}, {}};
        if (std::isalpha(static_cast<unsigned char>(next))) {
            size_t nameEnd = at + 1;
            while (nameEnd < end && !Blank(html[nameEnd]) && html[nameEnd] != '/')
                ++nameEnd;
            tag.name = Lower(html.substr(at + 1, nameEnd - at - 1));
            ReadAttributes(html, nameEnd, end, tag);
        }
        tags.push_back(std::move(tag));
        at = end;
    }
    return tags;
}

// The page with classed anchors linked to "element:<n>" (n counted on from
// the elements already known) and the anchor names no one asks for dropped;
// anchors null keeps them all.
std::string Prepare(const std::string& html, std::vector<HtmlElementRef>& elements,
                    CHtmlElementView::PageAnchors* anchors) {
    const std::vector<Tag> tags = ReadTags(html);
    if (anchors)
        for (const Tag& t : tags)
            if (const Attr* href = t.name == "a" ? t.Find("href") : nullptr;
                href && href->value.size() > 1 && href->value[0] == '#')
                anchors->wanted.insert(href->value.substr(1));
    std::string out;
    out.reserve(html.size() + html.size() / 16);
    size_t copied = 0;
    for (const Tag& t : tags) {
        if (t.name.empty())
            continue;
        const Attr* cls = t.name == "a" ? t.Find("class") : nullptr;
        if (cls && cls->value.empty())
            cls = nullptr;
        std::vector<const Attr*> dropped;
        for (const Attr& a : t.attrs) {
            if (a.name != "id" && (a.name != "name" || t.name != "a"))
                continue;
            if (!anchors) {
                continue;
            } else if (anchors->wanted.count(a.value)) {
                anchors->kept.insert(a.value);
            } else {
                anchors->dropped.insert(a.value);
                dropped.push_back(&a);
            }
        }
        if (!cls && dropped.empty())
            continue;
        const Attr* href = t.Find("href");
        // Attributes replaced or dropped, edited from the last, so that the
        // spans before stay where they were.
        std::vector<std::pair<const Attr*, std::string>> edits;
        for (const Attr* d : dropped)
            edits.emplace_back(d, std::string());
        std::string link;
        if (cls) {
            link = " href=\"element:" + std::to_string(elements.size()) + "\"";
            const Attr* id = t.Find("id");
            elements.push_back({cls->value, id ? id->value : std::string()});
            if (href)
                edits.emplace_back(href, link);
        }
        std::sort(edits.begin(), edits.end(),
                  [](const auto& x, const auto& y) { return x.first->begin > y.first->begin; });
        std::string tag = html.substr(t.at, t.length);
        for (const auto& [attr, with] : edits)
            tag.replace(attr->begin - t.at, attr->end - attr->begin, with);
        if (cls && !href)
            tag.insert(2, link);
        out.append(html, copied, t.at - copied);
        out += tag;
        copied = t.at + t.length;
    }
    out.append(html, copied, std::string::npos);
    return out;
}

} // namespace

CHtmlElementView::CHtmlElementView() : parser_(std::make_unique<HtmlShareParser>()) {}

CHtmlElementView::~CHtmlElementView() = default;

QWidget* CHtmlElementView::CreateWidget(QWidget* parent, DWORD) {
    auto* browser = new QTextBrowser(parent);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                     [this](const QUrl& url) { OnAnchor(url.toString().toStdString()); });
    return browser;
}

BOOL CHtmlElementView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID);
}

QTextBrowser* CHtmlElementView::Browser() const {
    return qobject_cast<QTextBrowser*>(GetWidget());
}

std::string CHtmlElementView::MarkElements(const std::string& html, std::vector<HtmlElementRef>& elements) {
    elements.clear();
    return Prepare(html, elements, nullptr);
}

std::string CHtmlElementView::PreparePage(const std::string& html, std::vector<HtmlElementRef>& elements,
                                          PageAnchors& anchors) {
    return Prepare(html, elements, &anchors);
}

void CHtmlElementView::Clear() {
    elements_.clear();
    anchors_ = {};
    shownFile_.clear();
    shownText_.clear();
    shownItemsEnd_ = std::string::npos;
    styles_.clear();
    behind_ = false;
    parser_->Clear();
}

bool CHtmlElementView::Navigate(const std::string& url) {
    QTextBrowser* browser = Browser();
    url_ = url;
    std::string file = url, fragment;
    if (const size_t hash = url.find('#'); hash != std::string::npos) {
        file = url.substr(0, hash);
        fragment = url.substr(hash + 1);
    }
    QFile f(QString::fromStdString(file));
    if (!browser)
        return false;
    std::string text;
    {
        const std::unique_lock<std::mutex> guard = readGuard_ ? readGuard_() : std::unique_lock<std::mutex>();
        if (!f.open(QIODevice::ReadOnly)) {
            Clear();
            browser->clear();
            return false;
        }
        text = f.readAll().toStdString();
    }
    const std::string absolute = QFileInfo(f).absoluteFilePath().toStdString();
    if (absolute != shownFile_ || !AppendGrown(text, fragment)) {
        browser->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(f).absolutePath() + "/"));
        LoadWhole(text, fragment);
        shownFile_ = absolute;
    }
    if (!fragment.empty())
        browser->scrollToAnchor(QString::fromStdString(fragment));
    return true;
}

namespace {
// Where the items of a page end: before the blanks ahead of its last
// "</body" (any case); npos without one.
size_t ItemsEnd(const std::string& text) {
    static const char kClose[] = "</body";
    const size_t n = sizeof(kClose) - 1;
    for (size_t at = text.rfind('<'); at != std::string::npos;
         at = at ? text.rfind('<', at - 1) : std::string::npos) {
        if (text.size() - at < n)
            continue;
        size_t i = 1;
        while (i < n && std::tolower(static_cast<unsigned char>(text[at + i])) == kClose[i])
            ++i;
        if (i < n)
            continue;
        while (at > 0 && Blank(text[at - 1]))
            --at;
        return at;
    }
    return std::string::npos;
}

// The style sheets of a page or a part, so that items added alone look as
// in the page.
std::string Styles(const std::string& text, size_t until) {
    const std::string lower = Lower(text.substr(0, until));
    std::string styles;
    for (size_t at = lower.find("<style"); at != std::string::npos; at = lower.find("<style", at + 1)) {
        const size_t close = lower.find("</style>", at);
        if (close == std::string::npos)
            break;
        styles.append(text, at, close + 8 - at);
        at = close;
    }
    return styles;
}
} // namespace

void CHtmlElementView::Remember(const std::string& text) {
    behind_ = false;
    shownText_ = text;
    shownItemsEnd_ = ItemsEnd(text);
}

namespace {
// The first share of a page that can grow: its items cut after about `share`
// bytes, followed by its closing part; the page itself when it is short.
std::string FirstShare(const std::string& text, size_t share) {
    const size_t end = ItemsEnd(text);
    const size_t body = share && end != std::string::npos ? Lower(text.substr(0, end)).find("<body") : end;
    const size_t itemsAt = body == std::string::npos ? body : text.find('>', body);
    if (itemsAt == std::string::npos || itemsAt >= end)
        return text;
    const size_t cut = HtmlShareParser::CutAfter(text.substr(itemsAt + 1, end - itemsAt - 1), share);
    return itemsAt + 1 + cut >= end ? text : text.substr(0, itemsAt + 1 + cut) + text.substr(end);
}
} // namespace

void CHtmlElementView::LoadWhole(const std::string& read, const std::string& fragment) {
    const std::string text = FirstShare(read, shareSize_);
    elements_.clear();
    anchors_ = {};
    anchors_.wanted = ownerAnchors_;
    if (!fragment.empty())
        anchors_.wanted.insert(fragment);
    const std::string html = PreparePage(text, elements_, anchors_);
    Browser()->setHtml(QString::fromStdString(html));
    Remember(text);
    styles_ = Styles(text, shownItemsEnd_ == std::string::npos ? text.size() : shownItemsEnd_);
    ++fullLoads_;
    parser_->Clear();
    behind_ = text.size() < read.size();
    if (behind_)
        ReadAhead(read);
}

bool CHtmlElementView::AppendGrown(const std::string& text, const std::string& fragment) {
    const size_t end = shownItemsEnd_;
    if (end == std::string::npos || text.size() < shownText_.size())
        return false;
    const size_t closing = shownText_.size() - end;
    if (text.compare(0, end, shownText_, 0, end) != 0)
        return false;
    // The items shown, then neither the page's closing part nor new items
    // before it: a page read while its writer adds items over its closing
    // part. What is shown stays until the page is read again.
    if (text.compare(text.size() - closing, closing, shownText_, end, closing) != 0)
        return true;
    const std::string grown = text.substr(end, text.size() - shownText_.size());
    // Ids asked for now, by the owner, the fragment or a link of the new
    // part, may name an anchor of the old part: one the document dropped
    // is there only after a whole load.
    PageAnchors anchors = anchors_;
    anchors.wanted.insert(ownerAnchors_.begin(), ownerAnchors_.end());
    if (!fragment.empty())
        anchors.wanted.insert(fragment);
    // A long run of new items is added a share at a time, each in its own
    // call, so that the window is never held long; the rest waits. A share
    // read ahead is the one this call would make.
    const HtmlShareParser::Share* share = shareSize_ ? parser_->Find(text, end, anchors.wanted) : nullptr;
    if (share && share->elementBase != elements_.size())
        share = nullptr;
    std::vector<HtmlElementRef> elements = elements_;
    std::string added, html;
    if (share) {
        added = share->text;
        html = share->html;
        anchors = share->anchors;
        elements.insert(elements.end(), share->elements.begin(), share->elements.end());
    } else {
        added = grown.substr(0, shareSize_ ? HtmlShareParser::CutAfter(grown, shareSize_) : grown.size());
        html = PreparePage(added, elements, anchors);
    }
    const bool behind = added.size() < grown.size();
    for (const std::string& id : anchors.wanted)
        if (!anchors_.wanted.count(id) && anchors_.dropped.count(id))
            return false;
    QTextDocument* doc = Browser()->document();
    if (added.find('<') == std::string::npos) {
        anchors_ = std::move(anchors);
        Remember(text.substr(0, end) + added + shownText_.substr(end));
        behind_ = behind;
        return true; // the same page, or only blanks more
    }
    if (doc->isEmpty())
        return false;
    // The items read alone, after a block that takes the start-of-page
    // margins; copied from there they keep the formats the page gives them.
    const std::shared_ptr<QTextDocument> part =
        share ? share->document.get()
              : HtmlShareParser::Read(html, {styles_, doc->defaultFont(), doc->defaultStyleSheet()});
    const QTextBlock first = part->begin().next();
    if (first.isValid()) {
        QTextCursor from(part.get());
        from.setPosition(first.position());
        from.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        QTextCursor to(doc);
        to.movePosition(QTextCursor::End);
        to.beginEditBlock();
        to.insertBlock(first.blockFormat(), first.charFormat());
        to.insertFragment(QTextDocumentFragment(from));
        to.endEditBlock();
    }
    elements_ = std::move(elements);
    anchors_ = std::move(anchors);
    styles_ += Styles(added, added.size());
    Remember(text.substr(0, end) + added + shownText_.substr(end));
    behind_ = behind;
    if (behind_)
        ReadAhead(text);
    return true;
}

// The next shares of the page read, parsed while the window adds the ones
// before them; kept while they are still the next ones.
void CHtmlElementView::ReadAhead(const std::string& text) {
    static constexpr size_t kShares = 8;
    const size_t from = shownItemsEnd_, until = ItemsEnd(text);
    if (!shareSize_ || from == std::string::npos || until == std::string::npos || from >= until ||
        parser_->Find(text, from, anchors_.wanted))
        return;
    QTextDocument* doc = Browser()->document();
    parser_->Start(text, from, until, shareSize_, kShares, elements_.size(), anchors_,
                   {styles_, doc->defaultFont(), doc->defaultStyleSheet()});
}

std::string CHtmlElementView::GetDocumentTitle() const {
    QTextBrowser* browser = Browser();
    return browser ? browser->documentTitle().toStdString() : std::string();
}

bool CHtmlElementView::ClickElement(const std::string& className, int index) {
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].className == className && index-- == 0) {
            OnAnchor("element:" + std::to_string(i));
            return true;
        }
    }
    return false;
}

void CHtmlElementView::OnAnchor(const std::string& href) {
    if (href.rfind("element:", 0) == 0) {
        const size_t n = std::strtoul(href.c_str() + 8, nullptr, 10);
        if (n < elements_.size() && handler_)
            handler_(elements_[n].className, elements_[n].id);
        return;
    }
    if (!href.empty() && href[0] == '#') {
        if (QTextBrowser* browser = Browser())
            browser->scrollToAnchor(QString::fromStdString(href.substr(1)));
    }
}
