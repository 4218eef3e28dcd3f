// The script document: save through the procedure's location (or, for a file
// opened by path, to that file), the save question and the "*" title.
#include "scriptbench/CDPDoc.h"

#include "scriptbench/CDPEView.h"
#include "scriptbench/CDPEditMainFrame.h"
#include "scriptbench/StudioDocManager.h"

#include "corelib/AtomicFile.h"
#include "mfc/CWinApp.h"
#include "taskcore/QVPESSingle.h"
#include "win32/MessageBox.h"

#include "scriptbench/ScintillaApi.h"
#include <QFileInfo>

namespace scriptbench {

IMPLEMENT_DYNCREATE(CDPDoc, CQVGDocument)

namespace {
constexpr UINT kCmdSave = 34478;
}

BEGIN_MESSAGE_MAP(CDPDoc, CQVGDocument)
ON_COMMAND(kCmdSave, &CDPDoc::OnSave)
END_MESSAGE_MAP()

CDPDoc::CDPDoc() = default;

CDPDoc::~CDPDoc() {
    delete m_procedure;
}

bool CDPDoc::NewForLocation() {
    OnNewDocument();
    return true;
}

bool CDPDoc::OpenLocation(const QVGuid2&, QVPESLocation* location) {
    m_location = *location;
    delete m_procedure;
    auto* single = new QVPESSingle;
    m_procedure = single;
    // A script whose header does not parse still opens: the editor holds the
    // file's text, the procedure stays empty.
    single->Load(m_location);
    return true;
}

CDPEView* CDPDoc::GetScriptView() {
    for (CView* v : views_)
        if (auto* view = dynamic_cast<CDPEView*>(v))
            return view;
    return nullptr;
}

CView* CDPDoc::GetMainView() {
    return GetScriptView();
}

BOOL CDPDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    CDPEView* view = GetScriptView();
    if (view == nullptr || !view->LoadFile(lpszPathName)) {
        CString text;
        text.Format("Failed to open document %s.", lpszPathName);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, 0);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDPDoc::OnSaveDocument(LPCTSTR) {
    CDPEView* view = GetScriptView();
    if (view == nullptr)
        return FALSE;
    const std::string text = view->GetEditor().GetText();
    if (!m_location.SaveFile(text.data(), text.size()))
        return FALSE;
    SetModifiedFlag(FALSE);
    view->GetEditor().SendEditor(QsciScintillaBase::SCI_SETSAVEPOINT);
    view->GetEditor().SendEditor(QsciScintillaBase::SCI_SETREADONLY, 0);
    return TRUE;
}

BOOL CDPDoc::SaveModified() {
    if (!IsModified())
        return TRUE;
    CWnd* owner = views_.empty() ? nullptr : views_.front();
    const int answer =
        ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, "Do you want to save the procedure?", "Save",
                     MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return FALSE;
    if (answer == IDYES)
        return OnSaveDocument(GetPathName());
    return TRUE;
}

void CDPDoc::OnSave() {
    DoSave(GetPathName(), TRUE);
    CDPEView* view = GetScriptView();
    if (view == nullptr)
        return;
    const std::string text = view->GetEditor().GetText();
    if (auto* single = dynamic_cast<QVPESSingle*>(m_procedure)) {
        single->SetScript(text);
        if (single->Save(m_location))
            SetModifiedFlag(FALSE);
        return;
    }
    // A file opened by path: written in place; a file that has gone is not
    // created again.
    const std::string path = GetPathName().str();
    if (!QFileInfo::exists(QString::fromStdString(path)))
        return;
    if (WriteFileAtomic(path, text))
        SetModifiedFlag(FALSE);
}

} // namespace scriptbench
