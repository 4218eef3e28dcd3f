// The map side of the design reader: which device or devices a map object
// stands for, the design-reader variables of the object (interface names,
// addresses, VRF names and other label values), and the ribbon's zoom box
// kept in step with the active map view. The reader window and its tips are
// the note centre's; this object only works out what to hand over.
#pragma once

#include "outside/remarkscan/UIVariableForDR.h"

#include <QPointer>
#include <QRect>

#include <string>

class CTopologyBaseView;
class CXTPControlComboBox;
class GlobalDevstock;
class QWidget;
namespace canvas {
class CNetMap;
class CCompBase;
class CCompDevice;
class CCompLabel;
class CCompLink;
} // namespace canvas

class MapDesignReaderHelper {
public:
    // Map object types the reader tells apart.
    enum : int {
        kLabel = 55,
        kLink = 59,
        kMultiLink = 62,
        kLinkEndObject = 74,
        kSwitchPart = 1023,
    };
    // Variable kinds.
    enum : int {
        kVarInterface = 1,
        kVarLabelValue = 2,
        kVarAddress = 3,
        kVarVrf = 5,
        kVarRemote12 = 6,
        kVarRemote13 = 7,
    };
    static constexpr int kReadAction = 21;
    static constexpr const char* kVrfPrefix = "VRF:";
    static constexpr const char* kRemote13Text = "Wow";

    // The one helper of the process, made on first use.
    static MapDesignReaderHelper* Instance();
    MapDesignReaderHelper() = default;
    MapDesignReaderHelper(const MapDesignReaderHelper&) = delete;
    MapDesignReaderHelper& operator=(const MapDesignReaderHelper&) = delete;

    // Written by the main frame: it is closing (view activation then does
    // nothing), and the ribbon's zoom box (not owned; forgotten when its
    // window goes).
    void SetClosing(bool closing) { m_closing = closing ? 1 : 0; }
    bool IsClosing() const { return m_closing != 0; }
    void SetZoomBox(CXTPControlComboBox* box);
    CXTPControlComboBox* GetZoomBox() const;

    // ---- what the map views call ----
    void ShowForObject(canvas::CCompBase* object, CTopologyBaseView* view);
    void ShowForLinkEnd(canvas::CCompLink* link, int start, CTopologyBaseView* view);
    void ShowForDroppedNote(canvas::CCompDevice* device, int noteId, CTopologyBaseView* view);
    void OnHoverObject(const canvas::CCompBase* object, CTopologyBaseView* view);
    void ShowTipForObject(const canvas::CCompBase* object, CTopologyBaseView* view);
    void ClearLastObject() { m_lastObject = nullptr; }
    const canvas::CCompBase* GetLastObject() const { return m_lastObject; }
    void HideTip(int flag);
    void OnViewActivated(CTopologyBaseView* view);
    void OnViewDestroyed(CTopologyBaseView* view);
    void CloseReader();
    bool IsCurrentView(const CTopologyBaseView* view) const { return view && view == m_currentView; }
    CTopologyBaseView* GetCurrentView() const { return m_currentView; }
    void SetZoomText(double zoom);
    // "%d%%" of the whole part of (zoom + 0.005) x 100.
    static std::string ZoomText(double zoom);

    // ---- the map side, on a map and the workspace topology (either may be
    // null); plain so that it can be checked on a small map ----
    struct Scope {
        canvas::CNetMap* map = nullptr;
        GlobalDevstock* topology = nullptr;
    };
    static Scope ScopeOf(CTopologyBaseView* view);

    // The device sub type of a map device: the topology's, else the map's;
    // -1 for no device.
    static int SubTypeOf(const Scope& scope, const canvas::CCompBase* component);
    static bool IsTypeReadable(int subType);
    static bool IsReadable(const Scope& scope, const canvas::CCompBase* component);

    // The network device a link end stands for: the device itself, or for a
    // WAN or LAN the first network device beyond it.
    static canvas::CCompDevice* ResolveNetworkDevice(const Scope& scope, canvas::CCompBase* component,
                                                     const canvas::CCompLink* excluded);
    static canvas::CCompDevice* FindDeviceBeyondCloud(const Scope& scope, canvas::CCompDevice* cloud,
                                                      const canvas::CCompLink* excluded);
    // The devices a link stands for (either may be null).
    static void ResolveLink(const Scope& scope, const canvas::CCompLink& link, canvas::CCompDevice*& first,
                            canvas::CCompDevice*& second);
    static UIVariableForDR CollectDeviceVariables(const Scope& scope, const canvas::CCompDevice& device);
    static std::string GetFullInterfaceName(const std::string& device, const std::string& iface);
    static std::string GetDeviceText(const Scope& scope, const std::string& device);
    static std::string GetInterfaceText(const Scope& scope, const std::string& device,
                                        const std::string& iface);

    // What a label's tip shows; shown false when the label shows nothing.
    struct LabelTip {
        bool shown = false;
        std::string device;
        std::string port;
        std::string text;
        int kind = 0;
        int subType = -1;
        long long objectId = 0;
        UIVariableForDR variables;
    };
    static LabelTip LabelTipOf(const Scope& scope, const canvas::CCompLabel& label);
    // The port a label names: a port label's first line, else its alias or name.
    static std::string PortOf(const canvas::CCompLabel& label);

private:
    void ShowForDevice(canvas::CCompDevice* device, CTopologyBaseView* view, int noteId);
    void ShowForNeighbours(canvas::CCompBase* component, CTopologyBaseView* view);
    void ShowForLink(canvas::CCompLink* link, CTopologyBaseView* view);
    void ShowForDevicePair(canvas::CCompDevice* a, canvas::CCompDevice* b, CTopologyBaseView* view);
    void ShowForLabel(const canvas::CCompLabel* label, CTopologyBaseView* view, bool tip);
    void ShowLabelTipOrHide(const canvas::CCompBase* object, CTopologyBaseView* view);
    void ShowTip(const LabelTip& tip, CTopologyBaseView* view);
    static QRect GetCursorAnchor();

    int m_closing = 0;
    CXTPControlComboBox* m_zoomBox = nullptr;
    QPointer<QWidget> m_zoomBoxWindow;
    const canvas::CCompBase* m_lastObject = nullptr;
    CTopologyBaseView* m_currentView = nullptr;
};
