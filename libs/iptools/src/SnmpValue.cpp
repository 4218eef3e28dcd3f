// OID text and the value text of answered objects. Texts are built here,
// not by Net-SNMP's printers, so that they do not depend on which MIB files
// a machine has.
#include "SnmpSession.h"

#include <cstdio>

namespace iptools::detail {

// Turns OID text into sub-identifiers and back, and turns an answered Net-SNMP varbind into text
// that callers can keep. MakeVarbind is the central step: it writes the name with OidText, then
// picks the type and value text from the ASN.1 tag, using Printable and HexOctets for octet data.
// Its result holds copies, so it stays valid after the response PDU is freed. The functions share
// no state.
std::optional<OidVector> ParseOid(const std::string& text) {
    OidVector parts;
    size_t pos = (!text.empty() && text[0] == '.') ? 1 : 0;
    if (pos >= text.size())
        return std::nullopt;
    // The <= lets a trailing dot fail: for "1.3." pos ends at 4, equal to the size, and the empty
    // last part is refused.
    while (pos <= text.size()) {
        size_t end = text.find('.', pos);
        if (end == std::string::npos)
            end = text.size();
        // Ten digits are enough for 4294967295, and the cap keeps value from overflowing before
        // the range check below.
        if (end == pos || end - pos > 10)
            return std::nullopt;
        unsigned long long value = 0;
        for (size_t i = pos; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        parts.push_back(static_cast<oid>(value));
        pos = end + 1;
    }
    if (parts.size() < 2 || parts.size() > MAX_OID_LEN)
        return std::nullopt;
    return parts;
}

std::string OidText(const oid* name, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        if (i)
            text += '.';
        text += std::to_string(name[i]);
    }
    return text;
}

bool IsException(const netsnmp_variable_list& vb) {
    return vb.type == SNMP_NOSUCHOBJECT || vb.type == SNMP_NOSUCHINSTANCE || vb.type == SNMP_ENDOFMIBVIEW;
}

namespace {

// True for empty input too, so an empty octet string gives an empty value.
bool Printable(const std::string& octets) {
    for (unsigned char c : octets) {
        if (c == '\t' || c == '\r' || c == '\n')
            continue;
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

std::string HexOctets(const std::string& octets) {
    std::string text;
    char buf[4];
    for (unsigned char c : octets) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        if (!text.empty())
            text += ' ';
        text += buf;
    }
    return text;
}

} // namespace

SnmpVarbind MakeVarbind(const netsnmp_variable_list& vb) {
    SnmpVarbind out;
    out.oid = OidText(vb.name, vb.name_length);
    switch (vb.type) {
    case ASN_INTEGER:
        out.type = SnmpValueType::Integer;
        out.value = std::to_string(*vb.val.integer);
        break;
    case ASN_OCTET_STR:
    case ASN_OPAQUE:
        out.type = vb.type == ASN_OPAQUE ? SnmpValueType::Opaque : SnmpValueType::OctetString;
        out.octets.assign(reinterpret_cast<const char*>(vb.val.string), vb.val_len);
        out.value = (vb.type == ASN_OCTET_STR && Printable(out.octets)) ? out.octets : HexOctets(out.octets);
        break;
    case ASN_OBJECT_ID:
        out.type = SnmpValueType::Oid;
        // val_len counts bytes, not sub-identifiers: with an 8-byte oid, 80 bytes are 10 parts.
        out.value = OidText(vb.val.objid, vb.val_len / sizeof(oid));
        break;
    case ASN_IPADDRESS:
        out.type = SnmpValueType::IpAddress;
        // An address of any other length leaves value empty and keeps the IpAddress type.
        if (vb.val_len == 4) {
            const unsigned char* b = vb.val.string;
            out.value = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
                        std::to_string(b[3]);
        }
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        out.type = vb.type == ASN_COUNTER ? SnmpValueType::Counter32
                   : vb.type == ASN_GAUGE ? SnmpValueType::Gauge32
                                          : SnmpValueType::TimeTicks;
        // The value is held in a signed long, so the mask brings back the unsigned 32-bit reading:
        // -1 becomes 4294967295.
        out.value = std::to_string(static_cast<unsigned long>(*vb.val.integer) & 0xFFFFFFFFul);
        break;
    case ASN_COUNTER64:
        out.type = SnmpValueType::Counter64;
        // Joins the two 32-bit halves: high 1 and low 5 give 4294967301.
        out.value = std::to_string((static_cast<unsigned long long>(vb.val.counter64->high) << 32) |
                                   (vb.val.counter64->low & 0xFFFFFFFFull));
        break;
    case ASN_NULL:
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
        // The three exceptions look the same as a plain null from here on, so code that must tell
        // them apart calls IsException on the raw varbind first.
        out.type = SnmpValueType::Null;
        break;
    default:
        out.type = SnmpValueType::Other;
        out.octets.assign(reinterpret_cast<const char*>(vb.val.string), vb.val.string ? vb.val_len : 0);
        out.value = HexOctets(out.octets);
        break;
    }
    return out;
}

} // namespace iptools::detail
