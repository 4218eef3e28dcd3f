// The colour a module's path is drawn in: random, but never pale, packed as
// red | green << 8 | blue << 16.
#pragma once

#include <algorithm>
#include <cstdint>

namespace centres {

// Three draws of a generator (such as std::rand) make the colour: red below
// 255, green and blue each held so that the three stay below 350 together.
template <class Draw> std::uint32_t NonPalePathColour(Draw&& draw) {
    const int red = draw() % 255;
    const int green = draw() % std::min(350 - red, 255);
    const int blue = draw() % std::min(350 - red - green, 255);
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}

} // namespace centres
