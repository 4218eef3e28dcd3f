// The property pane's page of a device's configuration file.
#include "notepanel/CPropertyConfigFileDlg.h"

#include "ReadOnlyEditor.h"
#include "devicepanel/ConfigTextBlocks.h"
#include "notepanel/ConfigFilePlace.h"

#include "mfc/CFileDialog.h"
#include "outside/modhub/QVContextHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows a device's configuration file in a pane, under a heading with its place and time, and
// offers to compare or replace it. ShowDeviceConfig keeps the device, file, text and heading even
// before the controls exist. CreateInPane builds the controls and then calls it again to fill
// them.
constexpr UINT kTemplateId = 4159;
constexpr unsigned kCmdImportConfigFile = 33058;
constexpr const char* kNoFile = "The configuration file does not exist.";
} // namespace

struct CPropertyConfigFileDlg::Impl {
    QLabel* place = nullptr;
    QsciScintilla* editor = nullptr;
    QPushButton* compare = nullptr;
    QPushButton* replace = nullptr;
    std::string text;
    std::string heading;
};

CPropertyConfigFileDlg::CPropertyConfigFileDlg(CWnd* parent) : CDialog(kTemplateId, parent), d(new Impl) {}

CPropertyConfigFileDlg::~CPropertyConfigFileDlg() {
    // The window goes first, while d and the members that its button handlers use still exist.
    if (m_hWnd != nullptr)
        DestroyWindow();
    delete d;
}

BOOL CPropertyConfigFileDlg::CreateInPane(CWnd* parent) {
    if (!Create(kTemplateId, parent))
        return FALSE;
    // The dialog is created as a window of its own, so its style and then its widget's parent are
    // changed to make it a child of the pane.
    ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_CHILD);
    QWidget* w = GetWidget();
    if (parent != nullptr && parent->GetWidget() != nullptr)
        w->setParent(parent->GetWidget(), Qt::Widget);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    d->place = new QLabel(w);
    d->place->setWordWrap(true);
    d->compare = new QPushButton(QStringLiteral("Compare with..."), w);
    d->replace = new QPushButton(QStringLiteral("Replace..."), w);
    bar->addWidget(d->place, 1);
    bar->addWidget(d->compare);
    bar->addWidget(d->replace);
    layout->addLayout(bar);
    d->editor = notepanel::MakeReadOnlyEditor(w);
    layout->addWidget(d->editor, 1);
    QObject::connect(d->compare, &QPushButton::clicked, w, [this] { notepanel::RequestCompare(m_file); });
    QObject::connect(d->replace, &QPushButton::clicked, w, [this] { Replace(); });
    ShowWindow(SW_HIDE);
    // The arguments are the members themselves, so ShowDeviceConfig must not clear m_device or
    // m_file before it has read its parameters.
    ShowDeviceConfig(m_device, m_file.empty() ? nullptr : &m_file);
    return TRUE;
}

void CPropertyConfigFileDlg::ShowDeviceConfig(const std::string& device, const std::string* file) {
    m_device = device;
    // No device means no file, and a null file means the device's stored configuration. A file
    // that is given is used as it is, even when empty, and an empty one ends in the kNoFile
    // heading.
    m_file = device.empty() ? std::string() : file != nullptr ? *file : devicepanel::StoredConfigPath(device);
    d->text.clear();
    d->heading.clear();
    if (!m_device.empty()) {
        if (m_file.empty() || !notepanel::ConfigFilePlace::ReadText(m_file, d->text))
            d->heading = kNoFile;
        else
            d->heading = notepanel::ConfigFilePlace::Describe(m_file) + ": " + m_file + "\n" +
                         notepanel::ConfigFilePlace::FileTime(m_file);
    }
    if (d->editor == nullptr)
        return;
    // Only the editor call tells whether the content is text, so this note joins the heading once
    // the controls exist.
    if (notepanel::SetEditorText(d->editor, d->text))
        d->heading += std::string("\n") + notepanel::kNotText;
    d->place->setText(QString::fromStdString(d->heading));
    // Comparing needs text, but replacing needs only a device, so a missing file can still be
    // imported.
    d->compare->setEnabled(!d->text.empty());
    d->replace->setEnabled(!m_device.empty());
}

std::string CPropertyConfigFileDlg::GetText() const {
    return d->text;
}

std::string CPropertyConfigFileDlg::GetHeading() const {
    return d->heading;
}

void CPropertyConfigFileDlg::Replace() {
    if (m_device.empty())
        return;
    // The import of the device menu: the file dialog, then the replacement.
    QVContextHelper::Instance()->ExecuteDeviceCommand(kCmdImportConfigFile, m_device, 0, 0);
    // The null file turns the page to the stored configuration, even if it showed another file
    // before.
    ShowDeviceConfig(m_device, nullptr);
}
