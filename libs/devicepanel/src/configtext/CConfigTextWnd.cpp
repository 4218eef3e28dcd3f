// The configuration text of the property pane: a read-only Scintilla view of
// the device's stored configuration, scrolled to the part asked for, whose
// lines carry a marker.
#include "devicepanel/CDevicepanelManager.h"

#include "devicepanel/ConfigTextBlocks.h"

// Shows a device's stored configuration in a read-only editor and highlights the blocks asked for.
// The Show methods share one path: load the text, which drops the old marks, choose the new
// blocks, then push everything to the editor. That state is kept apart from the editor, so a
// request made before the widget exists is displayed once it is created. The two macros supply
// Qt's keyword names for the Scintilla header alone and are removed right after it.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

#include <QColor>
#include <QFont>
#include <QFontDatabase>

using devicepanel::ConfigBlock;
using devicepanel::ConfigTextBlocks;

namespace {
constexpr int kMarker = 1;
constexpr UINT kConfigTextId = 4160;
} // namespace

// Text, lines and marks belong together: the marks are indexes into lines, which were split from
// text. The editor pointer is null before the widget is created and after the window is destroyed.
struct CConfigTextWnd::Impl {
    QsciScintilla* editor = nullptr;
    std::string device;
    std::string text;
    std::vector<std::string> lines;
    std::vector<ConfigBlock> marked;
    bool autoDelete = false;

    // Marks must be set after this call and before Show, since they are cleared here and would
    // otherwise refer to the previous device's lines.
    void Load(const std::string& host) {
        device = host;
        text = devicepanel::ReadConfigText(devicepanel::StoredConfigPath(host));
        lines = ConfigTextBlocks::Lines(text);
        marked.clear();
    }
    void Show() {
        if (editor == nullptr)
            return;
        // Read-only mode is lifted just for the replacement, then restored so the user can't edit
        // the text.
        editor->setReadOnly(false);
        editor->setText(QString::fromStdString(text));
        editor->setReadOnly(true);
        // Marks from the previous request are removed before the new ones are added, or both would
        // be highlighted.
        editor->markerDeleteAll(kMarker);
        // Both ends of a block are inclusive: a block from 10 to 12 marks three lines. A negative
        // start adds no mark.
        for (const ConfigBlock& b : marked)
            for (int line = b.first; line <= b.last && line >= 0; ++line)
                editor->markerAdd(line, kMarker);
        const int first = ConfigTextBlocks::FirstLine(marked);
        if (first >= 0) {
            editor->setFirstVisibleLine(first);
            editor->setCursorPosition(first, 0);
        }
    }
};

CConfigTextWnd::CConfigTextWnd() : d(new Impl) {}

CConfigTextWnd::~CConfigTextWnd() {
    delete d;
}

QWidget* CConfigTextWnd::CreateWidget(QWidget* parent, DWORD) {
    auto* editor = new QsciScintilla(parent);
    editor->setReadOnly(true);
    editor->setUtf8(true);
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    editor->setFont(mono);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin is sized for five digits of line number.
    editor->setMarginWidth(0, QStringLiteral("00000"));
    editor->setMarginLineNumbers(0, true);
    editor->markerDefine(QsciScintilla::Background, kMarker);
    editor->setMarkerBackgroundColor(QColor(255, 240, 170), kMarker);
    d->editor = editor;
    // Displays whatever was loaded before the widget was created.
    d->Show();
    return editor;
}

void CConfigTextWnd::PostNcDestroy() {
    // The pointer is cleared so that a later Show does nothing rather than use a destroyed editor.
    d->editor = nullptr;
    // Deletion is the last step, as no member may be touched after it.
    if (d->autoDelete)
        delete this;
}

void CConfigTextWnd::ShowDevice(const std::string& device, int) {
    d->Load(device);
    d->Show();
}

void CConfigTextWnd::ShowACLNode(const std::string& device, int) {
    d->Load(device);
    d->marked = ConfigTextBlocks::AccessLists(d->lines);
    d->Show();
}

void CConfigTextWnd::ShowACLNode(const std::string& device, const std::string& acl, int) {
    d->Load(device);
    d->marked = ConfigTextBlocks::AccessList(d->lines, acl);
    d->Show();
}

void CConfigTextWnd::ShowRTNode(const std::string& device, int) {
    d->Load(device);
    d->marked = ConfigTextBlocks::RouteSections(d->lines);
    d->Show();
}

void CConfigTextWnd::ShowRTNode(const std::string& device, const std::string& table, int) {
    d->Load(device);
    d->marked = ConfigTextBlocks::RouteTable(d->lines, table);
    d->Show();
}

void CConfigTextWnd::ShowInterface(const std::string& device, const std::string& iface, int) {
    d->Load(device);
    const ConfigBlock block = ConfigTextBlocks::Interface(d->lines, iface);
    // An interface that isn't found leaves the marks empty, so the text is shown without a
    // highlight or scrolling.
    if (block.first >= 0)
        d->marked = {block};
    d->Show();
}

void CConfigTextWnd::SwitchShow() {
    if (GetSafeHwnd() == nullptr)
        return;
    ShowWindow(SW_SHOW);
    if (QWidget* w = GetWidget())
        w->raise();
}

std::string CConfigTextWnd::GetDevice() const {
    return d->device;
}

std::string CConfigTextWnd::GetText() const {
    return d->text;
}

// Gives the zero-based line of the first mark, or -1 when nothing is marked.
int CConfigTextWnd::GetMarkedLine() const {
    return ConfigTextBlocks::FirstLine(d->marked);
}

CDevicepanelManager* CDevicepanelManager::Instance() {
    static CDevicepanelManager manager;
    return &manager;
}

CConfigTextWnd* CDevicepanelManager::CreateConfDlg(CWnd* parent) {
    auto* text = new CConfigTextWnd;
    if (!text->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, kConfigTextId)) {
        delete text;
        return nullptr;
    }
    // Set only after creation succeeded. On the failure path above, the object is deleted
    // explicitly, and self-deletion in PostNcDestroy could then free it twice.
    text->d->autoDelete = true;
    return text;
}
