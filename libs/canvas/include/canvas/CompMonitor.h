// What monitoring puts on a map: the monitor component that stands for a
// monitor of the workspace, the value labels that show what a monitor
// measures, and the alarm state of devices. The monitor module fills them;
// the map only keeps and draws them.
#pragma once

#include "canvas/CDrawObject.h"

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace canvas {

class CNetMap;
class CBaseEditControl;

// The map symbol of a monitor component, which is also its type.
constexpr std::uint16_t kSymbolMonitor = 3007;
// State bit of a monitor component whose monitor could not be found.
constexpr std::uint32_t kStateMonitorMissing = 0x40;
// State bit of a device symbol in alarm.
constexpr std::uint32_t kStateAlarm = 4096;

// A monitor of the workspace on the map (base kind 8). Its object reference
// names the monitor document: its id and name.
class CCompProbe : public CCompBase {
public:
    CCompProbe() : CCompBase(kBaseMonitor, kSymbolMonitor) {}
    ObjectId GetObjectGuid() const { return m_objectId; }
    void SetObjectGuid(ObjectId id) { m_objectId = id; }
    const std::string& GetObjectName() const { return m_objectName; }
    void SetObjectName(const std::string& name) { m_objectName = name; }
    bool IsMonitorMissing() const { return (GetState() & kStateMonitorMissing) != 0; }
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompProbe>(*this); }

private:
    ObjectId m_objectId = 0;
    std::string m_objectName;
};

// A label that shows a monitored value next to its device or interface. It
// shows either its value or its alias; a hidden label shows nothing.
class CCompPerfLabel : public CCompLabel {
public:
    CCompPerfLabel() = default;
    const std::string& GetValueString() const { return m_value; }
    void SetValueString(const std::string& value) {
        m_value = value;
        Refresh();
    }
    const std::string& GetValueAlias() const { return m_valueAlias; }
    void SetValueAlias(const std::string& alias) {
        m_valueAlias = alias;
        Refresh();
    }
    bool IsShowAlias() const { return m_showAlias; }
    void SetShowAlias(bool show) {
        m_showAlias = show;
        Refresh();
    }
    bool IsVisible() const { return m_visible; }
    void SetVisible(bool visible) {
        m_visible = visible;
        Refresh();
    }
    bool IsDynamicFont() const { return m_dynamicFont; }
    void SetDynamicFont(bool dynamic) { m_dynamicFont = dynamic; }
    // The port the label's interface is (empty for a device's label).
    void SetPortName(const std::string& port) { m_port = port; }
    const std::string& GetInterfaceName() const { return m_port; }
    // What the label shows now.
    const std::string& GetShownText() const { return m_showAlias ? m_valueAlias : m_value; }
    // Sizes the label to a text in the map's own font.
    void AdjusttoText(const std::string& text);
    std::unique_ptr<CDrawObject> Clone() const override { return std::make_unique<CCompPerfLabel>(*this); }

private:
    void Refresh();
    std::string m_value;
    std::string m_valueAlias;
    std::string m_port;
    bool m_showAlias = false;
    bool m_visible = true;
    bool m_dynamicFont = true;
};

// Whether a label shows a monitored value (value types 7, 8, 9, 13, 28, 30
// and 31).
bool IsMonitorLabelType(int valueType);

// A new monitor component with the symbol in the rectangle; null on a
// locked map. The addition is not recorded for undo.
CCompProbe* AddProbeComponent(CNetMap& map, const QRect& rect);
// The live monitor component of a monitor, or null.
CCompProbe* FindMonitorComp(const CNetMap& map, ObjectId monitorId);
// Makes the value label of a device (empty interface) or of an interface
// beside the device's symbol, or beside the interface's switch port or the
// end of its link; returns how many it made (0 when the object is not on
// the map).
int CreatePerformanceLabel(CNetMap& map, std::vector<CCompPerfLabel*>& made, const std::string& device,
                           const std::string& interfaceName, int valueType);

// Draws the monitor components (their names when the edit control shows
// monitor names) and the alarm marks of devices in alarm.
void DrawMonitorObjects(QPainter& painter, const CNetMap& map, const QRect& visible,
                        const CBaseEditControl* edit);

} // namespace canvas
