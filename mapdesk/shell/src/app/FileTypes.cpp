// Desktop registration of the map file types. Every file goes through an
// atomic save, so a desktop reading it never sees half a file.
#include "shell/FileTypes.h"

#include "corelib/AtomicFile.h"
#include "corelib/CMarkup.h"

#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace shell {
namespace {

// Folders first, then the file through an atomic save.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code ec;
    // The folder error is not looked at: if the folder is missing, the write below fails and its
    // result reaches the caller.
    std::filesystem::create_directories(file.parent_path(), ec);
    return WriteFileAtomic(file, text);
}

// A desktop entry's Exec argument: quoted, with the characters the entry
// format reserves escaped, so a program path with blanks stays one argument.
std::string QuoteExecArgument(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        // A single percent sign would start a field code such as %f, so it is doubled: "50%"
        // becomes "50%%".
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

// Quorvane.L2Map gives mapdesk-quorvane.l2map.xml. The name must stay the same from run to run,
// because RegisterFileTypes finds the package of an earlier run by it.
std::filesystem::path PackageFile(const std::filesystem::path& dataFolder, const std::string& progId) {
    return dataFolder / "mime" / "packages" /
           ("mapdesk-" + QString::fromStdString(progId).toLower().toStdString() + ".xml");
}

} // namespace

std::vector<FileTypeRow> FileTypeTable(int runModel, const std::string& templateExtension,
                                       const std::string& templateProgId) {
    std::vector<FileTypeRow> rows;
    // The template's own row goes in only when both values are given and it is not the fixed .map
    // row below, which would otherwise be listed twice.
    if (!templateExtension.empty() && !templateProgId.empty() &&
        !(templateExtension == ".map" && templateProgId == "QuorvaneKe.Map"))
        rows.push_back({templateExtension, templateProgId, 3673, true});
    rows.push_back({".map", "QuorvaneKe.Map", 3673, true});
    // In run model 3 this row and the next stay in the table but unregistered, so that
    // RegisterFileTypes still removes packages left by an earlier run.
    rows.push_back({".l2map", "Quorvane.L2Map", 3672, runModel != 3});
    rows.push_back({".xmap", "Quorvane.XMap", 3590, runModel != 3});
    return rows;
}

std::filesystem::path DesktopDataFolder() {
    // An empty MAPDESK_HOME counts as unset.
    if (const char* home = std::getenv("MAPDESK_HOME"); home && *home)
        return std::filesystem::path(home) / "share";
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
}

// Dots become hyphens after lowercasing: QuorvaneKe.Map gives application/x-quorvaneke-map.
std::string MimeTypeOf(const std::string& progId) {
    QString name = QString::fromStdString(progId).toLower();
    name.replace('.', '-');
    return "application/x-" + name.toStdString();
}

// Writes one MIME package per registered row, then a single desktop entry that claims all their
// types. False means at least one write failed; the others were still tried.
bool RegisterFileTypes(const std::vector<FileTypeRow>& rows, const std::filesystem::path& programPath,
                       const std::filesystem::path& dataFolder) {
    bool ok = true;
    std::string mimeList;
    for (const auto& row : rows) {
        const auto package = PackageFile(dataFolder, row.progId);
        std::error_code ec;
        // Removal comes before the registered check, so a type that is switched off loses its old
        // package. A file that was not there is no error.
        std::filesystem::remove(package, ec);
        if (!row.registered)
            continue;
        const std::string mime = MimeTypeOf(row.progId);
        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"" +
            CMarkup::EscapeText(mime) + "\">\n    <comment>" + CMarkup::EscapeText(row.progId) +
            "</comment>\n    <glob pattern=\"*" + CMarkup::EscapeText(row.extension) +
            "\"/>\n  </mime-type>\n</mime-info>\n";
        // The write stands left of the && so that it runs even after an earlier failure.
        ok = WriteAtomically(package, xml) && ok;
        mimeList += mime + ";";
    }
    const std::string entry = "[Desktop Entry]\nType=Application\nName=Quorvane Ke Mapdesk\nExec=" +
                              QuoteExecArgument(programPath.string()) + " %f\nMimeType=" + mimeList +
                              "\nTerminal=false\nCategories=Network;\n";
    ok = WriteAtomically(dataFolder / "applications" / "mapdesk.desktop", entry) && ok;
    return ok;
}

} // namespace shell
