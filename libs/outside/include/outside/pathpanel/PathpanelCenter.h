// Path drawing GUI (stand-in): the path panes and their mediator.
#pragma once

#include "corelib/QVGuid2.h"
#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CBaseProperty;
class CWnd;
class PathletEntity;
class QImage;

// A path entity of a map: a pair of ids.
using PathEntityId = std::pair<QVGuid2, QVGuid2>;

// How the path module calls back into the GUI: the path entities of the
// active map and the device images. Deleted through the implementing class
// (no virtual destructor).
class PathpanelModuleMediator {
public:
    virtual bool IsPathEntityShown(const PathEntityId& id) = 0;
    virtual void DeletePathEntity(const PathEntityId& id) = 0;
    // Fills images with one picture per registered device type, in registry
    // order, of size pixels (16 when not above 0).
    virtual void GetDeviceImageList(CWnd* window, std::vector<QImage>* images, int size) = 0;
    virtual void DeleteRoutePropagation(const PathEntityId& id) = 0;

protected:
    ~PathpanelModuleMediator() = default;
};

class PathpanelCenter : public CModhubBase {
    MODHUB_CENTRE(PathpanelCenter, "PathpanelCenter", "")
public:
    virtual void SetMediator(PathpanelModuleMediator* mediator, void* frame) {
        OUTSIDE_RECORD("PathpanelCenter::SetMediator");
        m_mediator = mediator;
    }
    PathpanelModuleMediator* GetMediator() const { return m_mediator; }
    // The route-propagation definitions of a workspace document manager (the
    // manager, 1, the user): not in this version yet.
    virtual bool ShowPropagationDefinitions(void* manager, int mode, const std::string& user) {
        return outside::TellNotYet(kPropagation);
    }
    static constexpr const char* kPropagation = "Editing route propagation definitions";
    // A drawn path shown site by site (the view, the path's sites on the
    // map), or as the layer-2 path under it: not available here.
    virtual bool ShowSiteModePath(void* view, const std::vector<std::string>& sites) {
        OUTSIDE_RECORD("PathpanelCenter::ShowSiteModePath");
        return outside::TellNotAvailable(kSiteModePath);
    }
    virtual bool ShowL2Path(void* view) {
        OUTSIDE_RECORD("PathpanelCenter::ShowL2Path");
        return outside::TellNotAvailable(kL2Path);
    }
    static constexpr const char* kSiteModePath = "Site-mode paths";
    static constexpr const char* kL2Path = "Layer-2 paths under a layer-3 path";
    virtual void WorkspaceClosed() { OUTSIDE_RECORD("PathpanelCenter::WorkspaceClosed"); }
    virtual void ClearPaths() { OUTSIDE_RECORD("PathpanelCenter::ClearPaths"); }
    virtual void ClearLog() { OUTSIDE_RECORD("PathpanelCenter::ClearLog"); }
    virtual void Cleanup() { OUTSIDE_RECORD("PathpanelCenter::Cleanup"); }
    virtual void DeviceSymbolsReloaded() { OUTSIDE_RECORD("PathpanelCenter::DeviceSymbolsReloaded"); }
    // The path module's property source of a path object is not on this
    // platform: none is made and no source shows a path.
    virtual CBaseProperty* CreatePathProperty(void* pathNode) { return nullptr; }
    virtual bool IsPropertyOfPath(CBaseProperty* source, void* pathObject) { return false; }
    virtual bool IsPropertyOfPathId(CBaseProperty* source, std::uint64_t id) { return false; }
    // The traffic path pane (a path text, a flag, the main frame).
    virtual bool OpenTrafficPath(const std::string& path, int flag, void* frame) {
        OUTSIDE_RECORD("PathpanelCenter::OpenTrafficPath");
        return outside::TellNotAvailable(kTrafficPath);
    }
    static constexpr const char* kTrafficPath = "Drawing traffic paths";
    // The path module's own discovery and display of a point-to-point path
    // (the path, two flags): not available here.
    virtual bool DiscoverPathlet(const PathletEntity& path, bool first, bool second) {
        OUTSIDE_RECORD("PathpanelCenter::DiscoverPathlet");
        return outside::TellNotAvailable(kPathModuleDiscovery);
    }
    static constexpr const char* kPathModuleDiscovery = "The path module's path discovery";
    // The project's path baselines and their comparison (the frame's
    // commands 33032 and 33037): the path module is not on this platform.
    virtual bool ShowPathBaselines() {
        OUTSIDE_RECORD("PathpanelCenter::ShowPathBaselines");
        return outside::TellNotAvailable(kPathBaselines);
    }
    virtual bool ComparePathBaselines() {
        OUTSIDE_RECORD("PathpanelCenter::ComparePathBaselines");
        return outside::TellNotAvailable(kPathBaselines);
    }
    static constexpr const char* kPathBaselines = "Keeping path baselines of a project";
    // The path module's global verification of every saved path; it never
    // runs on this platform, so nothing waits for it.
    virtual bool IsGlobalVerifyRunning() { return false; }

private:
    PathpanelModuleMediator* m_mediator = nullptr;
};
