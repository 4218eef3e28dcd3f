#!/usr/bin/env python3
"""A plain script that reads what the import reads from the same files:
host names, interfaces and addresses of configurations, the routes of route
tables and the CDP neighbours, split at the prompts. Prints the time it took,
in milliseconds. The import benchmark runs it beside the import."""
import os
import re
import sys
import time

PROMPT = re.compile(r"^([A-Za-z0-9][\w.\-]*)#(show .*)$")
ROUTE = re.compile(r"^([A-Za-z*]+(?: [A-Z0-9]{1,2})?)\s+(\d+\.\d+\.\d+\.\d+/\d+)\s+(.*)$")
VIA = re.compile(r"\[(\d+)/(\d+)\] via (\d+\.\d+\.\d+\.\d+)(?:, [^,]+)?(?:, (\S+))?")
IFACE = re.compile(r"^interface (\S+)")
ADDR = re.compile(r"^ ip address (\S+) (\S+)")


def parse(path):
    with open(path, "r", errors="replace") as f:
        lines = f.read().splitlines()
    devices = {}
    host, command = os.path.basename(path).split(".")[0], ""
    for line in lines:
        m = PROMPT.match(line)
        if m:
            host, command = m.group(1), m.group(2)
            continue
        d = devices.setdefault(host, {"ifs": {}, "routes": [], "cdp": []})
        if line.startswith("hostname "):
            host = line.split()[1]
            devices[host] = d
        elif line.startswith("interface "):
            d["ifs"][IFACE.match(line).group(1)] = None
            d["last"] = IFACE.match(line).group(1)
        elif line.startswith(" ip address ") and "last" in d:
            a = ADDR.match(line)
            if a:
                d["ifs"][d["last"]] = (a.group(1), a.group(2))
        elif command.startswith("show ip route"):
            r = ROUTE.match(line)
            if r:
                v = VIA.search(r.group(3))
                d["routes"].append((r.group(1), r.group(2), v.groups() if v else r.group(3)))
        elif line.startswith("Device ID: "):
            d["cdp"].append({"id": line[11:]})
        elif line.startswith("Interface: ") and d["cdp"]:
            local, _, remote = line[11:].partition(",  Port ID (outgoing port): ")
            d["cdp"][-1].update(local=local, remote=remote)
    return devices


def main():
    start = time.perf_counter()
    count = 0
    for folder, _, names in os.walk(sys.argv[1]):
        for name in sorted(names):
            count += len(parse(os.path.join(folder, name)))
    print("%.1f" % ((time.perf_counter() - start) * 1000.0))
    return 0 if count else 1


if __name__ == "__main__":
    sys.exit(main())
