// A procedure note as it is stored: the editor's rich text (HTML) and the
// parts it holds, files attached to the note and inserted pictures. The note
// file is the HTML; when the note holds parts, they follow it inside an HTML
// comment, one line each, so the file stays one self-contained document that
// moves with its procedure. The text refers to a part by the address
// "note-part:<id>".
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace scriptbench {

struct NotePart {
    enum Kind { File, Picture };
    Kind kind = File;
    std::string name; // the file name the part came from
    std::string data; // its bytes
};

class NoteDocument {
public:
    static constexpr const char* kPartScheme = "note-part";
    // The clipboard format that carries the parts of copied text.
    static constexpr const char* kPartsMimeType = "application/x-scriptbench-note-parts";

    std::string html;
    std::map<int, NotePart> parts;

    // Keeps a part and returns its id (one above the highest so far).
    int AddPart(NotePart::Kind kind, const std::string& name, std::string data);
    const NotePart* Part(int id) const;

    // "note-part:<id>", and the id such an address names (0 for any other).
    static std::string PartAddress(int id);
    static int PartIdOf(const std::string& address);

    // The file's content: the HTML, then the parts the HTML refers to (the
    // others, left from deleted items, are dropped).
    std::string Serialize() const;
    // Reads a file's content. A file that is not rich text is read as plain
    // text; parts that cannot be read are left out.
    static NoteDocument Parse(const std::string& content);

    // The parts an HTML fragment of this note refers to, for the clipboard.
    std::string PartsOf(const std::string& fragment) const;
    // Takes the parts of copied text into this note and returns the text's
    // HTML with its addresses naming them here. A part this note already
    // holds under the same id, unchanged, is kept as it is.
    std::string AdoptParts(const std::string& fragment, const std::string& copiedParts);

    static bool Load(const std::filesystem::path& path, NoteDocument& note);
    // Written through a temporary file: a failed save leaves the old note whole.
    bool Save(const std::filesystem::path& path) const;
};

} // namespace scriptbench
