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
// The editor ends its text at a NUL byte, so a file that is not text would
// lose all after its first one: each NUL shows as the symbol for null
// instead, and the caller is told (true) so that it can say so.
bool SetEditorText(QsciScintilla* editor, const std::string& text);
constexpr const char* kNotText = "The file is not text: each NUL byte in it is shown as \xE2\x90\x80 and "
                                 "each byte that is no character as "
                                 "\xEF\xBF\xBD.";
// Asks the main window (message 1091) to compare the device of the file with
// the chooser of data folders, the file's own folder preselected.
void RequestCompare(const std::string& file);

} // namespace notepanel
