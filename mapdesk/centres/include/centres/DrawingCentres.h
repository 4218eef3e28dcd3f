// The drawing centre and the resource centre: the two small services the
// program offers the drawing modules, plus the one call that registers every
// centre of the program with the module registry at start-up.
#pragma once

#include "outside/modhub/QVCanvasCenter.h"
#include "outside/modhub/ResdeckCenter.h"

class QVCanvasCenterImpl : public QVCanvasCenter {
public:
    static QVCanvasCenterImpl* GetInstance();
    // Reloads one symbol; with refreshMaps the open maps are redrawn.
    bool RefreshSymbol(const std::string& symbolName, bool refreshMaps) override;
    bool CleanupData() override;
    std::string GetTypeNameBySymbolID(int symbolId) override;
    bool Load() override;
};

class ResdeckCenterImpl : public ResdeckCenter {
public:
    static constexpr int kBitmapId = 179;
    static constexpr std::uint32_t kMaskColour = 0xFFFFFF;
    static ResdeckCenterImpl* GetInstance();
    int GetBitmap(std::uint32_t& maskColour) override;
};

namespace centres {

// Registers the GUI centre's factory (the first step of start-up).
void RegisterGuiCentre();
// Registers the resource centre (right after the event dispatcher exists).
void RegisterResourceCentre();
// Registers the drawing centre (before the drawing layer starts).
void RegisterDrawingCentre();
// All three, and makes sure the map-side procedure values are registered.
void RegisterMapdeskCentres();

} // namespace centres
