// Writing into the start page's elements: each element is found by its id
// attribute in the template, its inner text, link and tip replaced, or the
// element left out when hidden.
#include "shell/StartPageDocument.h"

#include <cctype>
#include <vector>

namespace shell {

namespace {

// Goes character by character, so an ampersand it has written is not escaped again: R&D grows from
// 3 to 7 characters. Single quotes stay as they are, so attribute values must be written in double
// quotes, as WithAttribute does.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Where an element lies in a page: its opening tag, its inner part and its
// end (past the closing tag, or past a self-closed tag).
struct Span {
    size_t open = 0;
    size_t openEnd = 0; // past '>'
    // For a self-closed tag openEnd, innerEnd and end are all equal.
    size_t innerEnd = 0;
    size_t end = 0;
    std::string tag;
};

// Searches the text without a full parse, first for the id in double quotes, then in single ones.
// An element needs a closing tag or a self-closing slash to be found, so a tag such as img must be
// written with the slash in the template.
std::optional<Span> FindElement(const std::string& html, const std::string& id) {
    for (const char quote : {'"', '\''}) {
        const std::string attr = std::string("id=") + quote + id + quote;
        size_t at = html.find(attr);
        while (at != std::string::npos) {
            const size_t open = html.rfind('<', at);
            // The attribute must stand as a whole word inside one tag.
            // A tag the template never closes (no '>' after the attribute) is no element.
            const size_t close = html.find('>', at);
            // The first '>' after the '<' must lie behind the attribute, or the match is in plain
            // text between tags. The blank before it keeps data-id from passing for id.
            if (open != std::string::npos && close != std::string::npos && html.find('>', open) > at &&
                at > 0 && (html[at - 1] == ' ' || html[at - 1] == '\t' || html[at - 1] == '\n')) {
                Span s;
                s.open = open;
                size_t name = open + 1;
                // The name is kept in lower case, so DIV and div close each other.
                while (name < html.size() && std::isalnum(static_cast<unsigned char>(html[name])))
                    s.tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[name++])));
                s.openEnd = close + 1;
                if (html[s.openEnd - 2] == '/') { // <tag id="x"/>
                    s.innerEnd = s.end = s.openEnd;
                    return s;
                }
                // The matching close tag, with tags of the same name inside.
                int depth = 1;
                size_t pos = s.openEnd;
                // Visits each tag after the opening one and counts only those of the same name. A
                // div holding one inner div takes the depth from 1 to 2, back to 1, then to 0 at
                // its own closing tag.
                while (depth > 0) {
                    const size_t next = html.find('<', pos);
                    if (next == std::string::npos)
                        return std::nullopt;
                    const bool closing = next + 1 < html.size() && html[next + 1] == '/';
                    const size_t nameAt = next + (closing ? 2 : 1);
                    std::string tag;
                    for (size_t k = nameAt;
                         k < html.size() && std::isalnum(static_cast<unsigned char>(html[k])); ++k)
                        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[k])));
                    const size_t close = html.find('>', next);
                    if (close == std::string::npos)
                        return std::nullopt;
                    // A self-closed tag has no partner to come, so it must not change the depth.
                    if (tag == s.tag && html[close - 1] != '/')
                        depth += closing ? -1 : 1;
                    if (depth == 0) {
                        s.innerEnd = next;
                        s.end = close + 1;
                    }
                    pos = close + 1;
                }
                return s;
            }
            at = html.find(attr, at + 1);
        }
    }
    return std::nullopt;
}

