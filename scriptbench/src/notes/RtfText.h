// Reading an RTF file into the note: its text with paragraphs, line breaks
// and tabs and the bold, italic and underline of its runs. Fonts, colours,
// tables and pictures of the file are left out.
#pragma once

#include <string>

namespace scriptbench {

struct RtfText {
    // HTML for the note editor's insertion at the caret.
    static std::string ToHtml(const std::string& rtf);
};

} // namespace scriptbench
