// The read-only Scintilla editor every configuration window shows, and the
// request to compare a configuration file with its copy in another folder.
#pragma once

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

#include <string>

namespace notepanel {

// A read-only editor in a fixed font with line numbers.
QsciScintilla* MakeReadOnlyEditor(QWidget* parent);
void SetEditorText(QsciScintilla* editor, const std::string& text);
// Asks the main window (message 1091) to compare the device of the file with
// the chooser of data folders, the file's own folder preselected.
void RequestCompare(const std::string& file);

} // namespace notepanel
