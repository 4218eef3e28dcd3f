// The Maps pane: the map centre's open maps, listed when the pane shows and
// whenever the map windows change while it shows, and a double click that
// brings a map's window to the front.
#include "shell/MapsPane.h"

#include "chartroom/CTopologyBaseDoc.h"
#include "chartroom/CTopologyBaseView.h"
#include "chartroom/ChartroomCenter.h"
#include "mfc/CFrameWnd.h"

#include <QListWidget>
#include <QTimer>

#include <algorithm>

namespace shell {

std::vector<MapsPaneEntry> OpenMapEntries() {
    std::vector<CTopologyBaseView*> views;
    ChartroomCenter::Instance()->GetMapViews(views);
    const CTopologyBaseView* active = ChartroomCenter::Instance()->GetActiveView();
    std::vector<MapsPaneEntry> entries;
    for (CTopologyBaseView* view : views) {
        // A map shows in several views (its pages); it is listed once.
        const CTopologyBaseDoc* doc = view ? view->GetDocument() : nullptr;
        if (!doc)
            continue;
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [doc](const MapsPaneEntry& e) { return e.view->GetDocument() == doc; });
        if (same != entries.end()) {
            same->active = same->active || view == active;
            continue;
        }
        entries.push_back({doc->GetTitle().GetString(), view == active, view});
    }
    return entries;
}

} // namespace shell

QWidget* CMapsPane::CreateWidget(QWidget* parent, DWORD) {
    m_list = new QListWidget(parent);
    m_list->setObjectName("MapsPane");
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        const std::vector<shell::MapsPaneEntry> entries = shell::OpenMapEntries();
        if (row < 0 || row >= static_cast<int>(entries.size()))
            return;
        if (CFrameWnd* frame = entries[static_cast<size_t>(row)].view->GetParentFrame())
            frame->ActivateFrame(-1);
    });
    // Maps open and close while the pane shows: it follows them.
    auto* timer = new QTimer(m_list);
    QObject::connect(timer, &QTimer::timeout, m_list, [this] {
        if (m_list->isVisible())
            Refresh();
    });
    timer->start(1000);
    return m_list;
}

void CMapsPane::Refresh() {
    if (!m_list)
        return;
    const std::vector<shell::MapsPaneEntry> entries = shell::OpenMapEntries();
    QStringList wanted;
    for (const shell::MapsPaneEntry& e : entries)
        wanted << QString::fromStdString(e.title);
    if (entries.empty())
        wanted << kNoMaps;
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown << m_list->item(i)->text();
    if (wanted != shown) {
        m_list->clear();
        m_list->addItems(wanted);
        if (entries.empty())
            m_list->item(0)->setFlags(Qt::NoItemFlags);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        QListWidgetItem* item = m_list->item(static_cast<int>(i));
        QFont font = item->font();
        font.setBold(entries[i].active);
        item->setFont(font);
    }
}
