// MessageBox over QMessageBox. The box is offered to the modal hook before it
// is shown, so tests answer it without a user.
#include "win32/MessageBox.h"

#include "win32/ModalHook.h"
#include "win32/WindowRegistry.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

// MB_OK and any unlisted set fall to the default, so the list is never empty. Its order matters:
// MessageBox counts MB_DEFBUTTON positions along it.
std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

// The & marks the letter Qt uses as the button's keyboard shortcut.
const char* ButtonText(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    }
    return "";
}

// A role affects where Qt places a button and which one Escape picks, not the result, which
// MessageBox reads from its own id map. IDABORT and IDCANCEL fall to RejectRole.
QMessageBox::ButtonRole RoleOf(int id) {
    switch (id) {
    case IDOK:
    case IDYES:
    case IDRETRY:
        return QMessageBox::AcceptRole;
    case IDNO:
    case IDIGNORE:
        return QMessageBox::DestructiveRole;
    default:
        return QMessageBox::RejectRole;
    }
}

class MessageBoxModal : public win32::RecordedModal {
public:
    MessageBoxModal(std::string text, std::string caption, UINT type)
        : text_(std::move(text)), caption_(std::move(caption)), type_(type), buttons_(ButtonsOf(type)) {}
    win32::ModalKind Kind() const override { return win32::ModalKind::MessageBox; }
    // The class name Windows gives its dialog windows, message boxes included.
    std::string ClassName() const override { return "#32770"; }
    std::string Caption() const override { return caption_; }
    std::string Text() const override { return text_; }
    UINT Flags() const override { return type_; }
    std::vector<int> ControlIds() const override { return buttons_; }
    std::string ItemText(int id) const override { return HasControl(id) ? ButtonText(id) : ""; }
    bool SetItemText(int, const std::string&) override { return false; }
    // Refuses an id this box does not show, so an answerer cannot end a Yes/No box with IDOK; an
    // accepted id becomes the result.
    bool Press(int id) override {
        if (!HasControl(id))
            return false;
        End(id);
        return true;
    }

private:
    std::string text_, caption_;
    UINT type_;
    std::vector<int> buttons_;
};

} // namespace

int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    std::string text = lpText ? lpText : "";
    std::string caption = lpCaption ? lpCaption : "Error";
    MessageBoxModal modal(text, caption, uType);
    // Offered before the check for a QApplication, so an answerer also works in a program that has
    // no GUI.
    if (win32::ModalHook::Offer(modal))
        return modal.Result();
    // The cast also yields null when there is no application object at all. No widget can be made
    // then, so the answer is IDCANCEL whatever the buttons.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;

    QWidget* parent = nullptr;
    // A handle that is not found leaves parent null, and the box opens without an owner.
    if (win32::MessageTarget* t = win32::LookupWindow(hWnd))
        parent = t->TargetWidget();
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    std::map<QAbstractButton*, int> ids;
    std::vector<int> buttons = ButtonsOf(uType);
    // MB_DEFBUTTON2 is 0x100, which shifts down to index 1, the second button. An index past the
    // last button matches nothing and leaves the default to Qt.
    size_t defIndex = (uType & MB_DEFMASK) >> 8;
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box.addButton(ButtonText(buttons[i]), RoleOf(buttons[i]));
        ids[b] = buttons[i];
        if (i == defIndex)
            box.setDefaultButton(b);
        // Escape means Cancel, or the sole button of a one-button box. For other sets Qt looks for
        // one itself; in Abort/Retry/Ignore that is Abort, the only one with RejectRole.
        if (buttons[i] == IDCANCEL || buttons.size() == 1)
            box.setEscapeButton(b);
    }
    box.exec();
    // Looked up by button pointer, because exec() does not return the Win32 ids for custom
    // buttons.
    auto it = ids.find(box.clickedButton());
    if (it != ids.end())
        return it->second;
    // Closed from the title bar: what Escape would answer.
    return buttons.size() == 1 ? IDOK : IDCANCEL;
}
