// The configlet window: one interface's lines of the stored configuration.
#include "notepanel/CConfigletWnd.h"

#include "ReadOnlyEditor.h"
#include "devicepanel/ConfigTextBlocks.h"

using devicepanel::ConfigTextBlocks;

// Shows a device's whole stored configuration, or one interface's block of it, in a read-only
// editor. ShowConfiglet and CreateWidget may come in either order, because the text is kept here
// and the editor is filled from it as soon as it is created.
struct CConfigletWnd::Impl {
    QsciScintilla* editor = nullptr;
    std::string text;
};

CConfigletWnd::CConfigletWnd() : d(new Impl) {}

CConfigletWnd::~CConfigletWnd() {
    delete d;
}

QWidget* CConfigletWnd::CreateWidget(QWidget* parent, DWORD) {
    d->editor = notepanel::MakeReadOnlyEditor(parent);
    notepanel::SetEditorText(d->editor, d->text);
    return d->editor;
}

void CConfigletWnd::ShowConfiglet(const std::string& device, const std::string& item) {
    d->text.clear();
    if (!device.empty()) {
        const std::string all = devicepanel::ReadConfigText(devicepanel::StoredConfigPath(device));
        if (item.empty()) {
            d->text = all;
        } else {
            const std::vector<std::string> lines = ConfigTextBlocks::Lines(all);
            const devicepanel::ConfigBlock block = ConfigTextBlocks::Interface(lines, item);
            for (int i = block.first; i >= 0 && i <= block.last; ++i)
                d->text += lines[static_cast<size_t>(i)] + "\n";
        }
    }
    if (d->editor != nullptr && GetSafeHwnd() != nullptr)
        notepanel::SetEditorText(d->editor, d->text);
}

std::string CConfigletWnd::GetText() const {
    return d->text;
}
