// The element-click mapping of result pages: classed anchors get links of the
// form "element:<n>", and a click on one hands (class, id) to the owner.
#include "mfc/CHtmlElementView.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <regex>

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

std::string Attribute(const std::string& tag, const char* name) {
    const std::regex re(std::string("\\b") + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')", std::regex::icase);
    std::smatch m;
    if (!std::regex_search(tag, m, re))
        return {};
    return DecodeEntities(m[2].matched ? m[2].str() : m[3].str());
}

} // namespace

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
    static const std::regex anchor("<a\\b[^>]*>", std::regex::icase);
    static const std::regex href("\\bhref\\s*=\\s*(\"[^\"]*\"|'[^']*')", std::regex::icase);
    std::string out;
    auto begin = html.cbegin();
    for (std::sregex_iterator it(html.begin(), html.end(), anchor), end; it != end; ++it) {
        std::string tag = it->str();
        const std::string cls = Attribute(tag, "class");
        if (!cls.empty()) {
            const std::string link = "\"element:" + std::to_string(elements.size()) + "\"";
            elements.push_back({cls, Attribute(tag, "id")});
            if (std::regex_search(tag, href))
                tag = std::regex_replace(tag, href, "href=" + link, std::regex_constants::format_first_only);
            else
                tag.insert(2, " href=" + link);
        }
        out.append(begin, html.cbegin() + it->position());
        out += tag;
        begin = html.cbegin() + it->position() + it->length();
    }
    out.append(begin, html.cend());
    return out;
}

bool CHtmlElementView::Navigate(const std::string& url) {
    QTextBrowser* browser = Browser();
    url_ = url;
    elements_.clear();
    std::string file = url, fragment;
    if (const size_t hash = url.find('#'); hash != std::string::npos) {
        file = url.substr(0, hash);
        fragment = url.substr(hash + 1);
    }
    QFile f(QString::fromStdString(file));
    if (!browser)
        return false;
    if (!f.open(QIODevice::ReadOnly)) {
        browser->clear();
        return false;
    }
    const std::string html = MarkElements(f.readAll().toStdString(), elements_);
    browser->document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(f).absolutePath() + "/"));
    browser->setHtml(QString::fromStdString(html));
    if (!fragment.empty())
        browser->scrollToAnchor(QString::fromStdString(fragment));
    return true;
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
