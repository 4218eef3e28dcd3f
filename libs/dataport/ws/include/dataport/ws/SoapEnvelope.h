// SOAP 1.1 envelopes in document/literal wrapped form, written and read over
// pugixml. A request is one element named after the operation; a reply is
// the operation's "Response" element whose children the proxies pick apart.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dataport::ws {

// One element of a request or reply body: text or children, never both.
struct SoapNode {
    std::string name;
    std::string text;
    std::vector<SoapNode> children;

    SoapNode() = default;
    SoapNode(std::string n, std::string t = {}) : name(std::move(n)), text(std::move(t)) {}
    SoapNode& Add(std::string n, std::string t = {}) {
        children.emplace_back(std::move(n), std::move(t));
        return children.back();
    }
    SoapNode& Add(SoapNode child) {
        children.push_back(std::move(child));
        return children.back();
    }
    // First child of that name; null when absent.
    const SoapNode* Child(const std::string& n) const;
    std::vector<const SoapNode*> ChildrenNamed(const std::string& n) const;
    // Value helpers for a child; the fallback when absent or not readable.
    std::string Text(const std::string& n, const std::string& fallback = {}) const;
    int Int(const std::string& n, int fallback = 0) const;
    bool Bool(const std::string& n, bool fallback = false) const;
};

std::string WriteEnvelope(const SoapNode& operation, const std::string& serviceNamespace);

// Why a reply was refused: the first fault found, and whether it is a reply
// beyond the limits (rather than a damaged one).
struct ReplyFault {
    std::string text;
    bool overLimit = false;
};

// Deepest reply element taken by default (the setting can change it).
constexpr int kDefaultReplyDepth = 256;

// The first element of the reply's Body (prefixes dropped); nothing when the
// text is not a SOAP envelope or nests elements deeper than maxDepth below
// the Body. *fault, when given, says what was wrong.
std::optional<SoapNode> ReadEnvelopeBody(const std::string& xml, int maxDepth = kDefaultReplyDepth,
                                         ReplyFault* fault = nullptr);

struct SoapFault {
    int code = 0;
    std::string faultcode;
    std::string faultstring;
    std::string faultactor;
    std::string detail; // the detail element's content as XML text
};
// The Fault element of the reply's Body; nothing when there is none or the
// text is not XML (*fault, when given, says which).
std::optional<SoapFault> ReadFault(const std::string& xml, ReplyFault* fault = nullptr);

// xsd:base64Binary both ways.
std::string Base64Encode(const std::string& bytes);
std::optional<std::string> Base64Decode(const std::string& text);

} // namespace dataport::ws
