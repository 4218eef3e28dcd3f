// The Maps pane (164): the maps that the map centre has open, one a line by
// their titles, the active one marked; a double click brings that map's
// window to the front. The list itself is a plain function, tested without
// a window.
#pragma once

#include "mfc/CWnd.h"

#include <string>
#include <vector>

class CTopologyBaseView;
class QListWidget;

namespace shell {

struct MapsPaneEntry {
    std::string title;
    bool active = false;
    CTopologyBaseView* view = nullptr;
};
// The open maps of the map centre, each once (by its first view), in the
// order it holds them.
std::vector<MapsPaneEntry> OpenMapEntries();

} // namespace shell

class CMapsPane : public CWnd {
public:
    // Lists the open maps afresh (the frame calls it each time the pane shows).
    void Refresh();
    QListWidget* List() const { return m_list; }
    static constexpr const char* kNoMaps = "No map is open.";

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;

private:
    QListWidget* m_list = nullptr;
};
