#!/usr/bin/env python3
"""Writes the bundled sample network: two campus sites (HQ and Branch) joined
by a small WAN core, with an internet edge and a firewall at HQ. It computes the
OSPF shortest paths so that every route table agrees with the topology, then
writes, per device, an IOS-style configuration and the route, ARP, MAC, CDP and
spanning-tree tables. Run once by hand; its output is committed and the build
only reads the text files:

    python3 samples/tools/gen_sample_network.py samples/network
"""
import heapq
import ipaddress
import os
import sys
from collections import defaultdict

ROUTER, L3SW, FIREWALL, ENDSYS, LANSW = 1000, 2001, 2002, 1004, 1009
MAIN = {ROUTER: 1000, L3SW: 1001, FIREWALL: 1002, ENDSYS: 1004, LANSW: 1009}
MODEL = {ROUTER: ("Cisco", "ISR4451"), L3SW: ("Cisco", "C9500-24Y4C"), FIREWALL: ("Cisco", "ASA5516-X"),
         LANSW: ("Cisco", "C9200L-48P-4G"), ENDSYS: ("Generic", "Server")}

devices = {}   # name -> dict(type, site, ifaces=[...], static=[...], gw=None, ospf=bool)
order = []
mac_counter = [0]


def mac():
    mac_counter[0] += 1
    n = 0x00A0C9000000 + mac_counter[0] * 0x100 + 1
    h = "%012x" % n
    return "%s.%s.%s" % (h[0:4], h[4:8], h[8:12])


def dev(name, kind, site, ospf=False, model=None):
    devices[name] = dict(type=kind, site=site, ifaces=[], static=[], gw=None, ospf=ospf, model=model)
    order.append(name)


def iface(name, ifname, ip=None, desc="", cost=1, mode="", vlan=0, trunk="", shutdown=False):
    i = dict(name=ifname, ip=ipaddress.ip_interface(ip) if ip else None, desc=desc, cost=cost, mode=mode,
             vlan=vlan, trunk=trunk, mac=mac(), shutdown=shutdown, device=name)
    devices[name]["ifaces"].append(i)
    return i


def p2p(a, aif, b, bif, net, cost=1):
    n = ipaddress.ip_network(net)
    hosts = list(n.hosts())
    iface(a, aif, "%s/%d" % (hosts[0], n.prefixlen), "Link to %s %s" % (b, bif), cost)
    iface(b, bif, "%s/%d" % (hosts[1], n.prefixlen), "Link to %s %s" % (a, aif), cost)
    l2links.append((a, aif, b, bif))


l2links = []       # physical links between network devices (CDP neighbours)
host_ports = []    # (switch, port, host, host iface, vlan)


