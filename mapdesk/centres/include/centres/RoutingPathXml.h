// The XML form of a calculated path inside a procedure value: its ends, its
// state and every hop, under one element, together with the path's id.
#pragma once

#include "corelib/QVGuid2.h"
#include "netprims/RoutingPath.h"

#include <string>

class CMarkup;

namespace centres {

class RoutingPathXml {
public:
    // Adds the element `name` at the current level and writes the path into it.
    static bool save(CMarkup& xml, const RoutingPath& path, const QVGuid2& id,
                     const std::string& name = "path");
    // Reads the element the document is positioned on; false (path and id
    // unchanged) when it is not a path.
    static bool load(CMarkup& xml, RoutingPath& path, QVGuid2& id);
};

} // namespace centres
