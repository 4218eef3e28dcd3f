// The documentation centre's three operations: the block chooser, the file
// dialog, the run behind a progress dialog that cancels, and the outcome.
#include "docpanel/DocpanelCenter.h"

#include "docpanel/CDocBlocksDlg.h"
#include "docpanel/DocpanelTexts.h"
#include "docpanel/DocumentWriter.h"
#include "docpanel/NetworkDocGenerator.h"
#include "outside/CallLog.h"

#include "mfc/CFileDialog.h"
#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <filesystem>

namespace fs = std::filesystem;
using namespace docpanel;

namespace {

std::string DisplayName(const std::string& file) {
    return fs::path(file).stem().string();
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A file name from a title: characters a file name cannot hold become "_".
std::string FileNameOf(const std::string& title) {
    std::string out = title.empty() ? "Network Documentation" : title;
    for (char& c : out)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            c = '_';
    return out;
}

bool RunDocumentation(void* frame, INetworkDocAction& action, DocRequest request) {
    auto* parent = static_cast<CWnd*>(frame);
    if (request.maps.empty() && request.groups.empty()) {
        AfxMessageBox(kNothingToDocument, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    CDocBlocksDlg blocks(request, parent);
    if (blocks.DoModal() != IDOK)
        return false;
    blocks.Fill(request);
    // The run's own questions (the export time of big maps) belong to the
    // window the documentation was started from.
    request.parent = parent;

    // The dialog does not ask before a file is replaced: the document is
    // three things (the text file, the PDF and the files folder), and one
    // question below names every one of them that is there already.
    CFileDialog files(FALSE, "odt", (FileNameOf(request.title) + ".odt").c_str(), OFN_HIDEREADONLY,
                      kOdtFilter, parent);
    files.SetTitle("Save the Network Document");
    if (files.DoModal() != IDOK)
        return false;
    // The text file always ends in ".odt", so the PDF beside it never takes
    // its name (a name typed as "x.pdf" would otherwise be written twice).
    const std::string odt = fs::path(files.GetPathName().GetString()).replace_extension(".odt").string();
    const std::string pdf = fs::path(odt).replace_extension(".pdf").string();
    if (const std::vector<std::string> there = DocumentWriter::Replaced(odt); !there.empty()) {
        const std::string question = JoinNames(there) + (there.size() == 1 ? kReplaceOne : kReplaceMany);
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }

    QProgressDialog progress("Opening the maps...", "Cancel", 0, 0, parent ? parent->GetWidget() : nullptr);
    progress.setWindowTitle(kProgressTitle);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.show();
    auto report = [&progress](const std::string& step, int done, int total) {
        if (total > 0 && progress.maximum() != total)
            progress.setMaximum(total);
        progress.setLabelText(QString::fromStdString(step + "..."));
        progress.setValue(std::min(done, std::max(total, 0)));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    // The text file, the PDF and the attachments' folder, all or none; it
    // runs before the action's Reset, while the attachments' temporary files
    // are still there to copy.
    auto write = [&odt](const DocumentModel& model, std::string& error) {
        return DocumentWriter(model).WriteAll(odt, error);
    };
    NetworkDocGenerator generator(action, request);
    DocumentModel model;
    const NetworkDocGenerator::Outcome outcome = generator.Run(model, report, write);
    progress.close();
    switch (outcome) {
    case NetworkDocGenerator::Outcome::Done:
        AfxMessageBox((std::string(kWritten) + odt + "\n" + pdf +
                       (model.Attachments().empty() ? "" : "\n" + FilesFolderOf(odt)))
                          .c_str(),
                      MB_OK | MB_ICONINFORMATION);
        return true;
    case NetworkDocGenerator::Outcome::Cancelled:
        return false;
    case NetworkDocGenerator::Outcome::Failed:
        AfxMessageBox(generator.Error().c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return false;
}

std::vector<std::string> MapNames(const std::vector<std::string>& maps) {
    std::vector<std::string> names;
    for (const std::string& m : maps)
        names.push_back(DisplayName(m));
    return names;
}

} // namespace

bool DocpanelCenter::DocumentWorkspace(void* frame, INetworkDocAction& action,
                                       const std::vector<std::string>& maps,
                                       const std::vector<std::string>& groups) {
    OUTSIDE_RECORD("DocpanelCenter::DocumentWorkspace");
    return RunDocumentation(frame, action, DocRequest{"Workspace Documentation", maps, groups, {}, {}});
}

bool DocpanelCenter::DocumentMaps(void* frame, INetworkDocAction& action,
                                  const std::vector<std::string>& maps,
                                  const std::vector<std::string>& others) {
    OUTSIDE_RECORD("DocpanelCenter::DocumentMaps");
    return RunDocumentation(frame, action, DocRequest{JoinNames(MapNames(maps)), maps, {}, {}, {}});
}

bool DocpanelCenter::DocumentDeviceGroups(void* frame, INetworkDocAction& action,
                                          const std::vector<std::string>& maps,
                                          const std::vector<std::string>& groups) {
    OUTSIDE_RECORD("DocpanelCenter::DocumentDeviceGroups " + std::to_string(groups.size()));
    return RunDocumentation(frame, action, DocRequest{JoinNames(groups), maps, groups, {}, {}});
}
