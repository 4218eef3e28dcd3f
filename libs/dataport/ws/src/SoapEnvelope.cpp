// Envelope writing and reading for the web-service proxies. Names are matched
// by local name so that a server may choose its own prefixes.
#include "dataport/ws/SoapEnvelope.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace dataport::ws {
namespace {

// Returns the part after the last colon, so "soap:Body" and "s:Body" both give "Body". The result
// points into qname and lives no longer than it does.
const char* LocalName(const char* qname) {
    const char* colon = std::strrchr(qname, ':');
    return colon ? colon + 1 : qname;
}

// Looks at direct children and takes the first match. A miss gives a null node, which pugixml lets
// callers query as if it were empty, so lookups can be chained without a check.
pugi::xml_node FindChild(pugi::xml_node parent, const char* local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(LocalName(c.name()), local) == 0)
            return c;
    return {};
}

void Write(pugi::xml_node parent, const SoapNode& node) {
    pugi::xml_node e = parent.append_child(node.name.c_str());
    // Children win over text: a node holding both is written without its text, and a node with
    // neither becomes an empty element.
    if (node.children.empty()) {
        if (!node.text.empty())
            e.append_child(pugi::node_pcdata).set_value(node.text.c_str());
        return;
    }
    for (const SoapNode& c : node.children)
        Write(e, c);
}

// Builds the node tree of an element without recursion: each open element
// keeps its place in the source and in the tree on an explicit stack, whose
// height is the nesting depth (refused beyond maxDepth).
std::optional<SoapNode> Read(pugi::xml_node root, int maxDepth, ReplyFault* fault) {
    struct Open {
        pugi::xml_node source;
        pugi::xml_node nextChild;
        SoapNode* node;
        bool hasElement;
    };
    SoapNode top(LocalName(root.name()));
    std::vector<Open> stack;
    stack.push_back({root, root.first_child(), &top, false});
    while (!stack.empty()) {
        // This reference is good only until the push_back at the end of the pass, which may move
        // the stack's storage; the next pass fetches it again.
        Open& open = stack.back();
        pugi::xml_node c = open.nextChild;
        while (c && c.type() != pugi::node_element)
            c = c.next_sibling();
        if (!c) {
            // Text is kept only for elements without child elements, so the text between the
            // children of a container is dropped.
            if (!open.hasElement)
                open.node->text = open.source.text().get();
            stack.pop_back();
            continue;
        }
        open.nextChild = c.next_sibling();
        open.hasElement = true;
        // The stack height is the depth of the open parent, counting the root as 1. With maxDepth
        // 2 the root's children are read, but a grandchild is refused because two entries are
        // already open.
        if (static_cast<int>(stack.size()) >= maxDepth) {
            // The flag is true for this refusal and false in SetFault, which separates a reply
            // over the limit from a malformed one. The name is cut to 64 characters to keep the
            // message short.
            if (fault)
                *fault = {"the reply nests elements deeper than " + std::to_string(maxDepth) +
                              " levels (at <" + std::string(c.name()).substr(0, 64) + ">)",
                          true};
            return std::nullopt;
        }
        // A parent gains its next child only after the previous child's entry has been popped, so
        // no stacked node pointer is in use when Add may move the siblings.
        SoapNode& child = open.node->Add(SoapNode(LocalName(c.name())));
        stack.push_back({c, c.first_child(), &child, false});
    }
    return top;
}

void SetFault(ReplyFault* fault, std::string text) {
    if (fault)
        *fault = {std::move(text), false};
}

bool Load(pugi::xml_document& doc, const std::string& xml, ReplyFault* fault) {
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        SetFault(fault, std::string("the reply is not XML: ") + parsed.description() + " at offset " +
                            std::to_string(parsed.offset));
    return static_cast<bool>(parsed);
}

// A wrong root element and a missing Body both give a null node, so callers report them alike. A
// Header beside the Body is passed over.
pugi::xml_node FindBody(pugi::xml_document& doc) {
    pugi::xml_node env = doc.document_element();
    if (!env || std::strcmp(LocalName(env.name()), "Envelope") != 0)
        return {};
    return FindChild(env, "Body");
}

} // namespace

// Returns the first match or null. The pointer refers into children, so it must not be kept once
// this node is changed or destroyed.
const SoapNode* SoapNode::Child(const std::string& n) const {
    for (const SoapNode& c : children)
        if (c.name == n)
            return &c;
    return nullptr;
}

std::vector<const SoapNode*> SoapNode::ChildrenNamed(const std::string& n) const {
    std::vector<const SoapNode*> out;
    for (const SoapNode& c : children)
        if (c.name == n)
            out.push_back(&c);
    return out;
}

