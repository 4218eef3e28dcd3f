// The drawing and resource centres and the registration of the program's
// centres with the module registry.
#include "centres/DrawingCentres.h"

#include "centres/GuiCenterImpl.h"
#include "centres/RunParamTypes.h"

#include "canvas/CSymbolManager.h"
#include "chartroom/ChartroomCenter.h"

// Forwards symbol requests to the canvas symbol manager, supplies a fixed bitmap id with its mask
// colour, and gives the module registry a factory for each centre. Each GetInstance here returns
// the address of a function-local static, built once on first use even with several threads, so
// callers must not delete it.
QVCanvasCenterImpl* QVCanvasCenterImpl::GetInstance() {
    static QVCanvasCenterImpl instance;
    return &instance;
}

bool QVCanvasCenterImpl::RefreshSymbol(const std::string& symbolName, bool refreshMaps) {
    // The symbol is reloaded before the maps so that they refresh with its new state. The maps
    // refresh even if the reload fails, and the result tells only of the symbol.
    const bool refreshed = canvas::CSymbolManager::Instance().Refresh(symbolName.c_str());
    if (refreshMaps)
        ChartroomCenter::Instance()->RefreshOpenMaps();
    return refreshed;
}

bool QVCanvasCenterImpl::CleanupData() {
    return canvas::CSymbolManager::Instance().CleanupData();
}

std::string QVCanvasCenterImpl::GetTypeNameBySymbolID(int symbolId) {
    return canvas::CSymbolManager::Instance().GetTypeNameBySymbolID(symbolId);
}

bool QVCanvasCenterImpl::Load() {
    return canvas::CSymbolManager::Instance().Load();
}

ResdeckCenterImpl* ResdeckCenterImpl::GetInstance() {
    static ResdeckCenterImpl instance;
    return &instance;
}

int ResdeckCenterImpl::GetBitmap(std::uint32_t& maskColour) {
    // The colour goes out through the reference and the bitmap's id through the return value, so
    // one call yields both.
    maskColour = kMaskColour;
    return kBitmapId;
}

namespace centres {

// The implementations are made on the first Instance, not here.
void RegisterGuiCentre() {
    CModhubBase::SetFactoryFor(GuiCenter::kModhubKey,
                               ModhubFactory([] { return GuiCenterImpl::GetInstance(); }));
}

void RegisterResourceCentre() {
    CModhubBase::SetFactoryFor(ResdeckCenter::kModhubKey,
                               ModhubFactory([] { return ResdeckCenterImpl::GetInstance(); }));
}

void RegisterDrawingCentre() {
    CModhubBase::SetFactoryFor(QVCanvasCenter::kModhubKey,
                               ModhubFactory([] { return QVCanvasCenterImpl::GetInstance(); }));
}

// Registers the three factories and then the run parameter types, so start-up code needs just this
// one call.
void RegisterMapdeskCentres() {
    RegisterGuiCentre();
    RegisterResourceCentre();
    RegisterDrawingCentre();
    EnsureRunParamTypesRegistered();
}

} // namespace centres
