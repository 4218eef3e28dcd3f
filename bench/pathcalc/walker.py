#!/usr/bin/env python3
"""A plain hop-by-hop path walker, the yardstick of the path benchmark.

Reads the per-device files the benchmark writes (<host>.config, <host>.route.txt,
<host>.arp.txt), then walks each address pair hop by hop: the longest matching
prefix of the device's table, every equal-cost next hop in the order listed,
each next hop resolved through the device's ARP entry (by MAC) or the address
owner, a next hop on no connected subnet resolved through the device's own
table. Standard library only; every device of the files is a router.

    walker.py <folder> <pairs file> <branches out> [min seconds]

Prints one line of JSON with the timings; writes every branch of every pair,
one a line: "<pair>\t<end>\t<device,in,out,next hop> ...".
"""

import json
import os
import re
import sys
import time

MAX_HOPS = 255
MAX_RECURSION = 8


def ip_int(text):
    a, b, c, d = text.split(".")
    return (int(a) << 24) | (int(b) << 16) | (int(c) << 8) | int(d)


def ip_text(v):
    return "%d.%d.%d.%d" % (v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255)


def mask_of(length):
    return 0 if length == 0 else (0xFFFFFFFF << (32 - length)) & 0xFFFFFFFF


def mask_len(mask):
    return bin(mask).count("1")


ROUTE_HEAD = re.compile(r"^(\S+(?: IA| E1| E2)?)\s+(\d+\.\d+\.\d+\.\d+)/(\d+)\s*(.*)$")
TAIL_VIA = re.compile(r"^\[(\d+)/(\d+)\] via (\d+\.\d+\.\d+\.\d+)(.*)$")


class Route:
    __slots__ = ("net", "length", "distance", "gateway", "interface", "discard")

    def __init__(self, net, length, distance, gateway, interface):
        self.net, self.length, self.distance = net, length, distance
        self.gateway, self.interface = gateway, interface
        self.discard = interface.lower() == "null0"


def parse_tail(net, length, tail):
    tail = tail.strip()
    if tail.startswith("is a summary"):
        return Route(net, length, 0, 0, tail.rsplit(",", 1)[-1].strip())
    if tail.startswith("is directly connected"):
        return Route(net, length, 0, 0, tail.split(",", 1)[1].strip())
    m = TAIL_VIA.match(tail)
    if not m:
        return None
    interface = ""
    for part in m.group(4).split(",")[1:]:
        part = part.strip()
        if part and ":" not in part and not part[0].isdigit():
            interface = part
    return Route(net, length, int(m.group(1)), ip_int(m.group(3)), interface)


def parse_routes(text):
    routes, last = [], None
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("["):
            if last is not None:
                r = parse_tail(last.net, last.length, s)
                if r:
                    routes.append(r)
                    last = r
            continue
        m = ROUTE_HEAD.match(s)
        if not m:
            last = None
            continue
        length = int(m.group(3))
        r = parse_tail(ip_int(m.group(2)) & mask_of(length), length, m.group(4))
        if r:
            routes.append(r)
        last = r
    return routes


class Device:
    def __init__(self, name):
        self.name = name
        self.interfaces = []  # (name, ip, length, mac)
        self.table = None  # (length, network) -> routes of the lowest distance
        self.lengths = []  # the prefix lengths of the table, longest first
        self.arp = {}  # address -> MAC


