// Envelope writing and reading for the web-service proxies. Names are matched
// by local name so that a server may choose its own prefixes.
#include "dataport/ws/SoapEnvelope.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace dataport::ws {
namespace {

const char* LocalName(const char* qname) {
    const char* colon = std::strrchr(qname, ':');
    return colon ? colon + 1 : qname;
}

pugi::xml_node FindChild(pugi::xml_node parent, const char* local) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && std::strcmp(LocalName(c.name()), local) == 0)
            return c;
    return {};
}

void Write(pugi::xml_node parent, const SoapNode& node) {
    pugi::xml_node e = parent.append_child(node.name.c_str());
    if (node.children.empty()) {
        if (!node.text.empty())
            e.append_child(pugi::node_pcdata).set_value(node.text.c_str());
        return;
    }
    for (const SoapNode& c : node.children)
        Write(e, c);
}

SoapNode Read(pugi::xml_node e) {
    SoapNode n(LocalName(e.name()));
    bool hasElement = false;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) {
            hasElement = true;
            n.children.push_back(Read(c));
        }
    if (!hasElement)
        n.text = e.text().get();
    return n;
}

pugi::xml_node FindBody(pugi::xml_document& doc) {
    pugi::xml_node env = doc.document_element();
    if (!env || std::strcmp(LocalName(env.name()), "Envelope") != 0)
        return {};
    return FindChild(env, "Body");
}

} // namespace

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
    return end == c->text.c_str() ? fallback : static_cast<int>(v);
}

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
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node env = doc.append_child("soap:Envelope");
    env.append_attribute("xmlns:soap") = "http://schemas.xmlsoap.org/soap/envelope/";
    env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    pugi::xml_node body = env.append_child("soap:Body");
    Write(body, operation);
    body.first_child().append_attribute("xmlns") = serviceNamespace.c_str();
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

std::optional<SoapNode> ReadEnvelopeBody(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return std::nullopt;
    pugi::xml_node body = FindBody(doc);
    if (!body)
        return std::nullopt;
    for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return Read(c);
    return std::nullopt;
}

std::optional<SoapFault> ReadFault(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return std::nullopt;
    pugi::xml_node body = FindBody(doc);
    pugi::xml_node fault = body ? FindChild(body, "Fault") : pugi::xml_node();
    if (!fault)
        return std::nullopt;
    SoapFault f;
    f.faultcode = FindChild(fault, "faultcode").text().get();
    f.faultstring = FindChild(fault, "faultstring").text().get();
    f.faultactor = FindChild(fault, "faultactor").text().get();
    if (pugi::xml_node detail = FindChild(fault, "detail")) {
        std::ostringstream out;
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
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += kB64[(v >> 6) & 63];
        out += kB64[v & 63];
    }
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
        if (!p || ch == 0)
            return std::nullopt;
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
