// Find and replace in a note: searches from where the last match ended,
// wraps once to the start and stops where the search began, then tells the
// engineer whether anything was found in this round.
#pragma once

#include <functional>
#include <string>

class QTextEdit;

namespace scriptbench {

class NoteSearch {
public:
    static constexpr const char* kTitle = "Quorvane Ke Mapdesk";
    static constexpr const char* kFinished = "Quorvane has finished searching the procedure document.";
    static constexpr const char* kNotFound = "Quorvane could not find any matching text.";

    // tell shows a message (its text) to the engineer.
    NoteSearch(QTextEdit& editor, std::function<void(const char*)> tell)
        : m_editor(editor), m_tell(std::move(tell)) {}

    // A new round from the caret: the selection collapses there.
    void Begin();
    // Selects the next match; false (and the engineer told) when the round ended.
    bool FindNext(const std::string& text, bool matchCase);
    // Finds the next match and puts the replacement in its place, selected.
    bool Replace(const std::string& text, const std::string& replacement, bool matchCase);
    void ReplaceAll(const std::string& text, const std::string& replacement, bool matchCase);

    int SearchStart() const { return m_start; }
    int Position() const { return m_position; }
    bool Wrapped() const { return m_wrapped; }

private:
    void EndRound();

    QTextEdit& m_editor;
    std::function<void(const char*)> m_tell;
    int m_start = 0;
    int m_position = 0;
    bool m_wrapped = false;
    bool m_foundAny = false;
};

} // namespace scriptbench
