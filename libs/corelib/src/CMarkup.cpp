// The element API over pugixml. Positions are node handles into the document:
// parent (the level being walked), main (the current element at that level)
// and child (the current element below main). A null main means "before the
// first element" of the level, so the next FindElem finds the first one.
#include "corelib/CMarkup.h"

#include "corelib/AtomicFile.h"
#include "corelib/QVLastError.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {
bool NameMatches(const pugi::xml_node& n, const std::string& name) {
    // An empty name matches any element. Text, comments and the declaration never match, even when
    // no name is asked for.
    return n.type() == pugi::node_element && (name.empty() || name == n.name());
}

// The first element after `from` (or the first child when from is null) of
// parent whose name matches.
pugi::xml_node NextElem(const pugi::xml_node& parent, const pugi::xml_node& from, const std::string& name) {
    // `from` itself is not a candidate, which is what makes repeated searches move forward.
    pugi::xml_node n = from ? from.next_sibling() : parent.first_child();
    for (; n; n = n.next_sibling())
        if (NameMatches(n, name))
            return n;
    return {};
}

// Steps over text and comments. Null when n is the first element, which as a position means
// "before the first".
pugi::xml_node PrevElem(const pugi::xml_node& n) {
    for (pugi::xml_node p = n.previous_sibling(); p; p = p.previous_sibling())
        if (p.type() == pugi::node_element)
            return p;
    return {};
}

bool HasElementChildren(const pugi::xml_node& n) {
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return true;
    return false;
}

// Joins text and CDATA pieces in order: text "ab" followed by a CDATA section "cd" gives "abcd". A
// null node, an element with child elements and an empty element all give the same empty string.
std::string TextOf(const pugi::xml_node& n) {
    if (!n || HasElementChildren(n))
        return {};
    std::string out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
    return out;
}

bool SetTextOf(pugi::xml_node n, const std::string& data) {
    // Refusing elements that have children keeps a text assignment from deleting a whole subtree.
    if (!n || HasElementChildren(n))
        return false;
    // Removes everything below n, comments included, so exactly one text node remains, or none
    // when data is empty. Escaping is left to pugixml when it prints.
    while (pugi::xml_node c = n.first_child())
        n.remove_child(c);
    if (!data.empty())
        n.append_child(pugi::node_pcdata).set_value(data.c_str());
    return true;
}

// pugixml writes names as they are given, so a bad one would produce a document that cannot be
// read back. "item-1" passes; "1item" and "a b" do not. Bytes from 0x80 up are accepted undecoded,
// which lets UTF-8 names through.
bool ValidName(const std::string& name) {
    if (name.empty())
        return false;
    // The ctype functions are undefined for negative values, which a plain char may hold for bytes
    // above 0x7F.
    unsigned char c0 = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(c0) || c0 == '_' || c0 == ':' || c0 >= 0x80))
        return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.' || c >= 0x80))
            return false;
    return true;
}

// pugixml delivers its output in pieces, so write() has to append.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// parse_default leaves the declaration out, and Save() needs to see whether there was one.
// Comments, processing instructions and the doctype are not asked for, so they do not survive
// loading and saving.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration;
constexpr unsigned kFormatFlags = pugi::format_indent;
} // namespace

struct CMarkup::Impl {
    // Owns the nodes. The three handles below are mere pointers into it and dangle once the
    // document is reset or a node is removed.
    pugi::xml_document doc;
    pugi::xml_node parent;
    pugi::xml_node main;
    pugi::xml_node child;
    std::string error;
    // Tells how the last parse or load went, not whether there is a root: an empty document keeps
    // true here, and IsWellFormed() checks for the root as well.
    bool wellFormed = true;

    // Must follow each reset of doc, since the old handles then point to released nodes.
    void Reset() {
        parent = doc;
        main = pugi::xml_node();
        child = pugi::xml_node();
    }

    // A new element on the main level, after main (or before it), as the new main.
    bool NewMain(const std::string& name, const std::string& data, bool after) {
        if (!ValidName(name))
            return false;
        // A document has one root element.
        if (parent == doc && doc.document_element())
            return false;
        pugi::xml_node n;
        // Without a current element the new one goes to the end of the level when adding and to
        // its start when inserting. With the level a, b and main on a, adding x gives a, x, b;
        // with no main it gives a, b, x.
        if (after)
            n = main ? parent.insert_child_after(name.c_str(), main) : parent.append_child(name.c_str());
        else
            n = main ? parent.insert_child_before(name.c_str(), main) : parent.prepend_child(name.c_str());
        if (!n)
            return false;
        // Cannot be refused here: a new element has no children.
        SetTextOf(n, data);
        main = n;
        child = pugi::xml_node();
        return true;
    }

