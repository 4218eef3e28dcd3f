// Open and save file dialogs over Qt's file dialog, offered to the modal hook
// first so that tests choose a file without a window.
#include "mfc/CFileDialog.h"

#include "OneFieldModal.h"
#include "mfc/CWnd.h"
#include "win32/ModalHook.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

// "Map Files (*.map)|*.map;*.dgraph||" -> "Map Files (*.map) (*.map *.dgraph)"
QString QtFilter(const CString& filter) {
    const QStringList parts = filter.ToQString().split('|', Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpen(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : ""),
      m_fileName(lpszFileName ? lpszFileName : ""), m_flags(dwFlags), m_filter(lpszFilter ? lpszFilter : ""),
      m_pParent(pParentWnd) {}

CString CFileDialog::Complete(const CString& chosen) const {
    if (chosen.IsEmpty() || m_bOpen || m_defExt.IsEmpty())
        return chosen;
    if (!QFileInfo(chosen.ToQString()).suffix().isEmpty())
        return chosen;
    CString ext = m_defExt;
    if (ext.GetString()[0] != '.')
        ext = "." + ext;
    return chosen + ext;
}

INT_PTR CFileDialog::DoModal() {
    const std::string caption = !m_title.IsEmpty() ? m_title.GetString() : (m_bOpen ? "Open" : "Save As");
    mfc_internal::OneFieldModal modal("CFileDialog", caption, kFileNameId, m_fileName.GetString());
    if (win32::ModalHook::Offer(modal)) {
        if (modal.Result() != IDOK || modal.Field().empty())
            return IDCANCEL;
        CString chosen = modal.Field().c_str();
        if (m_bOpen && (m_flags & OFN_FILEMUSTEXIST) && !QFileInfo::exists(chosen.ToQString()))
            return IDCANCEL;
        m_path = Complete(chosen);
        return IDOK;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QWidget* parent = m_pParent ? m_pParent->GetWidget() : QApplication::activeWindow();
    QString start = m_fileName.ToQString();
    if (!m_folder.IsEmpty())
        start = QFileInfo(m_folder.ToQString() + "/" + QFileInfo(start).fileName()).filePath();
    QFileDialog::Options options;
    if (!(m_flags & OFN_OVERWRITEPROMPT))
        options |= QFileDialog::DontConfirmOverwrite;
    const QString filter = QtFilter(m_filter);
    const QString chosen = m_bOpen ? QFileDialog::getOpenFileName(parent, QString::fromStdString(caption),
                                                                  start, filter, nullptr, options)
                                   : QFileDialog::getSaveFileName(parent, QString::fromStdString(caption),
                                                                  start, filter, nullptr, options);
    if (chosen.isEmpty())
        return IDCANCEL;
    m_path = Complete(CString(chosen));
    return IDOK;
}

CString CFileDialog::GetFileName() const {
    return CString(QFileInfo(m_path.ToQString()).fileName());
}

CString CFileDialog::GetFileTitle() const {
    return CString(QFileInfo(m_path.ToQString()).completeBaseName());
}

INT_PTR CFolderPickerDialog::DoModal() {
    const std::string caption = !m_title.IsEmpty() ? m_title.GetString() : "Select Folder";
    mfc_internal::OneFieldModal modal("CFolderPickerDialog", caption, CFileDialog::kFileNameId,
                                      m_folder.GetString());
    if (win32::ModalHook::Offer(modal)) {
        if (modal.Result() != IDOK || modal.Field().empty() ||
            !QFileInfo(QString::fromStdString(modal.Field())).isDir())
            return IDCANCEL;
        m_path = modal.Field().c_str();
        return IDOK;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QWidget* parent = m_pParent ? m_pParent->GetWidget() : QApplication::activeWindow();
    const QString chosen =
        QFileDialog::getExistingDirectory(parent, QString::fromStdString(caption), m_folder.ToQString());
    if (chosen.isEmpty())
        return IDCANCEL;
    m_path = CString(chosen);
    return IDOK;
}
