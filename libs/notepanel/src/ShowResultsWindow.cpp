// The stored show-command results window.
#include "notepanel/ShowResultsWindow.h"

#include "ReadOnlyEditor.h"
#include "notepanel/StoredShowResults.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <set>

namespace notepanel {
namespace {

// A QPointer turns null by itself when the window is deleted. As the window deletes itself on
// closing, an Open after that finds null here and builds a new one.
QPointer<ShowResultsWindow>& Window() {
    static QPointer<ShowResultsWindow> window;
    return window;
}

// The path role holds the file a row stands for; device rows and the rows that say there is no
// output carry none. The entry role holds the text by which Entries, Select and ShownEntry know a
// row. For an output it has the device in front ("R1: version"), so it differs from the label on
// screen.
constexpr int kPathRole = Qt::UserRole;
constexpr int kEntryRole = Qt::UserRole + 1;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

ShowResultsWindow* ShowResultsWindow::Open(const Request& request) {
    ShowResultsWindow* window = Window().data();
    if (!window) {
        window = new ShowResultsWindow;
        Window() = window;
    }
    // A window that is already open is refilled too, so what it showed before is replaced by the
    // new request.
    window->Fill(request);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

ShowResultsWindow* ShowResultsWindow::Current() {
    return Window().data();
}

ShowResultsWindow::ShowResultsWindow() : QWidget(nullptr, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    // A read-only window: Escape puts it away.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    QObject::connect(close, &QShortcut::activated, this, &QWidget::close);
    resize(900, 620);
    auto* layout = new QVBoxLayout(this);
    m_folders = new QLabel(this);
    m_folders->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_folders);
    auto* split = new QSplitter(this);
    m_list = new QTreeWidget(split);
    m_list->setHeaderHidden(true);
    m_editor = MakeReadOnlyEditor(split);
    split->addWidget(m_list);
    split->addWidget(m_editor);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    // Clicks, Fill and Select all change the shown file by this one way: they set the current item
    // and the signal calls ShowItem.
    QObject::connect(m_list, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* item) { ShowItem(item); });
}

void ShowResultsWindow::Fill(const Request& request) {
    // Should clearing the list change the current item, ShowItem gets a null item and leaves the
    // editor as it is. The editor, m_shown and the status are therefore emptied here as well.
    m_list->clear();
    m_shown.clear();
    SetEditorText(m_editor, "");
    m_status->clear();
    QStringList places;
    for (const Folder& f : request.folders)
        places << Q(f.name + ": " + f.path);
    m_folders->setText(places.join('\n'));

    std::vector<std::string> devices = request.devices;
    // The devices found in the folders replace the ones in the request. The set merges a device
    // stored in several folders into one row and sorts the names.
    if (request.allDevices) {
        std::set<std::string> all;
        for (const Folder& f : request.folders)
            for (const std::string& d : StoredShowResults::DevicesIn(f.path))
                all.insert(d);
        devices.assign(all.begin(), all.end());
    }
    if (devices.empty()) {
        m_status->setText(kNoDevices);
        return;
    }
    // With several folders the same title can come up once for each, so the folder's name is
    // added: "version (Saved)".
    const bool named = request.folders.size() > 1;
    QTreeWidgetItem* first = nullptr;
    for (const std::string& device : devices) {
        auto* top = new QTreeWidgetItem(m_list, QStringList(Q(device)));
        top->setData(0, kEntryRole, Q(device));
        for (const Folder& f : request.folders) {
            std::vector<StoredOutput> outputs;
            // The output of the requested command goes to the front of its device's rows. The loop
            // below then leaves out the entry with the same path, so that file is not listed
            // twice.
            if (!request.command.empty() && device == request.device) {
                if (StoredOutput one = StoredShowResults::OfCommand(f.path, device, request.command);
                    !one.path.empty())
                    outputs.push_back(one);
            }
            for (const StoredOutput& o : StoredShowResults::OfDevice(f.path, device))
                if (outputs.empty() || o.path != outputs.front().path)
                    outputs.push_back(o);
            for (const StoredOutput& o : outputs) {
                const std::string title = named ? o.title + " (" + f.name + ")" : o.title;
                auto* item = new QTreeWidgetItem(top, QStringList(Q(title)));
                item->setData(0, kPathRole, Q(o.path));
                item->setData(0, kEntryRole, Q(device + ": " + title));
                // The row to select at the end: the first output of the requested device, or the
                // first output of all when the request names no device.
                if (!first && (request.device.empty() || device == request.device))
                    first = item;
            }
        }
        if (top->childCount() == 0) {
            auto* none = new QTreeWidgetItem(top, QStringList(kNoOutput));
            // It has an entry text but no path, so Entries lists it and ShowItem passes over it.
            none->setData(0, kEntryRole, Q(device + ": " + kNoOutput));
        }
        top->setExpanded(true);
    }
    // Selecting waits until the tree is complete and loads the file through ShowItem. Without a
    // matching row the editor stays empty.
    if (first)
        m_list->setCurrentItem(first);
}

// Rows without a path leave the editor, the status and m_shown as they are. A file that fails to
// read empties the editor and puts the reason in the status, yet m_shown still takes its entry, so
// ShownEntry names the row the message is about.
void ShowResultsWindow::ShowItem(QTreeWidgetItem* item) {
    const QString path = item ? item->data(0, kPathRole).toString() : QString();
    if (path.isEmpty())
        return;
    std::string text, why;
    if (!StoredShowResults::Read(path.toStdString(), text, why)) {
        SetEditorText(m_editor, "");
        m_status->setText(Q(why));
        m_shown = item->data(0, kEntryRole).toString().toStdString();
        return;
    }
    const bool notText = SetEditorText(m_editor, text);
    m_status->setText(notText ? kNotText : path);
    m_shown = item->data(0, kEntryRole).toString().toStdString();
}

// The texts come in tree order, a device followed by its outputs, and each can be given to Select.
std::vector<std::string> ShowResultsWindow::Entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = m_list->topLevelItem(i);
        out.push_back(top->data(0, kEntryRole).toString().toStdString());
        for (int c = 0; c < top->childCount(); ++c)
            out.push_back(top->child(c)->data(0, kEntryRole).toString().toStdString());
    }
    return out;
}

std::string ShowResultsWindow::ShownEntry() const {
    return m_shown;
}

// This is the text as the editor holds it: a NUL byte of the file comes back as U+2400, not as the
// byte.
std::string ShowResultsWindow::ShownText() const {
    return m_editor->text().toStdString();
}

// The text must match exactly, and the first match in tree order wins. A device row can be
// selected as well; that returns true but leaves the shown file in place.
bool ShowResultsWindow::Select(const std::string& entry) {
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        if ((*it)->data(0, kEntryRole).toString().toStdString() == entry) {
            m_list->setCurrentItem(*it);
            return true;
        }
    return false;
}

} // namespace notepanel
