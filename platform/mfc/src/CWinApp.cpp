// The application object. Run hands control to Qt's event loop with the
// application's PreTranslateMessage as the window layer's message filter;
// the loop ends with PostQuitMessage or when the main window is destroyed.
#include "mfc/CWinApp.h"

#include "mfc/CDocTemplate.h"
#include "mfc/CDocument.h"
#include "mfc/CWnd.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"
#include "win32/Registry.h"

#include <QApplication>

#include <memory>

// The application object registers itself as the one instance when constructed, and AfxWinMain
// then drives it: command line, InitInstance, Run and finally ExitInstance, which also follows a
// refused start. Settings go through a profile opened on first use, and the recent file list is
// kept in that same profile. Document calls pass to a manager that exists only once a template has
// been added.
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

namespace {
// The application constructed last; its destructor clears this only if it still points to itself.
CWinApp* theApp = nullptr;
} // namespace

// CWnd::OnNcDestroy calls this for other windows too, so only the main window's end may quit the
// loop.
void CWinAppMainWindowGone(CWnd* wnd) {
    if (theApp != nullptr && theApp->m_pMainWnd == wnd) {
        theApp->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
}

// The number of slots stays fixed from here on: unused ones are empty strings at first, and a
// negative size gives none.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize)
    : m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      files_(static_cast<size_t>(std::max(nSize, 0))) {}

int CRecentFileList::GetCount() const {
    int n = 0;
    for (const auto& f : files_)
        if (!f.IsEmpty())
            ++n;
    return n;
}

void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (files_.empty() || lpszPathName == nullptr || *lpszPathName == '\0')
        return;
    CString path(lpszPathName);
    auto it = std::find(files_.begin(), files_.end(), path);
    // A new path takes over the last slot. With A, B, C, adding C gives C, A, B, while adding D
    // drops C and gives D, A, B.
    if (it == files_.end())
        it = std::prev(files_.end());
    // Move it (or the oldest) to the front.
    std::rotate(files_.begin(), it, std::next(it));
    files_.front() = path;
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetSize())
        return;
    files_.erase(files_.begin() + nIndex);
    // An empty slot at the end keeps the size unchanged.
    files_.emplace_back();
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < GetSize(); ++i) {
        CString entry;
        // Entries count from 1: with the format "File%d", slot 0 is File1. A missing entry reads
        // as an empty slot.
        entry.Format(m_strEntryFormat, i + 1);
        files_[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Clearing the section first keeps entries of slots that are now empty from coming back at the
    // next ReadList. Anything else stored in that section goes too.
    app->Profile().RemoveSection(m_strSectionName.str());
    for (int i = 0; i < GetSize(); ++i) {
        if (files_[static_cast<size_t>(i)].IsEmpty())
            continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        app->WriteProfileString(m_strSectionName, entry, files_[static_cast<size_t>(i)]);
    }
}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (lpszAppName != nullptr)
        m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
    theApp = this;
    // Input reaches PreTranslateMessage from the start, not only once Run
    // has begun: start-up dialogs and windows made before the loop see it too.
    win32::SetMessageFilter([this](MSG& msg) { return PreTranslateMessage(&msg) != FALSE; });
}

CWinApp::~CWinApp() {
    delete m_pRecentFileList;
    delete m_pDocManager;
    // Both handlers call into this object, so they must be gone before it is.
    win32::SetMessageFilter(nullptr);
    win32::SetIdleHandler(nullptr);
    if (theApp == this)
        theApp = nullptr;
}

CWinApp* AfxGetApp() {
    return theApp;
}
CWnd* AfxGetMainWnd() {
    return theApp ? theApp->GetMainWnd() : nullptr;
}

int CWinApp::ExitInstance() {
    // Writing the list may be what opens the profile, so Sync has to come after it.
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    if (profile_)
        profile_->Sync();
    return m_nQuitCode;
}

// The walk starts at the message's target and climbs its parents, stopping at the main window.
// Without a main window nothing is filtered.
BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    if (CWnd* main = GetMainWnd())
        return main->WalkPreTranslateTree(pMsg);
    return FALSE;
}

// FALSE says there is no more idle work, which ends the pass in Run after one call.
BOOL CWinApp::OnIdle(LONG) {
    return FALSE;
}

