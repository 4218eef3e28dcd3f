// The application object: start-up through InitInstance, Qt's event loop as
// Run, the application-wide message filter (PreTranslateMessage), the idle
// pass, profile settings in the registry profile and the recent-file list.
#pragma once

#include "mfc/CCmdTarget.h"
#include "mfc/Collections.h"

#include <memory>

class CWnd;
class CDocument;
class CDocTemplate;
class CDocManager;
class QApplication;
namespace win32 {
class RegistryProfile;
}

// The list of recently opened files, kept in the profile as "File1".."FileN".
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize);
    virtual ~CRecentFileList() = default;
    int GetSize() const { return static_cast<int>(files_.size()); }
    int GetCount() const;
    CString& operator[](int nIndex) { return files_.at(static_cast<size_t>(nIndex)); }
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();

    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;

private:
    std::vector<CString> files_;
};

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    // Runs the event loop until the main window goes or PostQuitMessage.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Called when the loop has nothing else to do; lCount counts the calls
    // since the last message. Return TRUE for another call.
    virtual BOOL OnIdle(LONG lCount);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    // Profile settings (the registry key set by SetRegistryKey).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    win32::RegistryProfile& Profile();

    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);

    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen() {}

    void SetCommandLine(int argc, char** argv);

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCTSTR m_pszAppName = nullptr;
    CString m_strProfileName;
    LPCTSTR m_pszProfileName = nullptr;
    CString m_strRegistryKey;
    LPCTSTR m_pszRegistryKey = nullptr;
    CString m_lpCmdLine;
    CStringArray m_argv;
    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    int m_nQuitCode = 0;

protected:
    std::unique_ptr<win32::RegistryProfile> profile_;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The wait cursor for as long as it lives.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = 0);
// Creates the QApplication (when there is none), runs InitInstance and then
// Run, as the framework's WinMain does; returns the process exit code.
int AfxWinMain(int argc, char** argv);
