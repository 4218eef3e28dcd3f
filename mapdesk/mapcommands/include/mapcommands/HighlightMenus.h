// The bar of the ribbon's Highlight button follows the kind of map shown:
// a layer-2 map's highlights on a layer-2 map, a design map's elsewhere.
// The kind the bar was last filled for is remembered for the whole program,
// so the bar is filled again only when the kind changes.
#pragma once

#include <vector>

namespace mapcommands {

class HighlightMenus {
public:
    static constexpr int kLayer3Menu = 1;
    static constexpr int kLayer2Menu = 2;
    static int KindOf(int mapType) { return mapType == 2 ? kLayer2Menu : kLayer3Menu; }
    // The menu the bar takes on a map of that type (CNetMap's map type).
    static unsigned MenuOf(int mapType);
    // The commands of the bar: the first sub-menu of the menu, separators
    // left out; empty when the menu is not there.
    static std::vector<unsigned> Entries(int mapType);
    // The kind the bar was last filled for (0: never).
    static int& Remembered();
};

} // namespace mapcommands