// The fallback stands in for a missing child only; a child that is present but empty gives an
// empty string.
std::string SoapNode::Text(const std::string& n, const std::string& fallback) const {
    const SoapNode* c = Child(n);
    return c ? c->text : fallback;
}

int SoapNode::Int(const std::string& n, int fallback) const {
    const SoapNode* c = Child(n);
    if (!c)
        return fallback;
    char* end = nullptr;
    const long v = std::strtol(c->text.c_str(), &end, 10);
    // If strtol consumed nothing, as with "" or "abc", end still equals the start and the fallback
    // is returned. Parsing stops at the first non-digit, so "12 ms" gives 12.
    return end == c->text.c_str() ? fallback : static_cast<int>(v);
}

// Accepts exactly the four XML Schema spellings. Anything else, "True" included, gives the
// fallback, just as a missing child does.
bool SoapNode::Bool(const std::string& n, bool fallback) const {
    const SoapNode* c = Child(n);
    if (!c)
        return fallback;
    if (c->text == "true" || c->text == "1")
        return true;
    if (c->text == "false" || c->text == "0")
        return false;
    return fallback;
}

std::string WriteEnvelope(const SoapNode& operation, const std::string& serviceNamespace) {
    pugi::xml_document doc;
    // pugixml's save adds a declaration of its own when the document has none; this one is put in
    // so that the encoding is stated.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node env = doc.append_child("soap:Envelope");
    env.append_attribute("xmlns:soap") = "http://schemas.xmlsoap.org/soap/envelope/";
    env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    pugi::xml_node body = env.append_child("soap:Body");
    Write(body, operation);
    // Write has just made the operation the Body's first child. Declaring the default namespace
    // there covers its unprefixed descendants too, while the prefixed envelope elements stay
    // outside it.
    body.first_child().append_attribute("xmlns") = serviceNamespace.c_str();
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// Reads the first element in the Body, whatever its name, so a Fault comes back as an ordinary
// tree. The tree holds its own strings and outlives the parsed document.
std::optional<SoapNode> ReadEnvelopeBody(const std::string& xml, int maxDepth, ReplyFault* fault) {
    pugi::xml_document doc;
    if (!Load(doc, xml, fault))
        return std::nullopt;
    pugi::xml_node body = FindBody(doc);
    if (!body) {
        SetFault(fault, "the reply is not a SOAP envelope with a Body");
        return std::nullopt;
    }
    for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return Read(c, maxDepth, fault);
    SetFault(fault, "the reply's Body is empty");
    return std::nullopt;
}

std::optional<SoapFault> ReadFault(const std::string& xml, ReplyFault* fault) {
    pugi::xml_document doc;
    if (!Load(doc, xml, fault))
        return std::nullopt;
    pugi::xml_node body = FindBody(doc);
    pugi::xml_node element = body ? FindChild(body, "Fault") : pugi::xml_node();
    if (!element) {
        SetFault(fault, "the reply holds no SOAP Fault");
        return std::nullopt;
    }
    SoapFault f;
    // A missing field ends up as an empty string, because text() on a null node yields one.
    f.faultcode = FindChild(element, "faultcode").text().get();
    f.faultstring = FindChild(element, "faultstring").text().get();
    f.faultactor = FindChild(element, "faultactor").text().get();
    if (pugi::xml_node detail = FindChild(element, "detail")) {
        std::ostringstream out;
        // The detail is kept as markup, not as text: a detail element holding <code>5</code> is
        // stored as exactly that string.
        for (pugi::xml_node c = detail.first_child(); c; c = c.next_sibling())
            c.print(out, "", pugi::format_raw);
        f.detail = out.str();
    }
    return f;
}

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char stop bytes above 127 from being sign-extended into their
        // neighbours. "Man" is 77, 97, 110, which splits into 19, 22, 5, 46 and gives "TWFu".
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
    // One or two bytes are left over, and the missing ones count as zero bits. "M" gives "TQ=="
    // and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kB64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    std::string out;
    unsigned acc = 0;
    int bits = 0;
    for (char ch : text) {
        if (ch == '=' || ch == '\r' || ch == '\n' || ch == ' ' || ch == '\t')
            continue;
        const char* p = std::strchr(kB64, ch);
        // strchr also finds the terminating zero of the alphabet, so a zero character has to be
        // rejected separately.
        if (!p || ch == 0)
            return std::nullopt;
        // Old high bits may shift out of acc, since only the lowest bits count. For "TQ", 19 and
        // 16 make 1232 with 12 bits; dropping the lowest 4 gives 77, "M".
        acc = (acc << 6) | static_cast<unsigned>(p - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    return out;
}

} // namespace dataport::ws
