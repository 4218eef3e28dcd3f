// The extend-neighbour window of a map view: a small floating list of the
// neighbours the workspace topology gives a device, opened from the device's
// expand marker. The engineer ticks the neighbours to draw and adds them to
// the map; those already on the map are shown ticked and greyed.
#pragma once

#include "chartroom/MapNeighbours.h"

#include "win32/Win32Types.h"

#include <QFrame>
#include <QPointer>

#include <string>
#include <vector>

class CTopologyBaseView;
class QLabel;
class QPushButton;
class QTreeWidget;

class CDlgExtendNeighbor {
public:
    // One window per layer: the view keeps an IP, a layer-2 and an MPLS one.
    enum class Kind { Ip, Layer2, Mpls };
    CDlgExtendNeighbor(CTopologyBaseView* view, Kind kind);
    ~CDlgExtendNeighbor();
    CDlgExtendNeighbor(const CDlgExtendNeighbor&) = delete;
    CDlgExtendNeighbor& operator=(const CDlgExtendNeighbor&) = delete;

    // Fills the list for the device; false (and nothing to show) when the
    // view has no map or the topology no neighbour of the device.
    bool LoadDevice(const std::string& device, int subType, int flag);
    // Shows the window with its top-left corner at a screen point, kept on
    // the screen.
    void ShowAt(POINT screen);
    void Hide();
    bool IsWindowVisible() const;
    bool IsWindow() const { return !m_frame.isNull(); }

    Kind GetKind() const { return m_kind; }
    const std::string& GetDevice() const { return m_device; }
    const std::vector<chartroom::NeighbourEntry>& GetEntries() const { return m_entries; }
    QFrame* GetFrame() const { return m_frame.data(); }
    static constexpr const char* kListName = "neighbourList";
    static constexpr const char* kAddName = "addToMap";
    static constexpr const char* kAllName = "selectAll";
    static constexpr const char* kCloseName = "close";

    // Draws the ticked neighbours that are not on the map yet (the "Add to
    // Map" button); returns what the view added.
    int AddChecked();

private:
    void Build();
    void FillList();
    void UpdateAddButton();

    CTopologyBaseView* m_view;
    Kind m_kind;
    std::string m_device;
    std::vector<chartroom::NeighbourEntry> m_entries;
    QPointer<QFrame> m_frame;
    QLabel* m_title = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
};