def build():
    # --- Internet edge and firewall (HQ) ---
    dev("HQ-INET-R1", ROUTER, "HQ")
    dev("HQ-FW1", FIREWALL, "HQ")
    iface("HQ-INET-R1", "Loopback0", "10.1.255.10/32", "Router ID")
    iface("HQ-INET-R1", "GigabitEthernet0/0/0", "203.0.113.2/30", "ISP uplink (circuit INET-7781)")
    p2p("HQ-INET-R1", "GigabitEthernet0/0/1", "HQ-FW1", "GigabitEthernet1/1", "198.51.100.0/29")
    devices["HQ-INET-R1"]["static"] += [("0.0.0.0/0", "203.0.113.1"), ("10.0.0.0/8", "198.51.100.2"),
                                        ("172.16.1.0/24", "198.51.100.2")]
    # The firewall's inside segment is shared by both cores.
    iface("HQ-FW1", "GigabitEthernet1/2", "10.1.253.1/29", "inside")
    iface("HQ-FW1", "GigabitEthernet1/3", "172.16.1.1/24", "dmz")
    devices["HQ-FW1"]["static"] += [("0.0.0.0/0", "198.51.100.1"), ("10.0.0.0/8", "10.1.253.2")]

    # --- HQ campus ---
    for n in ("HQ-CORE1", "HQ-CORE2", "HQ-DIST1", "HQ-DIST2"):
        dev(n, L3SW, "HQ", ospf=True)
    for n in ("HQ-WAN-R1", "HQ-WAN-R2"):
        dev(n, ROUTER, "HQ", ospf=True)
    iface("HQ-CORE1", "Loopback0", "10.1.255.1/32", "Router ID")
    iface("HQ-CORE2", "Loopback0", "10.1.255.2/32", "Router ID")
    iface("HQ-DIST1", "Loopback0", "10.1.255.3/32", "Router ID")
    iface("HQ-DIST2", "Loopback0", "10.1.255.4/32", "Router ID")
    iface("HQ-WAN-R1", "Loopback0", "10.1.255.5/32", "Router ID")
    iface("HQ-WAN-R2", "Loopback0", "10.1.255.6/32", "Router ID")
    iface("HQ-CORE1", "TenGigabitEthernet1/0/24", "10.1.253.2/29", "Firewall inside")
    iface("HQ-CORE2", "TenGigabitEthernet1/0/24", "10.1.253.3/29", "Firewall inside")
    l2links.append(("HQ-CORE1", "TenGigabitEthernet1/0/24", "HQ-FW1", "GigabitEthernet1/2"))
    for core in ("HQ-CORE1", "HQ-CORE2"):
        devices[core]["static"] += [("0.0.0.0/0", "10.1.253.1"), ("172.16.1.0/24", "10.1.253.1"),
                                    ("10.0.0.0/8", "Null0")]
    p2p("HQ-CORE1", "TenGigabitEthernet1/0/1", "HQ-CORE2", "TenGigabitEthernet1/0/1", "10.1.254.0/30", 1)
    p2p("HQ-CORE1", "TenGigabitEthernet1/0/2", "HQ-DIST1", "TenGigabitEthernet1/0/1", "10.1.254.4/30", 2)
    p2p("HQ-CORE1", "TenGigabitEthernet1/0/3", "HQ-DIST2", "TenGigabitEthernet1/0/1", "10.1.254.8/30", 2)
    p2p("HQ-CORE2", "TenGigabitEthernet1/0/2", "HQ-DIST1", "TenGigabitEthernet1/0/2", "10.1.254.12/30", 3)
    p2p("HQ-CORE2", "TenGigabitEthernet1/0/3", "HQ-DIST2", "TenGigabitEthernet1/0/2", "10.1.254.16/30", 3)
    p2p("HQ-CORE1", "TenGigabitEthernet1/0/4", "HQ-WAN-R1", "GigabitEthernet0/0/1", "10.1.254.20/30", 2)
    p2p("HQ-CORE2", "TenGigabitEthernet1/0/4", "HQ-WAN-R2", "GigabitEthernet0/0/1", "10.1.254.24/30", 2)

    # --- WAN core ---
    for n in ("WAN-PE1", "WAN-PE2", "WAN-P1"):
        dev(n, ROUTER, "WAN", ospf=True)
    iface("WAN-PE1", "Loopback0", "10.255.255.1/32", "Router ID")
    iface("WAN-PE2", "Loopback0", "10.255.255.2/32", "Router ID")
    iface("WAN-P1", "Loopback0", "10.255.255.3/32", "Router ID")
    p2p("HQ-WAN-R1", "GigabitEthernet0/0/0", "WAN-PE1", "GigabitEthernet0/0/1", "10.255.0.0/30", 10)
    p2p("HQ-WAN-R2", "GigabitEthernet0/0/0", "WAN-PE2", "GigabitEthernet0/0/1", "10.255.0.4/30", 30)
    p2p("WAN-PE1", "GigabitEthernet0/0/0", "WAN-P1", "GigabitEthernet0/0/1", "10.255.1.0/30", 5)
    p2p("WAN-PE2", "GigabitEthernet0/0/0", "WAN-P1", "GigabitEthernet0/0/2", "10.255.1.4/30", 5)
    p2p("WAN-P1", "GigabitEthernet0/0/3", "WAN-PE1", "GigabitEthernet0/0/3", "10.255.1.8/30", 7)

    # --- Branch campus ---
    for n in ("BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-DIST2"):
        dev(n, L3SW, "Branch", ospf=True)
    for n in ("BR-WAN-R1", "BR-WAN-R2"):
        dev(n, ROUTER, "Branch", ospf=True)
    for i, n in enumerate(("BR-CORE1", "BR-CORE2", "BR-DIST1", "BR-DIST2", "BR-WAN-R1", "BR-WAN-R2"), 1):
        iface(n, "Loopback0", "10.2.255.%d/32" % i, "Router ID")
    p2p("BR-WAN-R1", "GigabitEthernet0/0/0", "WAN-PE2", "GigabitEthernet0/0/2", "10.255.0.8/30", 10)
    p2p("BR-WAN-R2", "GigabitEthernet0/0/0", "WAN-PE1", "GigabitEthernet0/0/2", "10.255.0.12/30", 40)
    p2p("BR-CORE1", "TenGigabitEthernet1/0/1", "BR-CORE2", "TenGigabitEthernet1/0/1", "10.2.254.0/30", 1)
    p2p("BR-CORE1", "TenGigabitEthernet1/0/2", "BR-DIST1", "TenGigabitEthernet1/0/1", "10.2.254.4/30", 2)
    p2p("BR-CORE1", "TenGigabitEthernet1/0/3", "BR-DIST2", "TenGigabitEthernet1/0/1", "10.2.254.8/30", 2)
    p2p("BR-CORE2", "TenGigabitEthernet1/0/2", "BR-DIST1", "TenGigabitEthernet1/0/2", "10.2.254.12/30", 3)
    p2p("BR-CORE2", "TenGigabitEthernet1/0/3", "BR-DIST2", "TenGigabitEthernet1/0/2", "10.2.254.16/30", 3)
    p2p("BR-CORE1", "TenGigabitEthernet1/0/4", "BR-WAN-R1", "GigabitEthernet0/0/1", "10.2.254.20/30", 2)
    p2p("BR-CORE2", "TenGigabitEthernet1/0/4", "BR-WAN-R2", "GigabitEthernet0/0/1", "10.2.254.24/30", 2)

    # --- Access layer, VLANs and hosts ---
    def access(site, dist, sw, vlan, net, vname, uplink, dport, hosts):
        n = ipaddress.ip_network(net)
        gw = "%s/%d" % (list(n.hosts())[0], n.prefixlen)
        if not any(i["name"] == "Vlan%d" % vlan for i in devices[dist]["ifaces"]):
            iface(dist, "Vlan%d" % vlan, gw, vname)
        dev(sw, LANSW, site)
        iface(dist, dport, None, "Downlink to %s" % sw, mode="trunk", trunk=str(vlan))
        iface(sw, uplink, None, "Uplink to %s" % dist, mode="trunk", trunk=str(vlan))
        iface(sw, "Vlan%d" % vlan, "%s/%d" % (list(n.hosts())[1], n.prefixlen), "Management")
        devices[sw]["gw"] = str(list(n.hosts())[0])
        l2links.append((sw, uplink, dist, dport))
        for k, (hname, octet, hmodel) in enumerate(hosts):
            port = "GigabitEthernet1/0/%d" % (k + 1)
            iface(sw, port, None, hname, mode="access", vlan=vlan)
            dev(hname, ENDSYS, site, model=hmodel)
            iface(hname, "Ethernet0", "%s/%d" % (n.network_address + octet, n.prefixlen), "")
            devices[hname]["gw"] = str(list(n.hosts())[0])
            host_ports.append((sw, port, hname, "Ethernet0", vlan))

    access("HQ", "HQ-DIST1", "HQ-ACC1", 10, "10.1.10.0/24", "Users-Floor1", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/10", [("HQ-PC1", 21, "Workstation")])
    access("HQ", "HQ-DIST1", "HQ-ACC2", 20, "10.1.20.0/24", "Users-Floor2", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/11", [("HQ-PC2", 22, "Workstation")])
    access("HQ", "HQ-DIST2", "HQ-ACC3", 30, "10.1.30.0/24", "Voice", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/10", [])
    access("HQ", "HQ-DIST2", "HQ-ACC4", 100, "10.1.100.0/24", "Servers", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/11", [("HQ-SRV1", 10, "Server"), ("HQ-SRV2", 11, "Server")])
    access("Branch", "BR-DIST1", "BR-ACC1", 10, "10.2.10.0/24", "Users-Floor1", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/10", [("BR-PC1", 31, "Workstation")])
    access("Branch", "BR-DIST1", "BR-ACC2", 20, "10.2.20.0/24", "Users-Floor2", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/11", [])
    access("Branch", "BR-DIST2", "BR-ACC3", 30, "10.2.30.0/24", "Users-Lab", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/10", [("BR-PC2", 32, "Workstation")])
    access("Branch", "BR-DIST2", "BR-ACC4", 100, "10.2.100.0/24", "Servers", "GigabitEthernet1/1/1",
           "GigabitEthernet1/0/11", [("BR-SRV1", 10, "Server")])

    # DMZ behind the firewall.
    dev("HQ-DMZ-SW1", LANSW, "HQ")
    iface("HQ-DMZ-SW1", "GigabitEthernet1/0/48", None, "Uplink to HQ-FW1", mode="access", vlan=50)
    iface("HQ-DMZ-SW1", "Vlan50", "172.16.1.2/24", "Management")
    devices["HQ-DMZ-SW1"]["gw"] = "172.16.1.1"
    l2links.append(("HQ-DMZ-SW1", "GigabitEthernet1/0/48", "HQ-FW1", "GigabitEthernet1/3"))
    iface("HQ-DMZ-SW1", "GigabitEthernet1/0/1", None, "HQ-WEB1", mode="access", vlan=50)
    dev("HQ-WEB1", ENDSYS, "HQ", model="Server")
    iface("HQ-WEB1", "Ethernet0", "172.16.1.10/24", "")
    devices["HQ-WEB1"]["gw"] = "172.16.1.1"
    host_ports.append(("HQ-DMZ-SW1", "GigabitEthernet1/0/1", "HQ-WEB1", "Ethernet0", 50))


def ospf_routes():
    """Shortest paths over the OSPF routers; returns name -> list of route lines."""
    routers = [n for n in order if devices[n]["ospf"]]
    # Edges: two OSPF routers with interfaces in one subnet; cost of the outgoing interface.
    by_net = defaultdict(list)
    for n in routers:
        for i in devices[n]["ifaces"]:
            if i["ip"] and i["ip"].network.prefixlen < 32:
                by_net[i["ip"].network].append(i)
    adj = defaultdict(list)  # n -> [(cost, neighbour, my iface, neighbour iface)]
    for net, ifs in by_net.items():
        for a in ifs:
            for b in ifs:
                if a["device"] != b["device"]:
                    adj[a["device"]].append((a["cost"], b["device"], a, b))
    # Prefixes: connected subnets of every OSPF router (internal), and the cores' statics (external E2).
    internal = defaultdict(set)  # net -> originators
    for n in routers:
        for i in devices[n]["ifaces"]:
            if i["ip"]:
                internal[i["ip"].network].add(n)
    external = defaultdict(set)
    for n in routers:
        for prefix, nh in devices[n]["static"]:
            if nh != "Null0":
                external[ipaddress.ip_network(prefix)].add(n)

    def dijkstra(src):
        dist = {src: 0}
        first = {src: set()}  # set of (my iface, neighbour iface) first hops
        pq = [(0, src)]
        while pq:
            d, u = heapq.heappop(pq)
            if d > dist[u]:
                continue
            for c, v, mi, ni in adj[u]:
                nd = d + c
                fh = {(mi["name"], str(ni["ip"].ip), v)} if u == src else first[u]
                if v not in dist or nd < dist[v]:
                    dist[v] = nd
                    first[v] = set(fh)
                    heapq.heappush(pq, (nd, v))
                elif nd == dist[v]:
                    first[v] |= fh
        return dist, first

    tables = {}
    for r in routers:
        dist, first = dijkstra(r)
        connected = {i["ip"].network for i in devices[r]["ifaces"] if i["ip"]}
        statics = {ipaddress.ip_network(p) for p, _ in devices[r]["static"]}
        lines = []
        for net, origins in internal.items():
            if net in connected:
                continue
            best = min(dist[o] for o in origins if o in dist)
            hops = set()
            for o in origins:
                if dist.get(o) == best:
                    hops |= first[o]
            lines.append(("O", net, 110, best + 1, sorted(hops, key=lambda h: ipaddress.ip_address(h[1]))))
        for net, origins in external.items():
            if net in statics or net in connected:
                continue
            best = min(dist[o] for o in origins if o in dist)
            hops = set()
            for o in origins:
                if dist.get(o) == best:
                    hops |= first[o]
            code = "O*E2" if net.prefixlen == 0 else "O E2"
            lines.append((code, net, 110, 20, sorted(hops, key=lambda h: ipaddress.ip_address(h[1]))))
        tables[r] = lines
    return tables


def ifname_for(n, ip):
    for i in devices[n]["ifaces"]:
        if i["ip"] and ipaddress.ip_address(ip) in i["ip"].network:
            return i["name"]
    return None


def route_table(n, ospf):
    d = devices[n]
    entries = []  # (net, text lines)
    default_gw = None
    for prefix, nh in d["static"]:
        net = ipaddress.ip_network(prefix)
        code = "S*" if net.prefixlen == 0 else "S"
        if nh == "Null0":
            entries.append((net, ["%-8s %s is directly connected, Null0" % (code, net)]))
        else:
            entries.append((net, ["%-8s %s [1/0] via %s" % (code, net, nh)]))
        if net.prefixlen == 0:
            default_gw = (nh, "0.0.0.0")
    for i in d["ifaces"]:
        if not i["ip"] or i["shutdown"]:
            continue
        if i["ip"].network.prefixlen < 32:
            entries.append((i["ip"].network, ["%-8s %s is directly connected, %s" % ("C", i["ip"].network, i["name"])]))
        entries.append((ipaddress.ip_network("%s/32" % i["ip"].ip),
                        ["%-8s %s/32 is directly connected, %s" % ("L", i["ip"].ip, i["name"])]))
    for code, net, ad, metric, hops in ospf.get(n, []):
        lines = []
        for k, (myif, nh, _) in enumerate(hops):
            if k == 0:
                lines.append("%-8s %s [%d/%d] via %s, 2w3d, %s" % (code, net, ad, metric, nh, myif))
            else:
                lines.append("%s [%d/%d] via %s, 2w3d, %s" % (" " * (9 + len(str(net))), ad, metric, nh, myif))
            if net.prefixlen == 0 and default_gw is None:
                default_gw = (nh, "0.0.0.0")
        entries.append((net, lines))
    entries.sort(key=lambda e: (int(e[0].network_address), e[0].prefixlen))
    out = [
        "%s#show ip route" % n,
        "Codes: L - local, C - connected, S - static, R - RIP, M - mobile, B - BGP",
        "       D - EIGRP, EX - EIGRP external, O - OSPF, IA - OSPF inter area",
        "       N1 - OSPF NSSA external type 1, N2 - OSPF NSSA external type 2",
        "       E1 - OSPF external type 1, E2 - OSPF external type 2",
        "       i - IS-IS, su - IS-IS summary, L1 - IS-IS level-1, L2 - IS-IS level-2",
        "       * - candidate default, U - per-user static route, o - ODR",
        "",
    ]
    if default_gw:
        out.append("Gateway of last resort is %s to network %s" % default_gw)
    else:
        out.append("Gateway of last resort is not set")
    out.append("")
    majors = defaultdict(list)
    for net, lines in entries:
        majors[ipaddress.ip_network(net).supernet(new_prefix=8) if net.prefixlen >= 8 else net].append((net, lines))
    for major in sorted(majors, key=lambda m: int(m.network_address)):
        items = majors[major]
        if len(items) > 1 or items[0][0].prefixlen != 8:
            lens = {net.prefixlen for net, _ in items}
            if major.prefixlen == 8 and any(net.prefixlen > 8 for net, _ in items):
                out.append("      %s is variably subnetted, %d subnets, %d masks" % (major, len(items), len(lens)))
        for net, lines in items:
            out.extend(lines)
    return "\n".join(out) + "\n"


def config(n):
    d = devices[n]
    out = ["!", "! Last configuration change at 09:14:22 UTC Mon Mar 2 2026", "!",
           "version 17.9", "service timestamps debug datetime msec", "service timestamps log datetime msec",
           "service password-encryption", "!", "hostname %s" % n, "!"]
    if d["type"] != ENDSYS:
        out += ["ip domain name corp.example", "ip ssh version 2", "!", "spanning-tree mode rapid-pvst", "!"]
    vlans = sorted({i["vlan"] for i in d["ifaces"] if i["vlan"]} | {int(v) for i in d["ifaces"] if i["trunk"]
                                                                       for v in i["trunk"].split(",")})
    for v in vlans:
        out += ["vlan %d" % v, "!"]
    for i in d["ifaces"]:
        out.append("interface %s" % i["name"])
        if i["desc"]:
            out.append(" description %s" % i["desc"])
        if i["mode"] == "trunk":
            out += [" switchport trunk allowed vlan %s" % i["trunk"], " switchport mode trunk"]
        elif i["mode"] == "access":
            out += [" switchport access vlan %d" % i["vlan"], " switchport mode access", " spanning-tree portfast"]
        elif not i["name"].startswith(("Loopback", "Vlan")) and d["type"] in (L3SW,):
            out.append(" no switchport")
        if not i["name"].startswith(("Loopback", "Vlan")):
            out.append(" mac-address %s" % i["mac"])
        if i["ip"]:
            out.append(" ip address %s %s" % (i["ip"].ip, i["ip"].netmask))
            if d["ospf"] and i["ip"].network.prefixlen < 32 and not i["name"].startswith("Vlan"):
                out.append(" ip ospf network point-to-point")
                out.append(" ip ospf cost %d" % i["cost"])
        elif i["mode"] == "" and not i["name"].startswith("Vlan"):
            out.append(" no ip address")
        if i["shutdown"]:
            out.append(" shutdown")
        out.append("!")
    if d["ospf"]:
        rid = [i for i in d["ifaces"] if i["name"] == "Loopback0"][0]["ip"].ip
        out += ["router ospf 1", " router-id %s" % rid, " passive-interface Loopback0"]
        if any(nh != "Null0" for _, nh in d["static"]):
            out.append(" redistribute static subnets")
        for i in d["ifaces"]:
            if i["ip"]:
                wild = ipaddress.ip_address(int(i["ip"].netmask) ^ 0xFFFFFFFF)
                out.append(" network %s %s area 0" % (i["ip"].network.network_address, wild))
        out.append("!")
    for prefix, nh in d["static"]:
        net = ipaddress.ip_network(prefix)
        out.append("ip route %s %s %s" % (net.network_address, net.netmask, nh))
    if d["gw"]:
        out.append("ip default-gateway %s" % d["gw"])
    if d["type"] != ENDSYS:
        out += ["!", "logging host 10.1.100.11", "ntp server 10.1.100.11", "!", "line vty 0 4",
                " transport input ssh", "!"]
    out.append("end")
    return "\n".join(out) + "\n"


def owner_of(ip):
    for n in order:
        for i in devices[n]["ifaces"]:
            if i["ip"] and i["ip"].ip == ip:
                return n, i
    return None, None


def arp_table(n):
    d = devices[n]
    rows = []
    for i in d["ifaces"]:
        if not i["ip"] or i["ip"].network.prefixlen == 32:
            continue
        own_mac = i["mac"]
        if i["name"].startswith("Vlan"):
            own_mac = d["ifaces"][0]["mac"] if d["ifaces"][0]["name"] != "Loopback0" else d["ifaces"][1]["mac"]
            i["svi_mac"] = own_mac
        rows.append((i["ip"].ip, "-", own_mac, i["name"]))
        for m in order:
            if m == n:
                continue
            for j in devices[m]["ifaces"]:
                if j["ip"] and j["ip"].ip in i["ip"].network and j["ip"].network.prefixlen < 32:
                    jm = j.get("svi_mac") or j["mac"]
                    if j["name"].startswith("Vlan"):
                        jm = devices[m]["ifaces"][1]["mac"] if devices[m]["ifaces"][0]["name"] == "Loopback0" \
                            else devices[m]["ifaces"][0]["mac"]
                    rows.append((j["ip"].ip, str(3 + (int(j["ip"].ip) % 200)), jm, i["name"]))
    # The ISP gateway answers on the internet edge's uplink.
    if n == "HQ-INET-R1":
        rows.append((ipaddress.ip_address("203.0.113.1"), "12", "00d0.2b4c.7a01", "GigabitEthernet0/0/0"))
    rows.sort(key=lambda r: int(r[0]))
    out = ["%s#show ip arp" % n, "Protocol  Address          Age (min)  Hardware Addr   Type   Interface"]
    for ip, age, m, ifn in rows:
        out.append("Internet  %-16s %9s  %-14s  ARPA   %s" % (ip, age, m, ifn))
    return "\n".join(out) + "\n"


def short(ifn):
    for full, s in (("TenGigabitEthernet", "Te"), ("GigabitEthernet", "Gi"), ("FastEthernet", "Fa")):
        if ifn.startswith(full):
            return s + ifn[len(full):]
    return ifn


def mac_table(n):
    d = devices[n]
    rows = []
    for sw, port, host, hif, vlan in host_ports:
        if sw == n:
            hm = [i for i in devices[host]["ifaces"] if i["name"] == hif][0]["mac"]
            rows.append((vlan, hm, "DYNAMIC", short(port)))
    # What a switch learns on its trunks and uplinks: the far end's MACs.
    for a, aif, b, bif in l2links:
        for me, myif, peer, pif in ((a, aif, b, bif), (b, bif, a, aif)):
            if me != n:
                continue
            myi = [i for i in d["ifaces"] if i["name"] == myif][0]
            if myi["mode"] not in ("trunk", "access"):
                continue
            vl = int(myi["trunk"]) if myi["trunk"] else myi["vlan"]
            pi = [i for i in devices[peer]["ifaces"] if i["name"] == pif][0]
            rows.append((vl, pi["mac"], "DYNAMIC", short(myif)))
            # Hosts behind an access switch appear on the distribution's downlink.
            for sw, port, host, hif, vlan in host_ports:
                if sw == peer and vlan == vl:
                    hm = [i for i in devices[host]["ifaces"] if i["name"] == hif][0]["mac"]
                    rows.append((vlan, hm, "DYNAMIC", short(myif)))
    rows.sort(key=lambda r: (r[0], r[1]))
    out = ["%s#show mac address-table" % n, "          Mac Address Table", "-------------------------------------------",
           "", "Vlan    Mac Address       Type        Ports", "----    -----------       --------    -----",
           " All    0100.0ccc.cccc    STATIC      CPU", " All    0180.c200.0000    STATIC      CPU"]
    for vl, m, t, p in rows:
        out.append("%4d    %s    %-8s    %s" % (vl, m, t, p))
    out.append("Total Mac Addresses for this criterion: %d" % (len(rows) + 2))
    return "\n".join(out) + "\n"


PLATFORM = {ROUTER: "cisco ISR4451-X/K9", L3SW: "cisco C9500-24Y4C", FIREWALL: "cisco ASA5516",
            LANSW: "cisco C9200L-48P-4G"}
CAPS = {ROUTER: "Router Source-Route-Bridge", L3SW: "Router Switch IGMP", FIREWALL: "Router",
        LANSW: "Switch IGMP"}


def mgmt_ip(n):
    d = devices[n]
    for i in d["ifaces"]:
        if i["name"] == "Loopback0":
            return i["ip"].ip
    for i in d["ifaces"]:
        if i["ip"]:
            return i["ip"].ip
    return None


def cdp_table(n):
    out = ["%s#show cdp neighbors detail" % n]
    for a, aif, b, bif in l2links:
        for me, myif, peer, pif in ((a, aif, b, bif), (b, bif, a, aif)):
            if me != n:
                continue
            pt = devices[peer]["type"]
            out += ["-------------------------", "Device ID: %s.corp.example" % peer if False else "Device ID: %s" % peer,
                    "Entry address(es): ", "  IP address: %s" % mgmt_ip(peer),
                    "Platform: %s,  Capabilities: %s " % (PLATFORM[pt], CAPS[pt]),
                    "Interface: %s,  Port ID (outgoing port): %s" % (myif, pif), "Holdtime : 142 sec", "",
                    "Version :", "Cisco IOS Software, Version 17.9.4a, RELEASE SOFTWARE (fc3)", "",
                    "advertisement version: 2", "Duplex: full", ""]
    out.append("")
    out.append("Total cdp entries displayed : %d" % sum(1 for l in l2links if n in (l[0], l[2])))
    return "\n".join(out) + "\n"


def bridge_mac(n):
    return devices[n]["ifaces"][0]["mac"] if devices[n]["ifaces"][0]["name"] != "Loopback0" \
        else devices[n]["ifaces"][1]["mac"]


def stp_table(n):
    d = devices[n]
    out = ["%s#show spanning-tree" % n, ""]
    vlans = sorted({i["vlan"] for i in d["ifaces"] if i["mode"] == "access"} |
                   {int(i["trunk"]) for i in d["ifaces"] if i["mode"] == "trunk"})
    for v in vlans:
        # The distribution switch is root of its VLANs; on the DMZ the switch itself is.
        root = n
        for a, aif, b, bif in l2links:
            if a == n and devices[b]["type"] == L3SW:
                root = b
        i_am_root = root == n
        rprio = 24576 + v if devices[root]["type"] == L3SW else 32768 + v
        bprio = rprio if i_am_root else 32768 + v
        out += ["VLAN%04d" % v, "  Spanning tree enabled protocol rstp",
                "  Root ID    Priority    %d" % rprio, "             Address     %s" % bridge_mac(root)]
        if i_am_root:
            out.append("             This bridge is the root")
        else:
            up = [i for i in d["ifaces"] if i["mode"] == "trunk"][0]
            out += ["             Cost        4", "             Port        %d (%s)" % (25, up["name"])]
        out += ["             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec", "",
                "  Bridge ID  Priority    %d  (priority %d sys-id-ext %d)" % (bprio, bprio - v, v),
                "             Address     %s" % bridge_mac(n),
                "             Hello Time   2 sec  Max Age 20 sec  Forward Delay 15 sec",
                "             Aging Time  300 sec", "",
                "Interface           Role Sts Cost      Prio.Nbr Type",
                "------------------- ---- --- --------- -------- --------------------------------"]
        for k, i in enumerate(d["ifaces"], 1):
            if i["mode"] == "access" and i["vlan"] == v:
                out.append("%-19s Desg FWD %-9d 128.%-4d P2p Edge" % (short(i["name"]), 4, k))
            elif i["mode"] == "trunk" and int(i["trunk"]) == v:
                role = "Desg" if i_am_root else "Root"
                out.append("%-19s %s FWD %-9d 128.%-4d P2p" % (short(i["name"]), role, 4, k))
        out.append("")
    return "\n".join(out) + "\n"


def main(outdir):
    build()
    ospf = ospf_routes()
    data = os.path.join(outdir, "data")
    os.makedirs(data, exist_ok=True)
    for f in os.listdir(data):
        os.remove(os.path.join(data, f))
    inv = ["# name,main_type,sub_type,vendor,model,site,manage_ip"]
    for n in order:
        d = devices[n]
        t = d["type"]
        vendor, model = MODEL[t]
        if d["model"]:
            model = d["model"]
        inv.append("%s,%d,%d,%s,%s,%s,%s" % (n, MAIN[t], t, vendor, model, d["site"], mgmt_ip(n) or ""))
        w = lambda suffix, text: open(os.path.join(data, n + suffix), "w").write(text)
        w(".config", config(n))
        if t in (ROUTER, L3SW, FIREWALL):
            w(".route.txt", route_table(n, ospf))
        if t != ENDSYS:
            w(".arp.txt", arp_table(n))
            w(".cdp.txt", cdp_table(n))
        if t in (LANSW, L3SW) and any(i["mode"] for i in d["ifaces"]):
            w(".mac.txt", mac_table(n))
            w(".stp.txt", stp_table(n))
    open(os.path.join(outdir, "inventory.csv"), "w").write("\n".join(inv) + "\n")
    print("wrote %d devices to %s" % (len(order), outdir))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "network"))
