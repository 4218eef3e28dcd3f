// The design-filter file: XML of our own, written through a save file so that
// a failed save leaves the file before it whole.
#include "remarkscan/DRScriptFile.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <filesystem>

namespace remarkscan {

namespace fs = std::filesystem;

namespace {

// Holds one filter's script, description and favourite mark in memory and moves them to and from a
// small XML file. The constructor reads the file at once, the setters change the copy in memory
// and store it only on request, and save builds the whole document as bytes before it touches the
// disk. The sample map is handled by static functions that need no object: they derive its path
// from the script's path, and setting one goes through the same save-file writer as the XML.
constexpr const char* kRoot = "designfilter";
constexpr const char* kVersion = "1";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// An element whose text keeps its carriage returns: a reader turns a bare CR
// into a line feed, a character reference it keeps.
void WriteText(QXmlStreamWriter& xml, const char* name, const std::string& text) {
    xml.writeStartElement(name);
    size_t from = 0;
    // For "a\rb" this writes "a", then "&#13;", then "b". With a carriage return at the very end,
    // from equals the text's length and the write after the loop adds an empty string.
    for (size_t cr; (cr = text.find('\r', from)) != std::string::npos; from = cr + 1) {
        xml.writeCharacters(Q(text.substr(from, cr - from)));
        xml.writeEntityReference("#13");
    }
    xml.writeCharacters(Q(text.substr(from)));
    xml.writeEndElement();
}

// Writes the file whole through a save file, unbuffered so that a short
// write (a full disk) is seen at once and the file before is kept.
bool WriteWhole(const std::string& path, const QByteArray& bytes) {
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // After the cancel, commit discards the temporary file instead of renaming it over path.
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

} // namespace

DRScriptFile::DRScriptFile(std::string path) : m_path(std::move(path)) {
    m_loaded = Read();
}

bool DRScriptFile::Read() {
    QFile file(Q(m_path));
    if (m_path.empty() || !file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String(kRoot))
        return false;
    m_favourite = xml.attributes().value("favourite") == QLatin1String("1");
    // The elements may come in either order, and one with an unknown name is skipped with all its
    // content.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("context"))
            m_context = xml.readElementText().toStdString();
        else if (xml.name() == QLatin1String("description"))
            m_description = xml.readElementText().toStdString();
        else
            xml.skipCurrentElement();
    }
    // Malformed or cut-off XML also ends the loop, so this check is what tells a full read from a
    // partial one.
    return !xml.hasError();
}

// The new text stays in memory even when storing it fails. The other two setters work the same
// way.
bool DRScriptFile::setContext(const std::string& context, bool save) {
    m_context = context;
    return !save || this->save();
}

bool DRScriptFile::setDescription(const std::string& description, bool save) {
    m_description = description;
    return !save || this->save();
}

bool DRScriptFile::setFavourite(bool on, bool save) {
    m_favourite = on;
    return !save || this->save();
}

bool DRScriptFile::save() {
    if (m_path.empty())
        return false;
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute("version", kVersion);
    xml.writeAttribute("favourite", m_favourite ? "1" : "0");
    WriteText(xml, "context", m_context);
    WriteText(xml, "description", m_description);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !WriteWhole(m_path, bytes))
        return false;
    // An object made for a path with no file yet counts as loaded from its first successful save
    // on.
    m_loaded = true;
    return true;
}

std::string DRScriptFile::sampleMapPath(const std::string& scriptPath) {
    return fs::path(scriptPath).replace_extension(kSampleMapExtension).string();
}

bool DRScriptFile::setSampleMap(const std::string& scriptPath, const std::string& mapFile) {
    std::error_code ec;
    const std::string ext = fs::path(mapFile).extension().string();
    if (scriptPath.empty() || ext != kSampleMapExtension || !fs::is_regular_file(mapFile, ec))
        return false;
    const fs::path target = sampleMapPath(scriptPath);
    // Choosing the map that is already in place succeeds without rewriting it.
    if (fs::exists(target, ec) && fs::equivalent(target, mapFile, ec))
        return true;
    QFile in(Q(mapFile));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    // readAll reports no failure itself, so without this check a partly read map could replace the
    // one before.
    if (in.error() != QFileDevice::NoError)
        return false;
    return WriteWhole(target.string(), bytes);
}

bool DRScriptFile::IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name == "." || name == ".." || name.front() == ' ' ||
        name.back() == ' ')
        return false;
    // The bytes are taken as unsigned so that those of non-ASCII letters, 0x80 and above, do not
    // turn negative and fail the control character test.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7f ||
            std::string_view("/\\<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
    return true;
}

bool DRScriptFile::renameScriptFile(const std::string& folder, const std::string& oldName,
                                    const std::string& newName) {
    // Both names must be free of separators, or the paths built below could leave the folder.
    if (!IsPlainName(oldName) || !IsPlainName(newName))
        return false;
    const fs::path from = fs::path(folder) / (oldName + kExtension);
    const fs::path to = fs::path(folder) / (newName + kExtension);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec))
        return false;
    // A change of letter case alone is a rename of the same file.
    if (fs::exists(to, ec) && !fs::equivalent(from, to, ec))
        return false;
    // This would silently replace another file at the target, which is why the target is checked
    // first.
    fs::rename(from, to, ec);
    if (ec)
        return false;
    const fs::path map = sampleMapPath(from.string());
    if (fs::exists(map, ec))
        fs::rename(map, sampleMapPath(to.string()), ec);
    return true;
}

} // namespace remarkscan
