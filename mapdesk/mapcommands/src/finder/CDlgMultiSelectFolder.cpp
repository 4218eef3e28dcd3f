// The folder tree with check boxes: ticking adds the folder, clearing takes
// it out together with the chosen folders below it.
#include "mapcommands/finder/CDlgMultiSelectFolder.h"

#include "resdeck/Resdeck.h"

#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTreeView>

#include <functional>
#include <utility>

namespace {

constexpr unsigned kAppIcon = 117;

// The file system's folders with a check box each; the ticks are the
// dialog's selection.
class CheckedFolderModel : public QFileSystemModel {
public:
    explicit CheckedFolderModel(CDlgMultiSelectFolder* owner, QObject* parent)
        : QFileSystemModel(parent), m_owner(owner) {
        // QDir::Files is not among the flags, so the tree lists folders alone.
        setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QFileSystemModel::flags(index);
        return index.column() == 0 ? f | Qt::ItemIsUserCheckable : f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The model stores no ticks of its own: each repaint asks the dialog, so a selection set
        // before the tree was built shows up as soon as a row is drawn.
        if (role == Qt::CheckStateRole && index.column() == 0)
            return m_owner->IsFolderSelected(filePath(index).toStdString()) ? Qt::Checked : Qt::Unchecked;
        return QFileSystemModel::data(index, role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || index.column() != 0)
            return QFileSystemModel::setData(index, value, role);
        // The base class is not called for a tick, so the change signal has to be sent here or the
        // view would not know to redraw the box.
        m_owner->OnCheckFolder(filePath(index).toStdString(), value.toInt() == Qt::Checked);
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

private:
    CDlgMultiSelectFolder* m_owner;
};

// The dialog's size as it was laid out: the tree grows with the dialog, OK
// and Cancel keep their distance to its bottom-right corner.
constexpr int kLaidOutCx = 284;
constexpr int kLaidOutCy = 310;
// In the laid-out size the tree is 264 by 264 pixels, with 11 left free on its right (284 - 273)
// and 36 below it for the buttons.
constexpr RECT kTreeRect{9, 10, 273, 274};
constexpr RECT kOkRect{58, 280, 118, 303};
constexpr RECT kCancelRect{164, 280, 224, 303};

// A child of the dialog it watches, so Qt deletes it together with the dialog. It returns false
// for each event, which leaves the dialog's own handling in place.
class AnchorOnResize : public QObject {
public:
    AnchorOnResize(QWidget* dialog, std::function<void(QSize)> anchor)
        : QObject(dialog), m_anchor(std::move(anchor)) {
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_anchor(static_cast<QResizeEvent*>(event)->size());
        return false;
    }

private:
    std::function<void(QSize)> m_anchor;
};

} // namespace

IMPLEMENT_DYNAMIC(CDlgMultiSelectFolder, CDialog)

CDlgMultiSelectFolder::CDlgMultiSelectFolder(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CDlgMultiSelectFolder::CFolderTree::Create(const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// Null until the widget exists, so callers test the result.
QTreeView* CDlgMultiSelectFolder::CFolderTree::Tree() const {
    return qobject_cast<QTreeView*>(GetWidget());
}

QWidget* CDlgMultiSelectFolder::CFolderTree::CreateWidget(QWidget* parent, DWORD) {
    auto* tree = new QTreeView(parent);
    tree->setObjectName("ShellTree Control");
    return tree;
}

void CDlgMultiSelectFolder::BuildLayout() {
    SetWindowText("Select  Folder(s)");
    SetDialogSize(kLaidOutCx, kLaidOutCy);
    m_tree.Create(kTreeRect, this, kTree);
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, kOkRect, this, IDOK);
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE, kCancelRect, this, IDCANCEL);
    SetDefID(IDOK);
}

BOOL CDlgMultiSelectFolder::OnInitDialog() {
    CDialog::OnInitDialog();
    if (QWidget* w = GetWidget())
        w->setWindowIcon(resdeck::Icon(kAppIcon));
    if (QTreeView* tree = m_tree.Tree()) {
        auto* model = new CheckedFolderModel(this, tree);
        model->setRootPath(QDir::rootPath());
        tree->setModel(model);
        for (int column = 1; column < model->columnCount(); ++column)
            tree->hideColumn(column);
        tree->header()->hide();
        // The view is rooted one level above the root folder, so that the root folder itself gets
        // a row and a check box.
        tree->setRootIndex(model->index(QDir::rootPath()).parent());
    }
    if (QWidget* w = GetWidget())
        new AnchorOnResize(w, [this](QSize size) {
            // The offsets are taken from the laid-out size and not from the previous one, so
            // repeated resizing adds up no error. At a width of 384, dx is 100: the tree becomes
            // 364 wide and OK moves from x 58 to 158.
            const int dx = size.width() - kLaidOutCx;
            const int dy = size.height() - kLaidOutCy;
            m_tree.MoveWindow(kTreeRect.left, kTreeRect.top, kTreeRect.right - kTreeRect.left + dx,
                              kTreeRect.bottom - kTreeRect.top + dy);
            for (auto [button, rect] : {std::pair{&m_ok, kOkRect}, std::pair{&m_cancel, kCancelRect}})
                button->MoveWindow(rect.left + dx, rect.top + dy, rect.right - rect.left,
                                   rect.bottom - rect.top);
        });
    return TRUE;
}

// Nothing is copied here; the ticks stay in m_selection, where the caller fetches them with
// GetSelection after DoModal.
void CDlgMultiSelectFolder::OnOK() {
    EndDialog(IDOK);
}

// Ends a path with a separator of the kind it already uses: "C:\maps" becomes "C:\maps\" and
// "/srv/maps" becomes "/srv/maps/". OnCheckFolder relies on that ending for its prefix test.
std::string CDlgMultiSelectFolder::Normalise(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.back() == '\\')
        return path;
    return path + (path.find('\\') != std::string::npos ? "\\" : "/");
}

void CDlgMultiSelectFolder::SetSelection(const std::set<std::string>& folders) {
    m_selection.clear();
    for (const std::string& folder : folders)
        m_selection.insert(Normalise(folder));
}

// Overwrites the caller's set even when it returns false for an empty selection.
bool CDlgMultiSelectFolder::GetSelection(std::set<std::string>& folders) const {
    folders = m_selection;
    return !m_selection.empty();
}

bool CDlgMultiSelectFolder::IsFolderSelected(const std::string& path) const {
    return m_selection.count(Normalise(path)) != 0;
}

// Ticking adds just this folder and leaves chosen folders below it in the set. Clearing erases
// each entry that starts with the normalised path: "/srv/map/" takes "/srv/map/a/" along but not
// "/srv/maps/", because the closing separator is part of the comparison.
void CDlgMultiSelectFolder::OnCheckFolder(const std::string& path, bool checked) {
    const std::string folder = Normalise(path);
    if (checked) {
        m_selection.insert(folder);
        return;
    }
    // The chosen folders below the cleared one go with it.
    for (auto it = m_selection.begin(); it != m_selection.end();)
        it = it->compare(0, folder.size(), folder) == 0 ? m_selection.erase(it) : std::next(it);
}
