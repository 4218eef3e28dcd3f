#!/usr/bin/env python3
"""Writes the page files of the sample maps from the sample network
(inventory.csv and the CDP tables under network/data). Run it again after
the sample network changes; the build zips each map folder into a ".map"."""
import csv, os, re, sys
from xml.sax.saxutils import quoteattr, escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
NET = os.path.join(os.path.dirname(ROOT), "network")

ROLE_ROWS = [("INET", 0), ("FW", 0), ("DMZ", 1), ("WEB", 2), ("WAN-R", 1), ("PE", 0), ("P1", 1),
             ("CORE", 2), ("DIST", 3), ("ACC", 4), ("PC", 5), ("SRV", 5)]


def inventory():
    rows = []
    with open(os.path.join(NET, "inventory.csv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, main, sub, vendor, model, site, ip = line.strip().split(",")
            rows.append(dict(name=name, type=int(main), site=site, ip=ip))
    return rows


def cdp_links(names):
    links = {}
    for name in names:
        path = os.path.join(NET, "data", name + ".cdp.txt")
        if not os.path.exists(path):
            continue
        text = open(path).read()
        for block in text.split("-------------------------")[1:]:
            dev = re.search(r"Device ID: (\S+)", block)
            ports = re.search(r"Interface: ([^,]+),\s+Port ID \(outgoing port\): (\S+)", block)
            if not dev or not ports or dev.group(1) not in names:
                continue
            a, b = (name, ports.group(1)), (dev.group(1), ports.group(2))
            links[tuple(sorted([a, b]))] = True
    return list(links)


def host_links(devices, links):
    """End systems hang off the access switch of their /24."""
    out = []
    switches = {d["ip"].rsplit(".", 1)[0]: d["name"] for d in devices if d["type"] == 1009}
    for d in devices:
        if d["type"] == 1004:
            sw = switches.get(d["ip"].rsplit(".", 1)[0])
            if sw:
                out.append(((sw, ""), (d["name"], "eth0")))
    return out


def short(port):
    for long, s in (("TenGigabitEthernet", "Te"), ("GigabitEthernet", "Gi"), ("FastEthernet", "Fa")):
        if port.startswith(long):
            return s + port[len(long):]
    return port


class Ids:
    def __init__(self, seed):
        self.n = seed

    def next(self):
        self.n += 1
        return "%016X" % self.n


def row_of(name):
    for key, row in ROLE_ROWS:
        if key in name:
            return row
    return 3


def layout(devices, site_x, width=150, height=120):
    """Places each site's devices in rows by role; returns name -> (x, y)."""
    pos = {}
    for site, x0 in site_x.items():
        rows = {}
        for d in devices:
            if d["site"] == site:
                rows.setdefault(row_of(d["name"]), []).append(d["name"])
        for r, names in rows.items():
            for i, n in enumerate(sorted(names)):
                pos[n] = (x0 + 80 + i * width, 110 + r * height)
    return pos


def page(ids, name, mtype, devices, links, pos, sites):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<NetMap version="1" id=%s name=%s type="%d" status="5" background="#ffffff" zoom="1" '
           'width="%d" height="%d" showNotes="0" locked="0">' % (
               quoteattr(ids.next()), quoteattr(name), mtype,
               max(x for x, y in pos.values()) + 200, max(y for x, y in pos.values()) + 160)]
    for sname, (x, y, w, h) in sites.items():
        out.append('  <Site id=%s name=%s x="%d" y="%d" w="%d" h="%d" fill="#eef4fb"/>' % (
            quoteattr(ids.next()), quoteattr(sname), x, y, w, h))
    for d in devices:
        if d["name"] not in pos:
            continue
        x, y = pos[d["name"]]
        out.append('  <Device id=%s name=%s x="%d" y="%d" w="40" h="40" type="%d"/>' % (
            quoteattr(ids.next()), quoteattr(d["name"]), x - 20, y - 20, d["type"]))
    for (a, pa), (b, pb) in links:
        if a in pos and b in pos:
            out.append('  <Link id=%s name="" dev0=%s port0=%s dev1=%s port1=%s color="#2850a0" width="1"/>' % (
                quoteattr(ids.next()), quoteattr(a), quoteattr(short(pa)), quoteattr(b), quoteattr(short(pb))))
    out.append('  <Text id=%s name="Map Note" x="10" y="10" w="160" h="40" type="65" color="#000000"></Text>' %
               quoteattr(ids.next()))
    out.append("</NetMap>")
    return "\n".join(out) + "\n"


def site_boxes(devices, pos, sites):
    boxes = {}
    for s in sites:
        pts = [pos[d["name"]] for d in devices if d["site"] == s and d["name"] in pos]
        if pts:
            x0 = min(p[0] for p in pts) - 60
            y0 = min(p[1] for p in pts) - 60
            boxes[s] = (x0, y0, max(p[0] for p in pts) - x0 + 60, max(p[1] for p in pts) - y0 + 70)
    return boxes


def write(folder, pagename, ext, text):
    d = os.path.join(ROOT, folder, "DGraphs")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, pagename + ext), "w") as f:
        f.write(text)


def main():
    devices = inventory()
    names = {d["name"] for d in devices}
    links = cdp_links(names) + host_links(devices, None)

    # Sample Network: the whole network on one page, the WAN on a second.
    site_x = {"HQ": 0, "WAN": 720, "Branch": 1120}
    pos = layout(devices, site_x)
    ids = Ids(0x0100000000001000)
    write("Sample Network", "Overview", ".dgraph",
          page(ids, "Overview", 1, devices, links, pos, site_boxes(devices, pos, ["HQ", "WAN", "Branch"])))
    wan = [d for d in devices if "WAN" in d["name"] or d["site"] == "WAN"]
    wpos = {d["name"]: p for d, p in ((d, pos[d["name"]]) for d in wan)}
    minx = min(x for x, y in wpos.values())
    wpos = {n: (x - minx + 120, y) for n, (x, y) in wpos.items()}
    write("Sample Network", "WAN", ".dgraph", page(ids, "WAN", 1, wan, links, wpos, {}))

    # HQ Campus: one page named like its package.
    hq = [d for d in devices if d["site"] == "HQ"]
    hpos = layout(hq, {"HQ": 0})
    write("HQ Campus", "HQ Campus", ".dgraph",
          page(Ids(0x0100000000002000), "HQ Campus", 1, hq, links, hpos, site_boxes(hq, hpos, ["HQ"])))

    # Branch Access: the branch's switching layer as a layer-2 page.
    br = [d for d in devices if d["site"] == "Branch" and ("ACC" in d["name"] or "DIST" in d["name"]
                                                          or d["type"] == 1004)]
    bpos = layout(br, {"Branch": 0})
    write("Branch Access", "Branch Access", ".l2map",
          page(Ids(0x0100000000003000), "Branch Access", 2, br, links, bpos, {}))


if __name__ == "__main__":
    main()
