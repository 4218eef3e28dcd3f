// The floating neighbour list of a map view.
#include "chartroom/CDlgNeighborList.h"

#include "chartroom/CTopologyBaseView.h"
#include "corelib/DeviceType.h"
#include "netprims/InterfaceTypeCfg.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows neighbour entries as rows with check boxes in a floating frame and hands the checked names
// to AddNames, which the device and site lists implement. A derived class loads its entries and
// calls Fill, which builds the frame when needed and fills it; ShowAt then places it on the
// screen. The frame is hidden rather than destroyed between uses. The title, list and button
// pointers belong to the frame, so they may be used only while m_frame is set.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Interfaces as the map writes them at its links' ends ("Te1/0/4").
QString ShortPorts(const std::string& ports) {
    // Each name is shortened by itself, so "TenGigabitEthernet1/0/4, TenGigabitEthernet1/0/5"
    // reads "Te1/0/4, Te1/0/5". Empty parts are skipped, and an empty list gives an empty text.
    QStringList out;
    for (const QString& port : Q(ports).split(", ", Qt::SkipEmptyParts))
        out << Q(InterfaceTypeCfg::Instance().getShortIfName(port.toStdString()));
    return out.join(", ");
}

} // namespace

CDlgNeighborList::CDlgNeighborList(CTopologyBaseView* view) : m_view(view) {}

CDlgNeighborList::~CDlgNeighborList() {
    // The frame is a child of the map's window, which may have deleted it already; the guarded
    // pointer is then null and the delete does nothing.
    delete m_frame.data();
}

