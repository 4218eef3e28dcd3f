// "Procedure Note": the note editor of a procedure. A note is a formatted
// document kept beside the procedure (its path with ".doc"); the editor opens
// it, keeps its modified state, saves it back and asks before dropping
// changes. The studio centre owns the one editor.
#pragma once

#include "mfc/CDialog.h"

#include <string>

class QLabel;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace scriptbench {

// The note file: the editor's rich text, read and written whole. A file that
// is not rich text is read as plain text.
struct NoteFile {
    static bool Load(const std::string& path, std::string& html);
    static bool Save(const std::string& path, const std::string& html);
};

class CTSDetailDlg : public CDialog {
public:
    static constexpr UINT kIdd = 4223;
    static constexpr UINT kIddViewer = 4234;
    enum : UINT { kCmdNewNote = 33241, kCmdSaveNote = 33243 };

    // The viewer is the borderless, read-only pop-up with a title and a pin.
    explicit CTSDetailDlg(CWnd* parent, bool viewer = false)
        : CDialog(viewer ? kIddViewer : kIdd, parent), m_viewer(viewer), m_editable(!viewer) {}
    ~CTSDetailDlg() override;

    // The pointer that refers to this dialog; null is written there when it goes.
    void SetBackPointer(CTSDetailDlg** back) { m_backPointer = back; }

    // Saves silently when possible, asks about changes left, then empties
    // the editor and forgets the path; false when the engineer cancelled.
    bool NewNote();
    // Opens a note file; the open note is saved first. A path that is open
    // already is read again only when forced; a missing file gives an empty
    // note bound to the path.
    bool OpenNote(const std::string& path, bool force);
    // Writes the note when it is editable, the path is not empty and it is modified.
    bool SaveNote(const std::string& path);
    void ResetNote();
    void SetNoteTitle(const char* title);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    void SetEditable(bool editable);
    const std::string& GetFilePath() const { return m_path; }
    bool IsViewer() const { return m_viewer; }
    bool IsPinned() const;
    QLabel* TitleLabel() const { return m_title; }
    QTextEdit* Editor() const { return m_editor; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    CString GetDialogClassName() const override { return m_viewer ? "CTSDetailDlgEx" : "CTSDetailDlg"; }

protected:
    void BuildLayout() override;
    void PostNcDestroy() override;
    void BuildViewer();
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    QToolBar* m_toolbar = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_pin = nullptr;
    QToolButton* m_close = nullptr;
    bool m_viewer = false;
    QTextEdit* m_editor = nullptr;
    std::string m_path;
    bool m_modified = false;
    bool m_editable;
    bool m_loading = false;
    CTSDetailDlg** m_backPointer = nullptr;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