class Network:
    def __init__(self, folder):
        self.devices = {}
        for f in sorted(os.listdir(folder)):
            if f.endswith(".config"):
                self.read_config(os.path.join(folder, f))
        for dev in self.devices.values():
            base = os.path.join(folder, dev.name)
            if os.path.exists(base + ".route.txt"):
                with open(base + ".route.txt") as fh:
                    self.set_table(dev, parse_routes(fh.read()))
            if os.path.exists(base + ".arp.txt"):
                with open(base + ".arp.txt") as fh:
                    for line in fh:
                        w = line.split()
                        if len(w) >= 6 and w[0] == "Internet":
                            dev.arp.setdefault(ip_int(w[1]), []).append(w[3])
        # The workspace's look-ups, first device by name first.
        self.owner, self.by_mac, self.subnets = {}, {}, {}
        for dev in sorted(self.devices.values(), key=lambda d: d.name.lower()):
            for name, ip, length, mac in dev.interfaces:
                self.owner.setdefault(ip, (dev.name, name))
                if mac:
                    self.by_mac.setdefault(mac, (dev.name, name))
                if length < 32:
                    self.subnets.setdefault((length, ip & mask_of(length)), (dev.name, name))
        self.subnet_lengths = sorted({k[0] for k in self.subnets}, reverse=True)
        # An ARP entry counts when its MAC is a known interface's, the first such per address.
        for dev in self.devices.values():
            known = {}
            for ip, macs in dev.arp.items():
                for mac in macs:
                    if mac in self.by_mac:
                        known[ip] = mac
                        break
            dev.arp = known

    def read_config(self, path):
        dev, iface = None, None
        with open(path) as fh:
            for line in fh:
                w = line.split()
                if not w:
                    continue
                if w[0] == "hostname":
                    dev = self.devices.setdefault(w[1], Device(w[1]))
                elif w[0] == "interface":
                    iface = [w[1], 0, 32, ""]
                elif w[0] == "mac-address" and iface:
                    iface[3] = w[1]
                elif w[0] == "ip" and len(w) == 4 and w[1] == "address" and iface and dev:
                    iface[1], iface[2] = ip_int(w[2]), mask_len(ip_int(w[3]))
                    dev.interfaces.append(tuple(iface))
                elif w[0] == "!":
                    iface = None

    @staticmethod
    def set_table(dev, routes):
        table = {}
        for r in routes:
            key = (r.length, r.net)
            group = table.get(key)
            if group is None or r.distance < group[0].distance:
                table[key] = [r]
            elif r.distance == group[0].distance:
                group.append(r)
        dev.table = table
        dev.lengths = sorted({k[0] for k in table}, reverse=True)

    # The hop by hop walk.

    def lookup(self, dev, addr):
        for length in dev.lengths:
            group = dev.table.get((length, addr & mask_of(length)))
            if group is not None:
                return group
        return None

    def neighbor(self, dev, addr):
        mac = dev.arp.get(addr)
        if mac is not None:
            by_mac = self.by_mac[mac]
            own = self.owner.get(addr)
            return own if own is not None and own[0] == by_mac[0] else by_mac
        return self.owner.get(addr)

    def interface(self, dev, name):
        for i in dev.interfaces:
            if i[0] == name:
                return name
        return ""

    def towards(self, dev, addr):
        for name, ip, length, _ in dev.interfaces:
            if length < 32 and (addr & mask_of(length)) == (ip & mask_of(length)):
                return name
        return None

    # (kind, out interface, gateway, neighbour) for one route.
    def resolve(self, dev, r, depth):
        if r.discard:
            return [("discard", self.interface(dev, r.interface), 0, None)]
        if r.gateway == 0:
            return [("connected", self.interface(dev, r.interface), 0, None)]
        out = self.interface(dev, r.interface) if r.interface else self.towards(dev, r.gateway)
        if r.interface or out is not None:
            return [("gateway", out, r.gateway, self.neighbor(dev, r.gateway))]
        group = self.lookup(dev, r.gateway) if depth < MAX_RECURSION else None
        if group is None:
            return [("unresolved", "", r.gateway, None)]
        hops = []
        for via in group:
            for kind, o, gw, n in self.resolve(dev, via, depth + 1):
                if kind == "connected":
                    kind, gw, n = "gateway", r.gateway, self.neighbor(dev, r.gateway)
                hops.append((kind, o, gw, n))
        return hops

    def discover(self, src, dst, cap):
        branches, path = [], []
        dst_owner = self.owner.get(dst)
        dst_device = dst_owner[0] if dst_owner else None

        def end(kind):
            branches.append((kind, [tuple(h) for h in path]))

        def visit(name, in_if):
            if len(path) >= MAX_HOPS:
                return end("hop limit")
            for h in path:
                if h[0] == name:
                    return end("loop")
            path.append([name, in_if, "", 0])
            dev = self.devices[name]
            if dst_device == name:
                end("reached")
            elif dev.table is None:
                end("no route")
            else:
                group = self.lookup(dev, dst)
                if group is None:
                    end("no route")
                else:
                    for r in group:
                        for kind, out, gw, n in self.resolve(dev, r, 0):
                            if len(branches) >= cap:
                                break
                            path[-1][2], path[-1][3] = out or "", gw
                            if kind == "discard":
                                end("discard")
                            elif kind == "unresolved":
                                end("no route")
                            elif kind == "connected":
                                n = self.neighbor(dev, dst)
                                if n is not None and n[0] != name:
                                    visit(n[0], n[1])
                                else:
                                    end("reached")
                            elif n is None:
                                end("unknown next hop")
                            else:
                                visit(n[0], n[1])
            path.pop()

        own = self.owner.get(src)
        if own is not None:
            visit(own[0], "")
            return branches
        for length in self.subnet_lengths:
            at = self.subnets.get((length, src & mask_of(length)))
            if at is not None:
                visit(at[0], at[1])
                return branches
        end("no source")
        return branches


def timed(net, pairs, cap, min_seconds):
    runs, start = 0, time.perf_counter()
    while True:
        results = [net.discover(s, d, cap) for s, d in pairs]
        runs += 1
        elapsed = time.perf_counter() - start
        if elapsed >= min_seconds:
            return results, runs * len(pairs) / elapsed


def main():
    folder, pairs_file, out_file = sys.argv[1:4]
    min_seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 2.0
    t = time.perf_counter()
    net = Network(folder)
    load = time.perf_counter() - t
    with open(pairs_file) as fh:
        pairs = [tuple(ip_int(x) for x in line.split()) for line in fh if line.strip()]
    _, primary = timed(net, pairs, 1, min_seconds)
    results, every = timed(net, pairs, 256, min_seconds)
    with open(out_file, "w") as fh:
        for i, branches in enumerate(results):
            for kind, hops in branches:
                text = " ".join("%s,%s,%s,%s" % (d, i_in, o, ip_text(nh) if nh else "") for d, i_in, o, nh in hops)
                fh.write("%d\t%s\t%s\n" % (i, kind, text))
    print(json.dumps({"load_s": load, "primary_per_s": primary, "all_per_s": every,
                      "branches": sum(len(b) for b in results)}))


if __name__ == "__main__":
    main()
