// The table widget under CRtdbGrid: it tells the grid's parent with
// WM_NOTIFY (NM_RTGRIDVIEW) when an edit begins and ends, on a right click
// and when a reference cell asks for its picker; the parent hands those back
// to CRtdbGrid::OnCellNotify.
#pragma once

#include "discovery/CRtdbGrid.h"

#include <QPointer>
#include <QTableWidget>

namespace discovery {

class RtdbGridWidget : public QTableWidget {
public:
    RtdbGridWidget(CRtdbGrid* grid, QWidget* parent);

    // Sends a notification of control 160 to the grid's parent.
    LRESULT Notify(int code, int row, int col);
    // Commits the open editor (the edit ends) and closes it.
    void EndEditing();
    void SetEditor(QWidget* editor) { m_editor = editor; }
    CRtdbGrid* Grid() const { return m_owner; }

private:
    CRtdbGrid* m_owner;
    QPointer<QWidget> m_editor;
};

} // namespace discovery
