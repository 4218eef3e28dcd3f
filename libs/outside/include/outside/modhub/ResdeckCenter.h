// The resource centre: which bitmap of the resource library the modules use
// and its mask colour. The program registers its implementation at start-up.
#pragma once

#include "modhub/CModhubBase.h"

#include <cstdint>

class ResdeckCenter : public CModhubBase {
    MODHUB_CENTRE(ResdeckCenter, "ResdeckCenter", "")
public:
    virtual void Cleanup() {}
    // Writes the mask colour and returns the bitmap id; 0 while unregistered.
    virtual int GetBitmap(std::uint32_t& maskColour) { return 0; }
};
