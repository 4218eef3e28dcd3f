// "Procedure Note": the note editor of a procedure, and the read-only note
// viewer beside the catalog. A note is a formatted document kept beside the
// procedure (its path with ".doc"), with the files attached to it and its
// pictures inside; the editor opens it, keeps its modified state, saves it
// back and asks before dropping changes. Its bar and menus carry the editing
// and formatting commands; find and replace run through the Replace dialog.
// The studio centre owns one editor and one viewer.
#pragma once

#include "mfc/CDialog.h"
#include "scriptbench/CDlgReplace.h"
#include "scriptbench/NoteDocument.h"
#include "scriptbench/NoteLinks.h"

#include <map>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace scriptbench {

class NoteSearch;
class NoteTextEdit;

class CTSDetailDlg : public CDialog, public IReplaceAction {
public:
    static constexpr UINT kIdd = 4223;
    static constexpr UINT kIddViewer = 4234;
    enum : UINT { kCmdNewNote = 33241, kCmdSaveNote = 33243 };
    static constexpr const char* kErrorTitle = "Procedure Detail";
    static constexpr const char* kNoteFilter = "TroubleShooting Details File (*.ts)|*.ts||";
    static constexpr const char* kInsertFileFilter = "Text (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf||";
    static constexpr const char* kPictureFilter =
        "Pictures (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif";

    // The viewer is the borderless, read-only pop-up with a title and a pin.
    explicit CTSDetailDlg(CWnd* parent, bool viewer = false);
    ~CTSDetailDlg() override;

    // The pointer that refers to this dialog; null is written there when it goes.
    void SetBackPointer(CTSDetailDlg** back) { m_backPointer = back; }

    // Saves silently when possible, asks about changes left, then empties
    // the editor and forgets the path; false when the engineer cancelled.
    bool NewNote();
    // Opens a note file; the open note is saved first. A path that is open
    // already is read again only when forced; a missing file gives an empty
    // note bound to the path; an empty path asks for the file.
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
    QTextEdit* Editor() const;
    // What opens links and attached files (the desktop's opener unless replaced).
    void SetLauncher(NoteLauncher launcher) { m_launcher = std::move(launcher); }
    // Follows the link or opens the attached file at an address of the text.
    void OpenAnchor(const std::string& address);

    // The name a chosen save name is written under: ".doc" is appended
    // unless the name already ends in it (in any case).
    static std::string NoteSaveName(const std::string& chosen);

    // IReplaceAction: the Replace dialog's buttons.
    void FindNext(CWnd* dialog, const CString& find, BOOL matchCase) override;
    void Replace(CWnd* dialog, const CString& find, const CString& replacement, BOOL matchCase) override;
    void ReplaceAll(CWnd* dialog, const CString& find, const CString& replacement, BOOL matchCase) override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    CString GetDialogClassName() const override { return m_viewer ? "CTSDetailDlgEx" : "CTSDetailDlg"; }

protected:
    void BuildLayout() override;
    void PostNcDestroy() override;
    void BuildViewer();
    void BuildBars();
    void BuildColourPopup(QToolButton* button);
    QAction* AddCommand(QToolBar* bar, UINT id, const char* caption, const char* icon,
                        bool checkable = false);
    void ShowContextMenu(const QPoint& global, const std::string& anchor);
    void InsertAttachment(const std::string& path);
    void ApplyTextColour();
    void SetListStyle(int style, int numbering);
    int ListStyle() const;
    void ShowError(const std::string& text);
    // Saves to a chosen file; the path becomes the note's when the save succeeds.
    bool SaveWithDialog();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnRefreshBar(WPARAM, LPARAM);
    afx_msg void OnNewNote();
    afx_msg void OnOpenNote();
    afx_msg void OnSaveNote();
    afx_msg void OnSaveNoteAs();
    afx_msg void OnCut();
    afx_msg void OnCopy();
    afx_msg void OnPaste();
    afx_msg void OnSelectAll();
    afx_msg void OnUndo();
    afx_msg void OnRedo();
    afx_msg void OnDelete();
    afx_msg void OnFindReplace();
    afx_msg void OnNumbered(UINT id);
    afx_msg void OnBulletList();
    afx_msg void OnToggleNumbering();
    afx_msg void OnToggleBullets();
    afx_msg void OnAlign(UINT id);
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnUnderline();
    afx_msg void OnFontName();
    afx_msg void OnFontSize();
    afx_msg void OnFontDialog();
    afx_msg void OnTextColour();
    afx_msg void OnColourSelector();
    afx_msg void OnMoreColours();
    afx_msg void OnInsertPicture();
    afx_msg void OnInsertFile();
    afx_msg void OnInsertObject();
    afx_msg void OnInsertLink();
    afx_msg void OnRemoveLink();
    afx_msg void OnPin();

private:
    QToolBar* m_toolbar = nullptr;
    QToolBar* m_formatBar = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_pin = nullptr;
    QToolButton* m_close = nullptr;
    bool m_viewer = false;
    NoteTextEdit* m_editor = nullptr;
    std::string m_path;
    bool m_modified = false;
    bool m_editable;
    bool m_loading = false;
    bool m_refreshing = false;
    CTSDetailDlg** m_backPointer = nullptr;
    // The note's parts (attached files, pictures) while it is open.
    NoteDocument m_note;
    NoteAttachmentCopies m_copies;
    NoteLauncher m_launcher;
    std::unique_ptr<NoteSearch> m_search;
    std::map<UINT, QAction*> m_actions;
    QComboBox* m_fontCombo = nullptr;
    QComboBox* m_sizeCombo = nullptr;
    QToolButton* m_colourButton = nullptr;
    COLORREF m_textColour = 0x000000FF; // red, as the colour button starts
    COLORREF m_pickedColour = 0;

    DECLARE_MESSAGE_MAP()
};

} // namespace scriptbench
