// The note file: the rich text followed by its parts, each part one line of
// kind, id, name and bytes (the last two in base64) inside one HTML comment
// at the end. The editor writes "<" of the text as an entity, so the
// comment's opening can only be ours.
#include "scriptbench/NoteDocument.h"

#include "corelib/AtomicFile.h"

#include <QByteArray>
#include <QString>
#include <QTextDocumentFragment>

#include <fstream>
#include <sstream>

namespace scriptbench {

namespace {
// Keeps a note as HTML plus a map of parts by id, which the text names through quoted addresses.
// Load reads a file and hands it to Parse, which splits off the trailing comment; Save writes what
// Serialize joins together again. PartsOf and AdoptParts use the same part lines to carry parts
// between notes, giving new ids where needed. Ids start at 1, as 0 stands for no part.
constexpr const char* kPartsBegin = "\n<!--note-parts\n";
constexpr const char* kPartsEnd = "-->\n";

std::string ToBase64(const std::string& bytes) {
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .toBase64()
        .toStdString();
}

// With the abort option a stray character makes decoding fail instead of being skipped. On failure
// bytes is left as it was.
bool FromBase64(const std::string& text, std::string& bytes) {
    const auto result = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    bytes = result.decoded.toStdString();
    return true;
}

const char* KindName(NotePart::Kind kind) {
    return kind == NotePart::Picture ? "picture" : "file";
}

// Base64 holds no space, newline or "-", so a name such as "my file.txt" stays one field, and no
// part can contain the closing mark that Parse looks for.
std::string PartLine(int id, const NotePart& part) {
    return std::string(KindName(part.kind)) + " " + std::to_string(id) + " " + ToBase64(part.name) + " " +
           ToBase64(part.data) + "\n";
}

// The parts of part lines, by id; lines that cannot be read are left out.
std::map<int, NotePart> ParsePartLines(const std::string& text) {
    std::map<int, NotePart> parts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, name, data;
        int id = 0;
        if (!(fields >> kind >> id >> name >> data) || id <= 0 || (kind != "file" && kind != "picture"))
            continue;
        NotePart part;
        part.kind = kind == "picture" ? NotePart::Picture : NotePart::File;
        if (!FromBase64(name, part.name) || !FromBase64(data, part.data))
            continue;
        // If an id occurs twice, the later line wins.
        parts[id] = std::move(part);
    }
    return parts;
}

// The quotes on both sides keep id 1 from matching inside the address of id 12.
bool Refers(const std::string& html, int id) {
    return html.find("\"" + NoteDocument::PartAddress(id) + "\"") != std::string::npos;
}
} // namespace

int NoteDocument::AddPart(NotePart::Kind kind, const std::string& name, std::string data) {
    // The map is ordered, so its last key is the highest: ids 1 and 3 give 4, and the gap at 2 is
    // not filled.
    const int id = parts.empty() ? 1 : parts.rbegin()->first + 1;
    parts[id] = NotePart{kind, name, std::move(data)};
    return id;
}

const NotePart* NoteDocument::Part(int id) const {
    const auto it = parts.find(id);
    return it == parts.end() ? nullptr : &it->second;
}

std::string NoteDocument::PartAddress(int id) {
    return std::string(kPartScheme) + ":" + std::to_string(id);
}

int NoteDocument::PartIdOf(const std::string& address) {
    const std::string prefix = std::string(kPartScheme) + ":";
    // At most nine digits are taken, so the sum below stays within 999999999 and cannot overflow
    // an int. A wrong scheme, no digits or a non-digit gives 0.
    if (address.rfind(prefix, 0) != 0 || address.size() == prefix.size() ||
        address.size() > prefix.size() + 9)
        return 0;
    int id = 0;
    for (size_t i = prefix.size(); i < address.size(); ++i) {
        if (address[i] < '0' || address[i] > '9')
            return 0;
        id = id * 10 + (address[i] - '0');
    }
    return id;
}

std::string NoteDocument::Serialize() const {
    std::string out = html;
    std::string lines;
    for (const auto& [id, part] : parts) {
        // Only what the text still shows is kept.
        if (Refers(html, id))
            lines += PartLine(id, part);
    }
    if (!lines.empty())
        out += kPartsBegin + lines + kPartsEnd;
    return out;
}

NoteDocument NoteDocument::Parse(const std::string& content) {
    NoteDocument note;
    std::string text = content;
    // The last opening is the one taken. If no closing mark follows it, the whole content stays as
    // text and no parts are read.
    const size_t begin = content.rfind(kPartsBegin);
    if (begin != std::string::npos) {
        const size_t first = begin + std::char_traits<char>::length(kPartsBegin);
        const size_t end = content.find(kPartsEnd, first);
        if (end != std::string::npos) {
            note.parts = ParsePartLines(content.substr(first, end - first));
            text = content.substr(0, begin);
        }
    }
    // A plain text file is turned into HTML here, so html holds rich text in either case.
    const QString qtext = QString::fromUtf8(text);
    note.html = Qt::mightBeRichText(qtext)
                    ? text
                    : QTextDocumentFragment::fromPlainText(qtext).toHtml().toStdString();
    return note;
}

std::string NoteDocument::PartsOf(const std::string& fragment) const {
    std::string lines;
    for (const auto& [id, part] : parts)
        if (Refers(fragment, id))
            lines += PartLine(id, part);
    return lines;
}

std::string NoteDocument::AdoptParts(const std::string& fragment, const std::string& copiedParts) {
    std::map<int, int> renamed;
    for (auto& [id, part] : ParsePartLines(copiedParts)) {
        // A part with the same id and equal content keeps its address; one that differs or is
        // absent gets a fresh id. If this note holds its own part 1 and differing parts 1 and 2
        // are pasted, 1 becomes 2, then 2 meets that newcomer and becomes 3.
        const NotePart* here = Part(id);
        if (here && here->kind == part.kind && here->name == part.name && here->data == part.data)
            continue; // copied within this note
        renamed[id] = AddPart(part.kind, part.name, std::move(part.data));
    }
    // Each quoted address is renamed once, so a new id never meets a rename of its own.
    const std::string prefix = "\"" + std::string(kPartScheme) + ":";
    std::string out;
    size_t from = 0;
    for (size_t at = fragment.find(prefix); at != std::string::npos; at = fragment.find(prefix, from)) {
        const size_t close = fragment.find('"', at + prefix.size());
        if (close == std::string::npos)
            break;
        const int id = PartIdOf(fragment.substr(at + 1, close - at - 1));
        // An address whose id was not renamed is copied as it stands. PartIdOf's 0 for a bad
        // address finds nothing here, since ParsePartLines refuses ids below 1.
        const auto it = renamed.find(id);
        out += fragment.substr(from, at - from);
        out +=
            it == renamed.end() ? fragment.substr(at, close + 1 - at) : "\"" + PartAddress(it->second) + "\"";
        from = close + 1;
    }
    return out + fragment.substr(from);
}

bool NoteDocument::Load(const std::filesystem::path& path, NoteDocument& note) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return false;
    // Assigned only after the read, so a file that cannot be opened leaves the caller's note
    // untouched. An empty file loads as an empty note.
    note = Parse(content.str());
    return true;
}

bool NoteDocument::Save(const std::filesystem::path& path) const {
    return WriteFileAtomic(path, Serialize());
}

} // namespace scriptbench
