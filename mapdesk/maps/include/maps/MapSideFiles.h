// The side files that travel with one page of a saved design map: copies of
// its devices' configuration files and, for a full package save, property
// files of the devices and their interfaces, taken from the open workspace.
#pragma once

namespace canvas {
class CNetMap;
}

class MapSideFiles {
public:
    // Brings the page's side folders in step with the page before it is
    // saved: files of devices deleted from the page are removed, missing files
    // of its live devices are written (never over an existing one, so a page
    // keeps the configuration it was drawn with). withProperties adds the
    // device and interface property files to the configuration copies.
    // Without an open workspace, or for a page that has no file, nothing
    // happens; the page itself is saved by the caller either way.
    static void WriteForPage(canvas::CNetMap& page, bool withProperties);
};
