// Topology links for the tests that draw from the workspace topology.
#pragma once

#include "devstock/GlobalDevstock.h"

inline LinkEntry Link(const char* d1, const char* i1, const char* d2, const char* i2,
                      LinkEntry::Kind kind = LinkEntry::Kind::L3) {
    LinkEntry e;
    e.kind = kind;
    e.device1 = d1;
    e.interface1 = i1;
    e.device2 = d2;
    e.interface2 = i2;
    return e;
}
