// "Procedure Note": the note editor of a procedure, and the read-only note
// viewer beside the catalog. A note is a formatted document kept beside the
// procedure (its path with ".doc"), with the files attached to it and its
// pictures inside; the editor opens it, keeps its modified state, saves it
// back and asks before dropping changes. Its bar and menus carry the editing
// and formatting commands; find and replace run through the Replace dialog.
// The studio centre owns one editor and one viewer (CTSDetailDlgEx).
#pragma once

#include "mfc/CDialog.h"
#include "scriptbench/CDlgReplace.h"
#include "scriptbench/ITsOperator.h"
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

class CTSDetailDlg : public CDialog, public IReplaceAction, public ITsOperator {
public:
    static constexpr UINT kIdd = 4223;
    static constexpr UINT kIddViewer = 4234;
    enum : UINT { kCmdNewNote = 33241, kCmdSaveNote = 33243 };
    static constexpr const char* kErrorTitle = "Procedure Detail";
    static constexpr const char* kNoteFilter = "TroubleShooting Details File (*.ts)|*.ts||";
    static constexpr const char* kInsertFileFilter = "Text (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf||";
    static constexpr const char* kPictureFilter =
        "Pictures (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif";

    explicit CTSDetailDlg(CWnd* parent) : CTSDetailDlg(parent, false) {}
    ~CTSDetailDlg() override;

    // The pointer that refers to this dialog; null is written there when it goes.
    void SetBackPointer(CTSDetailDlg** back) { m_backPointer = back; }

    // ITsOperator. A note without a path whose changes would go asks first,
    // when another note is opened as when a new one is started.
    bool NewNote() override;
    bool OpenNote(const std::string& path, bool force) override;
    bool SaveNote(const std::string& path) override;
    void PrependText(const std::string& text) override;
    bool IsModified() const override { return m_modified; }
    void SetModified(bool modified) override { m_modified = modified; }
    void ResetNote() override;
    void SetNoteTitle(const char* title) override;
    void SetEditable(bool editable) override;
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
    CString GetDialogClassName() const override { return "CTSDetailDlg"; }

protected:
    // The viewer is the borderless, read-only pop-up with a title and a pin.
    CTSDetailDlg(CWnd* parent, bool viewer);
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
    // Before the open note's changes would go: saved silently when it has a
    // path, else "Content changed, Save?". False when the note stays.
    bool LetChangesGo();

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

// The note viewer beside the catalog: read-only, frameless, moved by its
// title row and resized by its edges.
class CTSDetailDlgEx : public CTSDetailDlg {
public:
    explicit CTSDetailDlgEx(CWnd* parent) : CTSDetailDlg(parent, true) {}
    ~CTSDetailDlgEx() override;

    void SetBackPointer(CTSDetailDlgEx** back) { m_backPointerEx = back; }
    CString GetDialogClassName() const override { return "CTSDetailDlgEx"; }

protected:
    void BuildLayout() override;

private:
    CTSDetailDlgEx** m_backPointerEx = nullptr;
};

} // namespace scriptbench