    std::string Serialize(const pugi::xml_node& n) const {
        StringWriter w;
        n.print(w, "  ", kFormatFlags | pugi::format_no_declaration, pugi::encoding_utf8);
        return w.out;
    }
};

CMarkup::CMarkup() : m_impl(std::make_unique<Impl>()) {
    // Default handles are null. Without this, parent would not be the document and nothing could
    // be found or added.
    m_impl->Reset();
}

CMarkup::CMarkup(const std::string& doc) : CMarkup() {
    // A constructor cannot return the parse result; ask IsWellFormed() or GetError() afterwards.
    SetDoc(doc);
}

CMarkup::CMarkup(const CMarkup& other) : CMarkup() {
    // Copies the whole tree. The positions are not taken over, because the other object's handles
    // point into its own tree; the copy starts at the top.
    m_impl->doc.reset(other.m_impl->doc);
    m_impl->wellFormed = other.m_impl->wellFormed;
    m_impl->Reset();
}

CMarkup& CMarkup::operator=(const CMarkup& other) {
    // Resetting a document from itself would empty it before anything was copied.
    if (this != &other) {
        m_impl->doc.reset(other.m_impl->doc);
        m_impl->wellFormed = other.m_impl->wellFormed;
        m_impl->error = other.m_impl->error;
        m_impl->Reset();
    }
    return *this;
}

CMarkup::~CMarkup() = default;

// On failure the former content is gone and the object holds an empty document. An unreadable file
// is reported through the result and GetError(); a parse failure goes to QVLastError as well.
bool CMarkup::Load(const std::filesystem::path& path) {
    std::string text;
    if (!ReadWholeFile(path, text)) {
        m_impl->doc.reset();
        m_impl->Reset();
        m_impl->error = "Cannot open " + path.string();
        m_impl->wellFormed = false;
        return false;
    }
    if (!SetDoc(text)) {
        // SetDoc() has already stored the parser's message; the path is put in front of it.
        m_impl->error = path.string() + ": " + m_impl->error;
        QVLastError::Instance()->SetQVError(m_impl->error, -1);
        return false;
    }
    return true;
}

bool CMarkup::Save(const std::filesystem::path& path) const {
    std::string text = GetDoc();
    // A declaration is added only when the document does not begin with one, as a second would
    // make the file malformed. GetDoc() itself adds none.
    if (!m_impl->doc.first_child() || m_impl->doc.first_child().type() != pugi::node_declaration)
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
    return WriteFileAtomic(path, text);
}

bool CMarkup::SetDoc(const std::string& doc) {
    m_impl->doc.reset();
    m_impl->Reset();
    m_impl->error.clear();
    m_impl->wellFormed = true;
    // An empty string counts as success and gives an empty document, to be filled with AddElem().
    if (doc.empty())
        return true;
    pugi::xml_parse_result r =
        m_impl->doc.load_buffer(doc.data(), doc.size(), kParseFlags, pugi::encoding_auto);
    if (!r || !m_impl->doc.document_element()) {
        m_impl->error =
            r ? "No root element" : std::string(r.description()) + " at offset " + std::to_string(r.offset);
        m_impl->wellFormed = false;
        // pugixml keeps what it parsed before the error. Dropping it means callers cannot walk
        // half a document.
        m_impl->doc.reset();
        m_impl->Reset();
        return false;
    }
    return true;
}

