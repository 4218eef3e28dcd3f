// The drawing and resource centres and the registration of the program's
// centres with the module registry.
#include "centres/DrawingCentres.h"

#include "centres/GuiCenterImpl.h"
#include "centres/RunParamTypes.h"

#include "canvas/CSymbolManager.h"
#include "corelib/DeviceType.h"
#include "corelib/QVDeviceFactory.h"
#include "outside/CallLog.h"

QVCanvasCenterImpl* QVCanvasCenterImpl::GetInstance() {
    static QVCanvasCenterImpl instance;
    return &instance;
}

bool QVCanvasCenterImpl::RefreshSymbol(const std::string& symbolName, bool refreshMaps) {
    // The symbols are built into the drawing layer; a known name is current.
    const bool known = canvas::CSymbolManager::Instance().FindASymbol(-1, symbolName.c_str()) != nullptr;
    if (refreshMaps) {
        OUTSIDE_RECORD("ChartroomCenter::RefreshOpenMaps");
    }
    return known;
}

bool QVCanvasCenterImpl::CleanupData() {
    return true;
}

std::string QVCanvasCenterImpl::GetTypeNameBySymbolID(int symbolId) {
    const int type = QVDeviceFactory::Instance()->GetDeviceTypeBySymbolID(symbolId);
    return type == 0 ? std::string() : QVDeviceFactory::Instance()->GetSubTypeName(type);
}

bool QVCanvasCenterImpl::Load() {
    canvas::CSymbolManager::Instance();
    return true;
}

ResdeckCenterImpl* ResdeckCenterImpl::GetInstance() {
    static ResdeckCenterImpl instance;
    return &instance;
}

int ResdeckCenterImpl::GetBitmap(std::uint32_t& maskColour) {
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

void RegisterMapdeskCentres() {
    RegisterGuiCentre();
    RegisterResourceCentre();
    RegisterDrawingCentre();
    EnsureRunParamTypesRegistered();
}

} // namespace centres

// The program links this library whole, so these run before start-up and the
// centres are reachable even before the explicit registration of start-up.
MODHUB_REGISTER_FACTORY(GuiCenter, &GuiCenterImpl::GetInstance)
MODHUB_REGISTER_FACTORY(ResdeckCenter, &ResdeckCenterImpl::GetInstance)
MODHUB_REGISTER_FACTORY(QVCanvasCenter, &QVCanvasCenterImpl::GetInstance)
