// The context a map is operated in: the workspace document the map's
// operations work on (null when the map is not under a workspace). Callers
// zero it before asking the view to fill it.
#pragma once

class CNetworkBase;

struct MapOpContext {
    CNetworkBase* pDocument = nullptr;
    int nReserved = 0;
};
