// The map browser (stand-in): the thumbnail view of a folder's maps and
// drawings, which this platform does not have.
#pragma once

#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

// The map browser with its thumbnails: not available on this platform.
class MapBrowser {
public:
    static bool ShowItem() {
        OUTSIDE_RECORD("MapBrowser::ShowItem");
        return outside::TellNotAvailable(kMapBrowser);
    }
    static constexpr const char* kMapBrowser = "The map browser";
};