void CDlgNeighborList::Build() {
    // The frame is reused while it lives. If its parent window took it down, m_frame reads null
    // and the whole set of widgets is built again.
    if (m_frame)
        return;
    QWidget* owner = m_view ? m_view->GetPaintWidget() : nullptr;
    // A tool window over the map: it floats above the view, moves with
    // nothing and goes when the engineer clicks the map again.
    m_frame = new QFrame(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_frame->setObjectName("extendNeighbour");
    m_frame->setFrameShape(QFrame::Box);
    // The frame takes the focus when shown, which the Escape shortcut below depends on.
    m_frame->setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto* box = new QVBoxLayout(m_frame);
    box->setContentsMargins(8, 6, 8, 8);
    m_title = new QLabel(m_frame);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    box->addWidget(m_title);
    m_list = new QTreeWidget(m_frame);
    m_list->setObjectName(kListName);
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setMinimumWidth(380);
    box->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton("Select All", m_frame);
    all->setObjectName(kAllName);
    m_add = new QPushButton("Add to Map", m_frame);
    m_add->setObjectName(kAddName);
    m_add->setDefault(true);
    auto* close = new QPushButton("Close", m_frame);
    close->setObjectName(kCloseName);
    buttons->addWidget(all);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(close);
    box->addLayout(buttons);

    // Passing m_frame as the context ends these connections with the frame, so a lambda holding
    // this is not called for widgets that are gone.
    QObject::connect(all, &QPushButton::clicked, m_frame, [this] {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    QObject::connect(m_add, &QPushButton::clicked, m_frame, [this] {
        // The names are read from the rows first, then the list closes whether or not anything was
        // added.
        AddChecked();
        Hide();
    });
    QObject::connect(close, &QPushButton::clicked, m_frame, [this] { Hide(); });
    // Escape puts the list away as Close does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_frame);
    // The shortcut works only while the focus is inside the frame, so Escape keeps its meaning in
    // the rest of the program.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, m_frame, [this] { Hide(); });
    QObject::connect(m_list, &QTreeWidget::itemChanged, m_frame, [this] { UpdateAddButton(); });
}

// Returns false for an empty list, before any widget is built or changed, and callers must then
// not show the window. On true the rows, size and Add button all match the new entries.
bool CDlgNeighborList::Fill(const std::string& title, std::vector<chartroom::NeighbourEntry> entries,
                            bool viaColumn) {
    m_entries = std::move(entries);
    if (m_entries.empty())
        return false;
    Build();
    m_title->setText(Q(title));
    // Setting texts and check states would raise itemChanged for each row and run UpdateAddButton
    // on a half-filled list. It is called once at the end instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    QStringList headers{"Neighbor", "Type"};
    if (viaColumn)
        headers << "Site Device";
    headers << "Local Interface"
            << "Remote Interface";
    m_list->setColumnCount(static_cast<int>(headers.size()));
    m_list->setHeaderLabels(headers);
    // The via column takes index 2 when present and moves the two port columns from 2 and 3 to 3
    // and 4.
    const int ports = viaColumn ? 3 : 2;
    for (const chartroom::NeighbourEntry& e : m_entries) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, Q(e.name));
        item->setText(1, e.mainType > 0 ? Q(DeviceType::Int2Str(e.mainType)) : QString("Unknown"));
        if (viaColumn)
            item->setText(2, Q(e.via));
        item->setText(ports, ShortPorts(e.localPort));
        item->setText(ports + 1, ShortPorts(e.remotePort));
        // The cell shows the short names; the tooltip keeps the full ones.
        item->setToolTip(ports, Q(e.localPort));
        item->setToolTip(ports + 1, Q(e.remotePort));
        if (e.onMap) {
            // Already drawn: nothing to choose.
            item->setCheckState(0, Qt::Checked);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setToolTip(0, "Already on the map");
        } else {
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    // As tall as its rows, up to a dozen; then it scrolls.
    const int rows = std::clamp(static_cast<int>(m_entries.size()), 3, 12);
    // The row hint can be zero or negative when there is nothing to measure, so 18 pixels stand
    // in.
    const int row = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : 18;
    // Header, rows and both frame edges plus 2 spare pixels. With a 24 pixel header, five rows of
    // 20 and a frame of 1, that is 24 + 100 + 2 + 2 = 128.
    m_list->setFixedHeight(m_list->header()->sizeHint().height() + rows * row + 2 * m_list->frameWidth() + 2);
    // As wide as its columns, so that no column is cut.
    int width = 2 * m_list->frameWidth() + 4;
    for (int c = 0; c < m_list->columnCount(); ++c) {
        m_list->resizeColumnToContents(c);
        // The header's own width counts too, as a title can be wider than the cells below it.
        width += std::max(m_list->columnWidth(c), m_list->header()->sectionSizeHint(c));
    }
    m_list->setMinimumWidth(std::max(380, width));
    if (m_frame)
        m_frame->adjustSize();
    UpdateAddButton();
    return true;
}

// Rows already on the map are checked but disabled, so they don't count: a list with nothing but
// such rows leaves the button off.
void CDlgNeighborList::UpdateAddButton() {
    bool any = false;
    for (int i = 0; i < m_list->topLevelItemCount() && !any; ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        any = (item->flags() & Qt::ItemIsEnabled) && item->checkState(0) == Qt::Checked;
    }
    m_add->setEnabled(any);
}

// Returns what AddNames reports, or 0 when there is no frame, no view or no checked row. The view
// check matters because the derived AddNames methods use m_view without testing it.
int CDlgNeighborList::AddChecked() {
    if (!m_frame || !m_view)
        return 0;
    std::vector<std::string> names;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            names.push_back(item->text(0).toStdString());
    }
    if (names.empty())
        return 0;
    return AddNames(names);
}

// Does nothing until a Fill has succeeded, since the frame doesn't exist before that.
void CDlgNeighborList::ShowAt(POINT screen) {
    if (!m_frame)
        return;
    // The size must be settled first, because the clamping below uses the frame's width and
    // height.
    m_frame->adjustSize();
    QPoint at(screen.x, screen.y);
    if (const QScreen* s = QGuiApplication::screenAt(at)) {
        const QRect avail = s->availableGeometry();
        // Keeps the frame inside the usable screen: with x from 0 to 1919 and a width of 400, a
        // click at 1800 moves to 1519. The inner max keeps the upper bound from falling below the
        // lower one when the frame is wider than the screen, which std::clamp doesn't allow.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - m_frame->width())));
        at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() - m_frame->height())));
    }
    m_frame->move(at);
    m_frame->show();
    m_frame->raise();
}

void CDlgNeighborList::Hide() {
    if (m_frame)
        m_frame->hide();
}

bool CDlgNeighborList::IsWindowVisible() const {
    return m_frame && m_frame->isVisible();
}