std::string CMarkup::GetDoc() const {
    // A declaration the document came with is a node of its own and printed as such.
    StringWriter w;
    m_impl->doc.save(w, "  ", kFormatFlags | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.out;
}

bool CMarkup::IsWellFormed() const {
    return m_impl->wellFormed && m_impl->doc.document_element();
}

const std::string& CMarkup::GetError() const {
    return m_impl->error;
}

// Searches forward from the current element and leaves the position alone on failure. On the level
// a, b, a, searching for "a" gives the first, then the third, then false while still on the third.
// Use ResetMainPos() to search the level again.
bool CMarkup::FindElem(const std::string& name) {
    pugi::xml_node n = NextElem(m_impl->parent, m_impl->main, name);
    if (!n)
        return false;
    m_impl->main = n;
    m_impl->child = pugi::xml_node();
    return true;
}

bool CMarkup::FindChildElem(const std::string& name) {
    // With no current element the first one of the level is taken, and that move remains even if
    // the child is not found.
    if (!m_impl->main && !FindElem())
        return false;
    pugi::xml_node n = NextElem(m_impl->main, m_impl->child, name);
    if (!n)
        return false;
    m_impl->child = n;
    return true;
}

bool CMarkup::IntoElem() {
    if (!m_impl->main)
        return false;
    m_impl->parent = m_impl->main;
    // The current child becomes the current element. With no child selected main turns null, so
    // the next FindElem() starts at the first child.
    m_impl->main = m_impl->child;
    m_impl->child = pugi::xml_node();
    return true;
}

bool CMarkup::OutOfElem() {
    if (m_impl->parent == m_impl->doc || !m_impl->parent)
        return false;
    // Undoes IntoElem(): the element being left becomes the current child again. Each line reads a
    // handle before the next one overwrites it, so the order matters.
    m_impl->child = m_impl->main;
    m_impl->main = m_impl->parent;
    m_impl->parent = m_impl->parent.parent();
    return true;
}

bool CMarkup::AddElem(const std::string& name, const std::string& data) {
    return m_impl->NewMain(name, data, true);
}

bool CMarkup::AddElem(const std::string& name, int data) {
    return AddElem(name, std::to_string(data));
}

bool CMarkup::InsertElem(const std::string& name, const std::string& data) {
    return m_impl->NewMain(name, data, false);
}

bool CMarkup::AddChildElem(const std::string& name, const std::string& data) {
    // Unlike FindChildElem(), this does not pick the first element by itself; the caller must
    // already be on one.
    if (!m_impl->main || !ValidName(name))
        return false;
    // Text and elements are not mixed: an element with text gets no children.
    if (!TextOf(m_impl->main).empty())
        return false;
    // Goes in after the current child and then becomes it, so adding a, b and c in turn keeps that
    // order. With no current child it goes last.
    pugi::xml_node n = m_impl->child ? m_impl->main.insert_child_after(name.c_str(), m_impl->child)
                                     : m_impl->main.append_child(name.c_str());
    if (!n)
        return false;
    SetTextOf(n, data);
    m_impl->child = n;
    return true;
}

bool CMarkup::AddChildElem(const std::string& name, int data) {
    return AddChildElem(name, std::to_string(data));
}

bool CMarkup::AddChildSubDoc(const std::string& subDoc) {
    if (!m_impl->main)
        return false;
    // Parsed in a document of its own, so faulty text leaves this one untouched. The nodes must be
    // copied over because the fragment's memory ends with the function.
    pugi::xml_document frag;
    if (!frag.load_buffer(subDoc.data(), subDoc.size(), pugi::parse_default) || !frag.document_element())
        return false;
    pugi::xml_node last;
    // The text may hold several elements side by side. They are appended after the existing
    // children, wherever the current child is, and the last one becomes the current child.
    for (pugi::xml_node c = frag.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            last = m_impl->main.append_copy(c);
    m_impl->child = last;
    return true;
}

// Includes the current element's own tag, so the result can be passed to AddChildSubDoc() of
// another document.
std::string CMarkup::GetSubDoc() const {
    return m_impl->main ? m_impl->Serialize(m_impl->main) : std::string();
}

std::string CMarkup::GetTagName() const {
    return m_impl->main ? m_impl->main.name() : "";
}
std::string CMarkup::GetChildTagName() const {
    return m_impl->child ? m_impl->child.name() : "";
}
std::string CMarkup::GetData() const {
    return TextOf(m_impl->main);
}
std::string CMarkup::GetChildData() const {
    return TextOf(m_impl->child);
}
bool CMarkup::SetData(const std::string& data) {
    return SetTextOf(m_impl->main, data);
}
bool CMarkup::SetData(int data) {
    return SetData(std::to_string(data));
}
bool CMarkup::SetChildData(const std::string& data) {
    return SetTextOf(m_impl->child, data);
}
bool CMarkup::SetChildData(int data) {
    return SetChildData(std::to_string(data));
}

std::string CMarkup::GetAttrib(const std::string& name) const {
    // A missing attribute and one with an empty value both give an empty string.
    return m_impl->main ? m_impl->main.attribute(name.c_str()).value() : "";
}

std::string CMarkup::GetChildAttrib(const std::string& name) const {
    return m_impl->child ? m_impl->child.attribute(name.c_str()).value() : "";
}

// Counts from 0 in document order. An index past the end gives an empty string, so a caller can
// count up until it gets one.
std::string CMarkup::GetAttribName(int n) const {
    if (!m_impl->main || n < 0)
        return {};
    int i = 0;
    for (pugi::xml_attribute a = m_impl->main.first_attribute(); a; a = a.next_attribute(), ++i)
        if (i == n)
            return a.name();
    return {};
}

namespace {
bool SetAttr(pugi::xml_node n, const std::string& name, const std::string& value) {
    if (!n || !ValidName(name))
        return false;
    // An existing attribute is overwritten in place and a new one is added last, so setting a name
    // twice does not duplicate it.
    pugi::xml_attribute a = n.attribute(name.c_str());
    if (!a)
        a = n.append_attribute(name.c_str());
    return a.set_value(value.c_str());
}
} // namespace

bool CMarkup::SetAttrib(const std::string& name, const std::string& value) {
    return SetAttr(m_impl->main, name, value);
}
bool CMarkup::SetAttrib(const std::string& name, int value) {
    return SetAttrib(name, std::to_string(value));
}
bool CMarkup::SetChildAttrib(const std::string& name, const std::string& value) {
    return SetAttr(m_impl->child, name, value);
}
bool CMarkup::SetChildAttrib(const std::string& name, int value) {
    return SetChildAttrib(name, std::to_string(value));
}

bool CMarkup::RemoveElem() {
    if (!m_impl->main)
        return false;
    // Must be looked up before the removal, which makes the handle invalid. Stepping back keeps a
    // search loop right: on a, b, c, removing b leaves main on a and the next FindElem() gives c;
    // removing a leaves it null and the next gives b.
    pugi::xml_node prev = PrevElem(m_impl->main);
    m_impl->parent.remove_child(m_impl->main);
    m_impl->main = prev;
    m_impl->child = pugi::xml_node();
    return true;
}

bool CMarkup::RemoveChildElem() {
    if (!m_impl->child)
        return false;
    pugi::xml_node prev = PrevElem(m_impl->child);
    m_impl->main.remove_child(m_impl->child);
    m_impl->child = prev;
    return true;
}

void CMarkup::ResetPos() {
    m_impl->Reset();
}

// Stays on the same level, whereas ResetPos() returns to the top of the document.
void CMarkup::ResetMainPos() {
    m_impl->main = pugi::xml_node();
    m_impl->child = pugi::xml_node();
}

void CMarkup::ResetChildPos() {
    m_impl->child = pugi::xml_node();
}

// Goes over the input once, so the ampersands it writes are not escaped again. EscKeepQuotes
// leaves both kinds of quote as they are.
std::string CMarkup::EscapeText(const std::string& text, int flags) {
    const bool quotes = !(flags & EscKeepQuotes);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += quotes ? "&quot;" : "\"";
            break;
        case '\'':
            out += quotes ? "&apos;" : "'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string CMarkup::UnescapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        std::size_t semi = text.find(';', i);
        // Allows at most nine characters between the ampersand and the semicolon; the longest
        // ordinary numeric form, "#x10FFFF", has eight. Anything longer is taken as a plain
        // ampersand in running text.
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        std::string ent = text.substr(i + 1, semi - i - 1);
        std::string rep;
        if (ent == "amp")
            rep = "&";
        else if (ent == "lt")
            rep = "<";
        else if (ent == "gt")
            rep = ">";
        else if (ent == "quot")
            rep = "\"";
        else if (ent == "apos")
            rep = "'";
        else if (ent.size() > 1 && ent[0] == '#') {
            char* end = nullptr;
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            unsigned long cp = std::strtoul(ent.c_str() + (hex ? 2 : 1), &end, hex ? 16 : 10);
            // The number must run to the end of the entity and be a real code point: 0, the
            // surrogates and values above 0x10FFFF are refused and the text stays as written.
            if (end && *end == '\0' && cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                // Encodes the code point as UTF-8. 0xE9 becomes C3 A9, 0x20AC becomes E2 82 AC,
                // and 0x1F600 becomes F0 9F 98 80.
                if (cp < 0x80) {
                    rep += static_cast<char>(cp);
                } else if (cp < 0x800) {
                    rep += static_cast<char>(0xC0 | (cp >> 6));
                    rep += static_cast<char>(0x80 | (cp & 0x3F));
                } else if (cp < 0x10000) {
                    rep += static_cast<char>(0xE0 | (cp >> 12));
                    rep += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    rep += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    rep += static_cast<char>(0xF0 | (cp >> 18));
                    rep += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                    rep += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    rep += static_cast<char>(0x80 | (cp & 0x3F));
                }
            }
        }
        // Not a known entity: just the ampersand is copied and scanning goes on right behind it,
        // so a valid entity further on is still found.
        if (rep.empty()) {
            out += text[i];
            continue;
        }
        out += rep;
        // The loop's increment then steps past the semicolon. Replaced text is not scanned again,
        // so doubly escaped text loses one level.
        i = semi;
    }
    return out;
}
