// The compare window of two configuration files: both files side by side in
// read-only panes, each labelled with its place and time, the lines that
// differ marked, a step to the next and previous difference, and the two
// panes scrolling together. The files are read with CR CR LF taken as CR LF;
// they are never written.
#pragma once

#include "notepanel/LineDiff.h"

#include <QWidget>

#include <string>
#include <vector>

class QsciScintilla;
class QLabel;

namespace notepanel {

class ConfigCompareWindow : public QWidget {
public:
    // Opens (or raises the open) window on the two files; an empty label is
    // made from the file's place and time. Null when a file cannot be read.
    static ConfigCompareWindow* Open(const std::string& left, const std::string& right,
                                     const std::string& leftLabel = {}, const std::string& rightLabel = {});
    static std::vector<ConfigCompareWindow*> OpenWindows();

    // The line above the panes: how many differences, or which one is shown.
    std::string Summary() const;
    std::string LeftLabel() const;
    std::string RightLabel() const;
    // The panes' texts, one line a row (rows where a side has no line are empty there).
    std::string LeftText() const;
    std::string RightText() const;
    const std::vector<LineDiff::Row>& Rows() const { return m_rows; }
    const std::vector<LineDiff::Hunk>& Hunks() const { return m_hunks; }
    // The difference shown (index into Hunks, -1 before the first step).
    int CurrentDifference() const { return m_current; }
    bool NextDifference();
    bool PreviousDifference();
    int LeftFirstVisibleLine() const;
    int RightFirstVisibleLine() const;

private:
    ConfigCompareWindow(std::string left, std::string right);
    ~ConfigCompareWindow() override;
    bool Load(const std::string& leftLabel, const std::string& rightLabel);
    void ShowDifference();

    std::string m_left;
    std::string m_right;
    QsciScintilla* m_leftEditor = nullptr;
    QsciScintilla* m_rightEditor = nullptr;
    QLabel* m_leftLabel = nullptr;
    QLabel* m_rightLabel = nullptr;
    QLabel* m_summary = nullptr;
    std::vector<LineDiff::Row> m_rows;
    std::vector<LineDiff::Hunk> m_hunks;
    int m_current = -1;
    bool m_syncing = false;
};

} // namespace notepanel
