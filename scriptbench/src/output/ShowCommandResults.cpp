// The show-command list's work on files: the outputs of a result stored in a
// data folder, and the mark of an imported result.
#include "scriptbench/ShowCommandResults.h"

#include "scriptbench/OutputTexts.h"

#include "netprims/DataFolder.h"
#include "taskcore/PESLogEntity.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace scriptbench {

namespace {
// Turns show-command entities into clipboard text or into entries of a data folder, and keeps a
// small file that marks a result as imported. CopyCommandList takes the clipboard as a function,
// and SystemClipboard supplies the one for the real clipboard. SubmitToDataFolder finds each
// output through ResolveResultFile, so a link that leads out of the result folder is not read.
// MarkImportedResult writes the mark, and IsImportedResult tests only that the file is there, not
// what it says.
constexpr const char* kImportedMark = "imported.mark";
}

std::string FormatRetrieved(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    char text[32] = {};
    // strftime returns 0 when the text does not fit; the buffer is then not to be relied on, so an
    // empty text is returned.
    if (std::strftime(text, sizeof text, "%Y:%m:%d %H:%M", &local) == 0)
        return {};
    return text;
}

// Every command is ended by CR LF, the last one too; an empty list gives an empty text.
std::string CommandListText(const std::vector<PESCommandEntity>& entities) {
    std::string text;
    for (const PESCommandEntity& e : entities)
        text += e.command + "\r\n";
    return text;
}

ClipboardWriter SystemClipboard() {
    return [](const std::string& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return false;
        const QString wanted = QString::fromStdString(text);
        clipboard->clear();
        clipboard->setText(wanted);
        // Whether the clipboard took it is read back, not assumed.
        return clipboard->text() == wanted;
    };
}

CopyOutcome CopyCommandList(const std::vector<PESCommandEntity>& entities, const ClipboardWriter& clipboard) {
    CopyOutcome outcome;
    // The writer is tested first because calling an empty std::function throws.
    outcome.copied = clipboard && clipboard(CommandListText(entities));
    if (outcome.copied)
        outcome.message = kCommandListCopied;
    return outcome;
}

SubmitOutcome SubmitToDataFolder(const std::vector<PESCommandEntity>& entities,
                                 const std::string& resultFolder, const QVDataFolder& folder,
                                 const std::function<bool(int)>& progress) {
    SubmitOutcome outcome;
    int ordinal = 0;
    for (const PESCommandEntity& e : entities) {
        // Asked before the entity is handled, with a count from 1. A refusal at 3 leaves the first
        // two as they were handled and does not touch the third.
        if (progress && !progress(++ordinal)) {
            outcome.cancelled = true;
            break;
        }
        const fs::path file = ResolveResultFile(resultFolder, e.dataFile);
        // An empty path means that the file is missing, is not a regular file or lies outside the
        // result folder.
        if (e.kind != 11 || file.empty()) {
            ++outcome.skipped;
            continue;
        }
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened also reads as empty, so it counts as skipped and no empty
        // output is stored.
        if (text.empty()) {
            ++outcome.skipped;
            continue;
        }
        if (folder.SetShowCommand_Orgl(CTableItem{e.device, e.command}, text))
            ++outcome.stored;
        else
            ++outcome.failed;
    }
    return outcome;
}

bool MarkImportedResult(const std::string& resultFolder, const std::string& archive) {
    if (resultFolder.empty())
        return false;
    // Truncating means that marking a folder again replaces the archive named before.
    std::ofstream out(fs::path(resultFolder) / kImportedMark, std::ios::trunc);
    out << archive << "\n";
    return out.good();
}

bool IsImportedResult(const std::string& resultFolder) {
    std::error_code ec;
    // With the error code, a failed lookup counts as not imported instead of throwing.
    return !resultFolder.empty() && fs::exists(fs::path(resultFolder) / kImportedMark, ec);
}

} // namespace scriptbench
