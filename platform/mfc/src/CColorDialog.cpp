// The colour dialog: Qt's colour dialog, or the modal hook's answer, so that
// the choice is the engineer's in the program and the test's in a test.
#include "mfc/CColorDialog.h"

#include "OneFieldModal.h"
#include "mfc/CWnd.h"
#include "win32/ModalHook.h"

#include <QApplication>
#include <QColorDialog>

INT_PTR CColorDialog::DoModal() {
    mfc_internal::OneFieldModal modal("CColorDialog", "Color", kColorId, m_color.name().toStdString());
    if (win32::ModalHook::Offer(modal)) {
        const QColor chosen = QColor::fromString(QString::fromStdString(modal.Field()));
        if (modal.Result() != IDOK || !chosen.isValid())
            return IDCANCEL;
        m_color = chosen;
        return IDOK;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QWidget* parent = m_pParent ? m_pParent->GetWidget() : QApplication::activeWindow();
    const QColor chosen = QColorDialog::getColor(m_color, parent, "Color");
    if (!chosen.isValid())
        return IDCANCEL;
    m_color = chosen;
    return IDOK;
}
