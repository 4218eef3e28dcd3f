// The drawing centre: lets the drawing modules reload and query the device
// symbol library. The program registers its implementation at start-up.
#pragma once

#include "modhub/CModhubBase.h"

#include <string>

class QVCanvasCenter : public CModhubBase {
    MODHUB_CENTRE(QVCanvasCenter, "QVCanvasCenter", "")
public:
    virtual void Cleanup() {}
    virtual bool RefreshSymbol(const std::string& symbolName, bool refreshMaps) { return false; }
    virtual bool CleanupData() { return false; }
    virtual std::string GetTypeNameBySymbolID(int symbolId) { return {}; }
    virtual bool Load() { return false; }
};