int CWinApp::Run() {
    win32::WindowDispatcher::ForCurrentThread(); // the idle pass hangs on its event dispatcher
    win32::SetMessageFilter([this](MSG& msg) { return PreTranslateMessage(&msg) != FALSE; });
    win32::SetIdleHandler([this] {
        // The limit stops an OnIdle that keeps returning TRUE from holding up the event loop: one
        // pass makes at most 16 calls, with n from 0 to 15.
        for (LONG n = 0; n < 16 && OnIdle(n); ++n) {
        }
    });
    m_nQuitCode = QApplication::exec();
    // No idle work runs during ExitInstance; the message filter stays until the destructor.
    win32::SetIdleHandler(nullptr);
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    if (m_strProfileName.IsEmpty()) {
        m_strProfileName = m_strAppName;
        m_pszProfileName = m_strProfileName;
    }
    // The next Profile() call opens the profile under the new key. A reference obtained from
    // Profile() earlier must not be used after this.
    profile_.reset();
}

win32::RegistryProfile& CWinApp::Profile() {
    if (!profile_) {
        CString profileName = m_pszProfileName ? CString(m_pszProfileName) : m_strAppName;
        // With the key "Vendor" and the name "Notes" this gives Software\Vendor\Notes; without a
        // registry key it is just Notes.
        CString key =
            m_strRegistryKey.IsEmpty() ? profileName : "Software\\" + m_strRegistryKey + "\\" + profileName;
        profile_ = std::make_unique<win32::RegistryProfile>(key.str());
    }
    return *profile_;
}

UINT CWinApp::GetProfileInt(LPCTSTR s, LPCTSTR e, int nDefault) {
    // A negative value or default wraps in the cast: -1 comes back as the largest UINT.
    return static_cast<UINT>(Profile().GetInt(s ? s : "", e ? e : "", nDefault));
}

CString CWinApp::GetProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR d) {
    return CString(Profile().GetString(s ? s : "", e ? e : "", d ? d : ""));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR s, LPCTSTR e, int v) {
    return Profile().WriteInt(s ? s : "", e ? e : "", v);
}

BOOL CWinApp::WriteProfileString(LPCTSTR s, LPCTSTR e, LPCTSTR v) {
    // As with the Windows profile calls, a null entry removes the whole section, whatever the
    // value, and a null value removes just the entry.
    if (e == nullptr)
        return Profile().RemoveSection(s ? s : "");
    if (v == nullptr)
        return Profile().Remove(s ? s : "", e);
    return Profile().WriteString(s ? s : "", e, v);
}

// The list is read from the profile at once, so SetRegistryKey belongs before this call. A size of
// 0 leaves no list, and AddToRecentFileList then does nothing.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList) {
        m_pRecentFileList->Add(lpszPathName);
        m_pRecentFileList->WriteList();
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified() {
    // Without a manager there are no documents to save, so the caller may go on.
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew() {
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::SetCommandLine(int argc, char** argv) {
    m_argv.RemoveAll();
    m_lpCmdLine.Empty();
    for (int i = 0; i < argc; ++i) {
        m_argv.Add(argv[i]);
        // The program's own name stays out of m_lpCmdLine but is kept in m_argv. Arguments are
        // joined without quotes, so "a b" and "c" become "a b c"; only m_argv still shows where
        // each one ends.
        if (i > 0) {
            if (!m_lpCmdLine.IsEmpty())
                m_lpCmdLine += ' ';
            m_lpCmdLine += argv[i];
        }
    }
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    // An application without a name of its own captions its boxes with the
    // application title of its resources.
    constexpr UINT kAppTitleString = 0xE000;
    // Declared out here because caption may point into it until the box closes.
    CString title;
    LPCTSTR caption = nullptr;
    if (app && !app->m_strAppName.IsEmpty())
        caption = app->m_pszAppName;
    else if (AfxLoadString(kAppTitleString, title))
        caption = title;
    return ::MessageBox(main ? main->m_hWnd : nullptr, lpszText, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    // An id without a string shows its number, so 129 appears as "129".
    if (!AfxLoadString(nIDPrompt, text))
        text.Format("%u", nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

int AfxWinMain(int argc, char** argv) {
    std::unique_ptr<QApplication> qapp;
    // Windows need a QApplication, so it must exist before InitInstance. One made here lives until
    // this function returns, after ExitInstance; one that exists already is left to its owner.
    if (QCoreApplication::instance() == nullptr)
        qapp = std::make_unique<QApplication>(argc, argv);
    CWinApp* app = AfxGetApp();
    // The program must have constructed its CWinApp object before this, usually as a global.
    if (app == nullptr)
        return 1;
    // A QApplication made above has already taken the options meant for Qt out of argc and argv.
    app->SetCommandLine(argc, argv);
    if (!app->InitInstance())
        return app->ExitInstance(); // a refused start-up (another instance, no log-in) is not a crash
    return app->Run();
}