// The opening tag with an attribute set (added or replaced).
std::string WithAttribute(std::string tag, const std::string& name, const std::string& value) {
    // The value is escaped here, so callers pass it raw.
    const std::string text = name + "=\"" + Escape(value) + "\"";
    const size_t at = tag.find(" " + name + "=\"");
    if (at != std::string::npos) {
        // The 3 stands for the blank, the equals sign and the opening quote, so the search for the
        // closing quote starts at the value's first character.
        const size_t end = tag.find('"', at + name.size() + 3);
        // Starts one past the blank and ends with the closing quote, so the blank before the
        // attribute survives.
        tag.replace(at + 1, end - at, text);
        return tag;
    }
    // Steps back over '>' or over '/>', so a self-closed tag stays self-closed.
    const size_t close = tag.size() - (tag.size() >= 2 && tag[tag.size() - 2] == '/' ? 2 : 1);
    tag.insert(close, " " + text);
    return tag;
}

} // namespace

// Drops the values written so far, so the page has to be filled again after a new template.
void StartPageDocument::SetTemplate(std::string html) {
    m_template = std::move(html);
    m_elements.clear();
}

// Looks in the template, not in the rendered page, so a hidden element still counts. The setters
// ask here first and drop writes to ids the template lacks.
bool StartPageDocument::HasElement(const std::string& id) const {
    return FindElement(m_template, id).has_value();
}

// The limit counts bytes and includes the three dots: 14 bytes with a maximum of 10 become 7 bytes
// and the dots. A maximum of 3 or less means no limit.
std::string StartPageDocument::CutText(const std::string& text, int maximum) {
    if (maximum <= 3 || text.size() <= static_cast<size_t>(maximum))
        return text;
    size_t cut = static_cast<size_t>(maximum - 3);
    // Never inside a character: back to the start of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

void StartPageDocument::SetElementText(const std::string& id, const std::string& text, int maximum) {
    // Stored cut but not escaped. Render escapes later, so the cut cannot fall inside an entity.
    if (HasElement(id))
        m_elements[id].text = CutText(text, maximum);
}

void StartPageDocument::SetElementNumber(const std::string& id, long long number) {
    SetElementText(id, std::to_string(number));
}

void StartPageDocument::SetElementHref(const std::string& id, const std::string& url) {
    if (HasElement(id))
        m_elements[id].href = url;
}

void StartPageDocument::SetElementTitle(const std::string& id, const std::string& text) {
    if (HasElement(id))
        m_elements[id].title = text;
}

void StartPageDocument::ShowElement(const std::string& id, bool show) {
    if (HasElement(id))
        m_elements[id].shown = show;
}

// An element nobody has written to counts as shown, as long as the template has it.
bool StartPageDocument::IsElementShown(const std::string& id) const {
    const auto it = m_elements.find(id);
    return HasElement(id) && (it == m_elements.end() || it->second.shown);
}

// Gives the text as stored, cut but not escaped. No value means that no text was set, even if the
// template has some of its own.
std::optional<std::string> StartPageDocument::GetElementText(const std::string& id) const {
    const auto it = m_elements.find(id);
    if (it == m_elements.end())
        return std::nullopt;
    return it->second.text;
}

// Works on a copy, so the template stays whole and an element hidden now can return in a later
// call.
std::string StartPageDocument::Render() const {
    std::string html = m_template;
    for (const auto& [id, e] : m_elements) {
        // Searched again for each element, because every replacement shifts the positions behind
        // it.
        const std::optional<Span> s = FindElement(html, id);
        // An element can be gone by now, when one around it was hidden or had its inner part
        // replaced by text.
        if (!s)
            continue;
        if (!e.shown) {
            html.erase(s->open, s->end - s->open);
            continue;
        }
        std::string open = html.substr(s->open, s->openEnd - s->open);
        if (e.href)
            open = WithAttribute(open, "href", *e.href);
        if (e.title)
            open = WithAttribute(open, "title", *e.title);
        // A self-closed element has no inner part, so its text is not written. An empty element
        // with a closing tag does take it, as end also covers that tag.
        const std::string inner = e.text && s->end > s->openEnd
                                      ? Escape(*e.text)
                                      : html.substr(s->openEnd, s->innerEnd - s->openEnd);
        // Stops at innerEnd, which leaves the closing tag in place.
        html.replace(s->open, s->innerEnd - s->open, open + inner);
    }
    return html;
}

} // namespace shell
