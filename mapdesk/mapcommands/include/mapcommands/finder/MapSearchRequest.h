// The map view's search for the maps that hold its devices, asked for by
// the map and bar command targets.
#pragma once

#include "win32/Win32Types.h"

namespace mapcommands {

// lParam: the screen point (a lent CPoint*) where the finder opens. The view
// answers 1 when it showed the finder, 0 when nothing was found.
constexpr UINT kMsgSearchMapObjects = 0x8764;

} // namespace mapcommands
