// The colour dialog: Qt's colour dialog, or the modal hook's answer, so that
// the choice is the engineer's in the program and the test's in a test.
#include "mapcommands/ColorChoiceDialog.h"

#include "mfc/CWnd.h"
#include "win32/ModalHook.h"

#include <QApplication>
#include <QColorDialog>

#include <string>

namespace mapcommands {

namespace {

// It presents the colour choice to the modal hook as a dialog with one text field and two buttons.
// The hook may change the field and press a button; DoModal then reads Result and Field to learn
// the answer.
class ColorModal : public win32::RecordedModal {
public:
    explicit ColorModal(std::string text) : m_text(std::move(text)) {}
    win32::ModalKind Kind() const override { return win32::ModalKind::Dialog; }
    std::string ClassName() const override { return "CColorDialog"; }
    std::string Caption() const override { return "Color"; }
    std::string Text() const override { return m_text; }
    std::vector<int> ControlIds() const override { return {ColorChoiceDialog::kColorId, IDOK, IDCANCEL}; }
    std::string ItemText(int id) const override { return id == ColorChoiceDialog::kColorId ? m_text : ""; }
    // Any text is accepted here; whether it names a colour is judged in DoModal after the dialog
    // has ended.
    bool SetItemText(int id, const std::string& text) override {
        if (id != ColorChoiceDialog::kColorId)
            return false;
        m_text = text;
        return true;
    }
    bool Press(int id) override {
        if (id != IDOK && id != IDCANCEL)
            return false;
        End(id);
        return true;
    }
    const std::string& Field() const { return m_text; }

private:
    std::string m_text;
};

} // namespace

// IDOK means m_color holds the choice; with IDCANCEL it is unchanged. The colour goes to the hook
// as a name such as "#ff0000", so OK without an edit gives the same red back.
INT_PTR ColorChoiceDialog::DoModal() {
    ColorModal modal(m_color.name().toStdString());
    if (win32::ModalHook::Offer(modal)) {
        const QColor chosen = QColor::fromString(QString::fromStdString(modal.Field()));
        // A text that is no colour counts as a cancel, even when OK was pressed.
        if (modal.Result() != IDOK || !chosen.isValid())
            return IDCANCEL;
        m_color = chosen;
        return IDOK;
    }
    // Widgets need a QApplication; under a plain core application, or none, the choice is
    // cancelled.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QWidget* parent = m_pParent ? m_pParent->GetWidget() : QApplication::activeWindow();
    const QColor chosen = QColorDialog::getColor(m_color, parent, "Color");
    // Qt reports a cancelled dialog as an invalid colour.
    if (!chosen.isValid())
        return IDCANCEL;
    m_color = chosen;
    return IDOK;
}

} // namespace mapcommands
