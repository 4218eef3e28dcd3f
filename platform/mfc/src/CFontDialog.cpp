// The font dialog: Qt's font dialog, or the modal hook's answer.
#include "mfc/CFontDialog.h"

#include "OneFieldModal.h"
#include "mfc/CWnd.h"
#include "win32/ModalHook.h"

#include <QApplication>
#include <QFontDialog>

// Lets the user pick a font, starting from m_font, and replaces m_font only on IDOK, so a cancel
// keeps the earlier choice.
INT_PTR CFontDialog::DoModal() {
    mfc_internal::OneFieldModal modal("CFontDialog", "Font", kFontId, m_font.toString().toStdString());
    if (win32::ModalHook::Offer(modal)) {
        QFont chosen;
        // The hook's answer is a font in QFont's text form; text that doesn't parse counts as a
        // cancel.
        if (modal.Result() != IDOK || !chosen.fromString(QString::fromStdString(modal.Field())))
            return IDCANCEL;
        m_font = chosen;
        return IDOK;
    }
    // The real dialog needs a QApplication; without one the result is a cancel.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QWidget* parent = m_pParent ? m_pParent->GetWidget() : QApplication::activeWindow();
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, m_font, parent, "Font");
    if (!ok)
        return IDCANCEL;
    m_font = chosen;
    return IDOK;
}
