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
    // Skipping empty parts drops the closing "||". The rest is read in pairs of description and
    // patterns, and i + 1 < size leaves out a last description that has no patterns.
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
    // Only a save gets the default extension, and only if the name has none. With "map" as the
    // default, "plan" becomes "plan.map", while "plan.v2" counts as having the suffix "v2" and
    // stays as it is.
    if (chosen.IsEmpty() || m_bOpen || m_defExt.IsEmpty())
        return chosen;
    if (!QFileInfo(chosen.ToQString()).suffix().isEmpty())
        return chosen;
    CString ext = m_defExt;
    // The default may be given as "map" or ".map"; both end up with one dot.
    if (ext.GetString()[0] != '.')
        ext = "." + ext;
    return chosen + ext;
}

INT_PTR CFileDialog::DoModal() {
    const std::string caption = !m_title.IsEmpty() ? m_title.GetString() : (m_bOpen ? "Open" : "Save As");
    mfc_internal::OneFieldModal modal("CFileDialog", caption, kFileNameId, m_fileName.GetString());
    // Cleared on each run, so a cancelled dialog doesn't leave the previous run's names to be
    // walked by GetNextPathName.
    m_paths.clear();
    const bool several = m_bOpen && (m_flags & OFN_ALLOWMULTISELECT);
    // Once the hook accepts the dialog, its answer is final: a bad answer returns IDCANCEL and
    // doesn't fall through to a real window.
    if (win32::ModalHook::Offer(modal)) {
        if (modal.Result() != IDOK || modal.Field().empty())
            return IDCANCEL;
        const std::vector<CString> names =
            several ? SplitNames(modal.Field()) : std::vector<CString>{CString(modal.Field().c_str())};
        // All the names are checked before any is stored, so one missing file cancels the whole
        // choice and leaves m_paths empty.
        for (const CString& chosen : names)
            if (m_bOpen && (m_flags & OFN_FILEMUSTEXIST) && !QFileInfo::exists(chosen.ToQString()))
                return IDCANCEL;
        // A field with nothing but empty quotes yields no names, and front() below needs at least
        // one.
        if (names.empty())
            return IDCANCEL;
        for (const CString& chosen : names)
            m_paths.push_back(Complete(chosen));
        m_path = m_paths.front();
        return IDOK;
    }
    // Qt widgets need a QApplication. In a process with just a QCoreApplication, or none, the
    // dialog counts as cancelled.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return IDCANCEL;
    QWidget* parent = m_pParent ? m_pParent->GetWidget() : QApplication::activeWindow();
    QString start = m_fileName.ToQString();
    // The initial folder replaces any directory in the suggested name: folder "/data" with
    // "/tmp/a.map" starts at "/data/a.map".
    if (!m_folder.IsEmpty())
        start = QFileInfo(m_folder.ToQString() + "/" + QFileInfo(start).fileName()).filePath();
    QFileDialog::Options options;
    // Qt asks before overwriting by default, so the question is switched off unless the caller's
    // flags request it.
    if (!(m_flags & OFN_OVERWRITEPROMPT))
        options |= QFileDialog::DontConfirmOverwrite;
    const QString filter = QtFilter(m_filter);
    if (several) {
        const QStringList files = QFileDialog::getOpenFileNames(parent, QString::fromStdString(caption),
                                                                start, filter, nullptr, options);
        for (const QString& f : files)
            m_paths.push_back(CString(f));
        if (m_paths.empty())
            return IDCANCEL;
        // GetFileName and GetFileTitle read m_path, so for a multiple choice they describe the
        // first file.
        m_path = m_paths.front();
        return IDOK;
    }
    const QString chosen = m_bOpen ? QFileDialog::getOpenFileName(parent, QString::fromStdString(caption),
                                                                  start, filter, nullptr, options)
                                   : QFileDialog::getSaveFileName(parent, QString::fromStdString(caption),
                                                                  start, filter, nullptr, options);
    if (chosen.isEmpty())
        return IDCANCEL;
    m_path = Complete(CString(chosen));
    m_paths = {m_path};
    return IDOK;
}

// Reads a list such as "a.map" "b.map" with the quotes included. The first quote is at 0 and its
// partner at 6, giving a.map; the search goes on from 7 and finds the next pair. A field without
// quotes is a single name, spaces and all.
std::vector<CString> CFileDialog::SplitNames(const std::string& field) const {
    std::vector<std::string> names;
    if (field.find('"') == std::string::npos) {
        names.push_back(field);
    } else {
        for (size_t at = field.find('"'); at != std::string::npos; at = field.find('"', at)) {
            const size_t end = field.find('"', at + 1);
            // A quote that is never closed ends the list, and the names found so far are kept.
            if (end == std::string::npos)
                break;
            if (end > at + 1)
                names.push_back(field.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }
    std::vector<CString> out;
    for (const std::string& name : names) {
        const QString q = QString::fromStdString(name);
        // Relative names are placed in the initial folder if there is one; absolute names pass
        // unchanged.
        if (QFileInfo(q).isAbsolute() || m_folder.IsEmpty())
            out.emplace_back(q);
        else
            out.emplace_back(QFileInfo(m_folder.ToQString() + "/" + q).filePath());
    }
    return out;
}

POSITION CFileDialog::GetStartPosition() const {
    // The position is a one-based index, with null for the end.
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
    const auto index = reinterpret_cast<uintptr_t>(pos);
    if (index == 0 || index > m_paths.size()) {
        pos = nullptr;
        return CString();
    }
    // Three paths give positions 1, 2, 3 and then null; a position out of range returns an empty
    // string and ends the walk.
    pos = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_paths[index - 1];
}

CString CFileDialog::GetFileName() const {
    return CString(QFileInfo(m_path.ToQString()).fileName());
}

CString CFileDialog::GetFileTitle() const {
    // Only the last suffix is removed: "a.b.map" gives "a.b".
    return CString(QFileInfo(m_path.ToQString()).completeBaseName());
}

INT_PTR CFolderPickerDialog::DoModal() {
    const std::string caption = !m_title.IsEmpty() ? m_title.GetString() : "Select Folder";
    mfc_internal::OneFieldModal modal("CFolderPickerDialog", caption, CFileDialog::kFileNameId,
                                      m_folder.GetString());
    if (win32::ModalHook::Offer(modal)) {
        // The hook's answer must name an existing directory; a file or an unknown path counts as a
        // cancel.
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
