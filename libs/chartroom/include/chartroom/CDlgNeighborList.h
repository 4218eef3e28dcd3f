// The floating neighbour list of a map view that the extend windows share:
// a title, the neighbours with check boxes (those already on the map ticked
// and greyed), and "Select All", "Add to Map" and "Close". What a list holds
// and what adding draws are the concern of the window built on it.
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

class CDlgNeighborList {
public:
    explicit CDlgNeighborList(CTopologyBaseView* view);
    virtual ~CDlgNeighborList();
    CDlgNeighborList(const CDlgNeighborList&) = delete;
    CDlgNeighborList& operator=(const CDlgNeighborList&) = delete;

    // Shows the window with its top-left corner at a screen point, kept on
    // the screen.
    void ShowAt(POINT screen);
    void Hide();
    bool IsWindowVisible() const;
    bool IsWindow() const { return !m_frame.isNull(); }

    const std::vector<chartroom::NeighbourEntry>& GetEntries() const { return m_entries; }
    QFrame* GetFrame() const { return m_frame.data(); }
    static constexpr const char* kListName = "neighbourList";
    static constexpr const char* kAddName = "addToMap";
    static constexpr const char* kAllName = "selectAll";
    static constexpr const char* kCloseName = "close";

    // Draws the ticked neighbours that are not on the map yet (the "Add to
    // Map" button); returns what the view added.
    int AddChecked();

protected:
    // Fills the list under the title; with the via column the list also says
    // which of the site's devices faces each neighbour. False (and nothing to
    // show) without entries.
    bool Fill(const std::string& title, std::vector<chartroom::NeighbourEntry> entries, bool viaColumn);
    void Clear() { m_entries.clear(); }
    // Draws the named neighbours; returns what the view added.
    virtual int AddNames(const std::vector<std::string>& names) = 0;

    CTopologyBaseView* m_view;

private:
    void Build();
    void UpdateAddButton();

    std::vector<chartroom::NeighbourEntry> m_entries;
    QPointer<QFrame> m_frame;
    QLabel* m_title = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
};
