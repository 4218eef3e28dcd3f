// The configuration viewer: a non-modal, read-only window on one device's
// configuration file, with line numbers, a search field and the comparison
// with the device's file in another data folder. One window per file.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QsciScintilla;
class QLabel;
class QLineEdit;

namespace notepanel {

class ConfigViewerWindow : public QWidget {
public:
    static constexpr const char* kNotFound = "\"%s\" was not found.";

    // Opens (or raises the open) window on the file; null when it cannot be read.
    static ConfigViewerWindow* Open(const std::string& host, const std::string& path, bool live,
                                    int viewerArgument);
    static ConfigViewerWindow* Find(const std::string& path);
    static std::vector<ConfigViewerWindow*> OpenWindows();

    const std::string& Host() const { return m_host; }
    const std::string& Path() const { return m_path; }
    std::string Text() const;
    // The search line's note ("" after a find that found).
    std::string Status() const;
    void SetSearchText(const std::string& text);
    // Finds the search text after (or before) the selection, going round the
    // end; false (and the note) when the file does not hold it.
    bool FindNext();
    bool FindPrevious();
    int CurrentLine() const;
    // Compares the file with the device's file in another data folder.
    void CompareWith();

private:
    ConfigViewerWindow(const std::string& host, const std::string& path, bool live);
    ~ConfigViewerWindow() override;
    bool Load();
    bool Search(bool forward);

    std::string m_host;
    std::string m_path;
    bool m_live;
    QsciScintilla* m_editor = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_status = nullptr;
    // What the status says between searches: that the file is not text.
    QString m_note;
};

} // namespace notepanel
