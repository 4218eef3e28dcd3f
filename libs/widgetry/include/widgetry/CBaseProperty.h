// A property source: the object that fills the property grid for one thing
// (a device, an interface, the map, a site, ...) and answers the grid's
// notifications for it. The pane that shows a source owns it; the source
// commits the engineer's edits itself.
#pragma once

#include "corelib/FrameMessages.h"
#include "xtp/PropertyGrid.h"

#include <string>

class CWnd;

// What message 0x427 carries in wParam: the title, lent by the sender for the call.
using PaneTitlePayload = ValuePayload<0x5054544C, std::string>; // "PTTL"

class CBaseProperty {
public:
    virtual ~CBaseProperty() = default;

    // A value was edited (XTP_PGN_ITEMVALUE_CHANGED) or an edit is asked for
    // (XTP_PGN_EDIT_CHANGED); other codes pass their own data. What the
    // source answers is what the grid's notification returns.
    virtual int PropertyModified(WPARAM code, CXTPPropertyGridItem* item) { return 0; }
    // The in-place button of an item was pressed (XTP_PGN_INPLACEBUTTONDOWN).
    virtual long OnLButtonDown(WPARAM code, CXTPPropertyGridInplaceButton* button) { return 0; }
    // Another item became the selected one (XTP_PGN_SELECTION_CHANGED).
    virtual long SelectionChanged(WPARAM code, CXTPPropertyGridItem* item) { return 0; }
    // Titles the window that shows the source (the docking pane, or the
    // property dialog); SetPaneTitle does the sending.
    virtual void SetDockingPaneTitle() {}
    // Adds the source's categories and items to an empty grid; first is true
    // when the source is shown for the first time.
    virtual void FillProperty(CXTPPropertyGrid* grid, bool first) = 0;

    // Empties the grid, fills it from the source and titles the pane.
    void ShowProperty(CXTPPropertyGrid* grid, bool first);
    CXTPPropertyGrid* GetGrid() const { return m_grid; }

    // The property dialog that shows the source, or none for the main pane.
    void SetParentWnd(CWnd* parent) { m_parent = parent; }
    CWnd* GetParentWnd() const { return m_parent; }

    // The main window's message that titles the property pane's docking pane.
    static constexpr unsigned kMsgSetPaneTitle = 0x427;

protected:
    // With a parent dialog its window text; otherwise message 0x427 to the
    // application's main window (the docking pane's title).
    void SetPaneTitle(const std::string& title) const;

private:
    CXTPPropertyGrid* m_grid = nullptr;
    CWnd* m_parent = nullptr;
};
