// Writing and reading a path value's "path" element. Addresses are written in
// dotted form; an address that does not parse reads back as no address.
#include "centres/RoutingPathXml.h"

#include "corelib/CMarkup.h"

#include <cstdlib>

namespace centres {
namespace {

int StatusToInt(RoutingPath::Status status) {
    return static_cast<int>(status);
}

// The check takes Unreachable as the highest status number. A negative or larger number in the
// file becomes Complete instead of an enum value that does not exist.
RoutingPath::Status StatusFromInt(int value) {
    if (value < 0 || value > static_cast<int>(RoutingPath::Status::Unreachable)) {
        return RoutingPath::Status::Complete;
    }
    return static_cast<RoutingPath::Status>(value);
}

std::string IpText(const IpAddress& ip) {
    return ip.isNull() ? std::string() : ip.textForm();
}

} // namespace

// Adds the element at the writer's current level and comes back to that level at the end, so the
// caller can go on adding siblings. The result is false when the element or one of its hops could
// not be added.
bool RoutingPathXml::save(CMarkup& xml, const RoutingPath& path, const QVGuid2& id, const std::string& name) {
    if (!xml.AddElem(name)) {
        return false;
    }
    xml.SetAttrib("id", id.ToString());
    xml.SetAttrib("src", IpText(path.getSrcIp()));
    xml.SetAttrib("dest", IpText(path.getDestIp()));
    xml.SetAttrib("source", path.getSource());
    xml.SetAttrib("destination", path.getDestination());
    xml.SetAttrib("l2", path.isL2Path() ? 1 : 0);
    xml.SetAttrib("status", StatusToInt(path.status()));
    xml.SetAttrib("reason", path.reason());
    xml.IntoElem();
    bool ok = true;
    for (const RoutingHop& hop : path.hops()) {
        // AddElem stands before the && so that it still runs after an earlier hop has failed. With
        // the operands swapped, one failure would stop new elements while the attributes below
        // went on being set.
        ok = xml.AddElem("hop") && ok;
        xml.SetAttrib("device", hop.deviceName);
        xml.SetAttrib("in", hop.inInterface);
        xml.SetAttrib("in_ip", IpText(hop.inIp));
        xml.SetAttrib("out", hop.outInterface);
        xml.SetAttrib("out_ip", IpText(hop.outIp));
        xml.SetAttrib("next_hop", IpText(hop.nextHopIp));
        xml.SetAttrib("route", hop.routeText);
    }
    xml.OutOfElem();
    return ok;
}

// The reader must already stand on the path element, since the attributes are taken from the
// current position. The caller finds the element first.
bool RoutingPathXml::load(CMarkup& xml, RoutingPath& path, QVGuid2& id) {
    if (xml.GetTagName().empty()) {
        return false;
    }
    // Everything is read into locals and handed over only at the end, so a refused id leaves the
    // caller's path and id as they were.
    RoutingPath read;
    // An element without an id gets -1, the same id a newly built path value starts with. Only an
    // id text that is present but unreadable fails the load.
    QVGuid2 readId(static_cast<std::int64_t>(-1));
    const std::string idText = xml.GetAttrib("id");
    if (!idText.empty() && !readId.FromString(idText)) {
        return false;
    }
    read.setSrcIp(IpAddress(xml.GetAttrib("src")));
    read.setDestIp(IpAddress(xml.GetAttrib("dest")));
    read.setSource(xml.GetAttrib("source"));
    read.setDestination(xml.GetAttrib("destination"));
    read.setL2Path(xml.GetAttrib("l2") == "1");
    // atoi gives 0 for a missing or non-numeric status, so such text is treated like a stored 0.
    read.setStatus(StatusFromInt(std::atoi(xml.GetAttrib("status").c_str())), xml.GetAttrib("reason"));
    xml.IntoElem();
    while (xml.FindElem("hop")) {
        RoutingHop hop;
        hop.deviceName = xml.GetAttrib("device");
        hop.inInterface = xml.GetAttrib("in");
        hop.inIp = IpAddress(xml.GetAttrib("in_ip"));
        hop.outInterface = xml.GetAttrib("out");
        hop.outIp = IpAddress(xml.GetAttrib("out_ip"));
        hop.nextHopIp = IpAddress(xml.GetAttrib("next_hop"));
        hop.routeText = xml.GetAttrib("route");
        read.addHop(hop);
    }
    xml.OutOfElem();
    path = read;
    id = readId;
    return true;
}

} // namespace centres
