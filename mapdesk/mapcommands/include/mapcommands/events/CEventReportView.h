// The event console: an MDI child (CEventChildFrame) whose one view
// (CEventReportView) lists the events of the program's event viewer, one
// row per event, grouped, ordered and with the columns the engineer chooses.
// The rows are EventReport's; the view shows them and turns the engineer's
// clicks into its operations.
#pragma once

#include "mapcommands/events/EventConsoleIds.h"
#include "mapcommands/events/EventReport.h"

#include "mfc/CFrameWnd.h"
#include "mfc/CView.h"

#include <QIcon>
#include <QList>

#include <map>
#include <vector>

class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class QListWidget;
class QWidget;

namespace mapcommands::events {

class CEventChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CEventChildFrame)
public:
    // The floating bar that lists the columns to show. Open or closed is the
    // engineer's choice; an open bar is seen only while the console is the
    // active window of the main frame.
    bool IsFieldChooserShown() const { return m_chooserOpen; }
    void ShowFieldChooser(bool show);
    QListWidget* GetFieldChooserList() const { return m_fieldList; }
    QWidget* GetFieldChooser() const { return m_fieldChooser; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnMdiActivate(WPARAM losing, LPARAM gaining);
    DECLARE_MESSAGE_MAP()

private:
    QWidget* m_fieldChooser = nullptr;
    QListWidget* m_fieldList = nullptr;
    bool m_chooserOpen = false;
    bool m_active = true;
};

class CEventReportView : public CView {
    DECLARE_DYNCREATE(CEventReportView)
public:
    ~CEventReportView() override;

    // The main frame's pointer to the console, cleared when the view goes.
    void SetOwnerSlot(CEventChildFrame** slot) { m_ownerSlot = slot; }
    // The program's viewer the console shows (found by its registered name).
    static QV_Event::EventViewer* Viewer();

    void OnInitialUpdate() override;
    void LoadEvents();
    void RemoveAllEvents();
    void DeleteSelectedEvents();
    void ToggleFieldChooser();
    void ShowEventProperties(QV_Event::EventItem* item);
    // The menus of a row and of a column header (at a screen point).
    void ShowRowMenu(EventRecord* record, CPoint point);
    void ShowHeaderMenu(int column, CPoint point);

    EventReport& GetReport() { return m_report; }
    QTreeWidget* GetReportControl() const { return m_tree; }
    // Rebuilds the shown rows from the report.
    void Populate();
    // The record a shown row stands for (null for a group row).
    EventRecord* RecordOf(const QTreeWidgetItem* row) const;
    // An image of the rows' image list (a null icon past its end).
    QIcon Image(int index) const;
    // Dragging rows: the shown rows' records in the console's drag format,
    // and rows of this console dropped before a shown row (at the end when
    // none); false when the data holds none of its rows.
    QMimeData* DragRows(const QList<QTreeWidgetItem*>& rows) const;
    bool DropRows(const QMimeData& data, const QTreeWidgetItem* before);

protected:
    QWidget* CreateWidget(QWidget* parent, DWORD dwStyle) override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnEventAdded(WPARAM, LPARAM);
    afx_msg LRESULT OnEventChanged(WPARAM, LPARAM);
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyColumns();
    void FillFieldChooser();
    std::set<const EventRecord*> SelectedRecords() const;
    void LoadImages();
    void ShowRowImages();

    EventReport m_report;
    QTreeWidget* m_tree = nullptr;
    std::map<const QTreeWidgetItem*, EventRecord*> m_rowRecords;
    CEventChildFrame** m_ownerSlot = nullptr;
    QListWidget* m_fieldList = nullptr;
    std::vector<QIcon> m_images;
    bool m_ascendingShown = true;
};

} // namespace mapcommands::events
