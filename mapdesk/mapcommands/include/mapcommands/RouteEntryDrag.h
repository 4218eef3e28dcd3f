// Route entries dragged from a route-table window onto a map: the table's
// device and, per route, its type, destination, outgoing interface, next-hop
// address and next hop (the next-hop device's name when the workspace knows
// the address, else the address), as text of one private format.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace mapcommands {

struct RouteEntryItem {
    std::string type; // "C" for a connected route
    std::string destination;
    std::string outInterface;
    std::string nextHopAddress;
    std::string nextHop;
    bool operator==(const RouteEntryItem&) const = default;
};

struct RouteEntryDrag {
    std::string device;
    std::vector<RouteEntryItem> entries;
};

constexpr const char* kRouteEntriesMime = "application/x-mapdesk-route-entries";

// The device on the first line, then one route a line, its five texts
// separated by tabs.
inline QByteArray EncodeRouteEntries(const RouteEntryDrag& drag) {
    QStringList lines{QString::fromStdString(drag.device)};
    for (const RouteEntryItem& e : drag.entries)
        lines << QStringList{QString::fromStdString(e.type), QString::fromStdString(e.destination),
                             QString::fromStdString(e.outInterface), QString::fromStdString(e.nextHopAddress),
                             QString::fromStdString(e.nextHop)}
                     .join('\t');
    return lines.join('\n').toUtf8();
}

// False for data of another shape (a line without five texts).
inline bool DecodeRouteEntries(const QByteArray& data, RouteEntryDrag& drag) {
    const QStringList lines = QString::fromUtf8(data).split('\n');
    if (lines.isEmpty() || lines.front().isEmpty())
        return false;
    drag = {lines.front().toStdString(), {}};
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split('\t');
        if (f.size() != 5)
            return false;
        drag.entries.push_back({f[0].toStdString(), f[1].toStdString(), f[2].toStdString(),
                                f[3].toStdString(), f[4].toStdString()});
    }
    return true;
}

} // namespace mapcommands
