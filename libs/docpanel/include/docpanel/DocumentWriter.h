// Writes a DocumentModel as an OpenDocument text file (which word processors
// open) and as a PDF, with Qt's own writers, and the document's attachments
// into a files folder beside them. Each file is written beside its final
// name and moved into place only when it is whole, so a failed write leaves
// neither a half document nor a temporary file.
#pragma once

#include "docpanel/DocumentModel.h"

#include <string>
#include <vector>

namespace docpanel {

// The folder beside a document that holds its attachments:
// "<document stem> files".
std::string FilesFolderOf(const std::string& document);
// The names the attachments take in the files folder, in their order: what
// a file name cannot hold becomes "_", and a name met before (in any case)
// gets " (2)", " (3)", ... before its extension.
std::vector<std::string> AttachmentFileNames(const DocumentModel& model);

class DocumentWriter {
public:
    explicit DocumentWriter(const DocumentModel& model) : model_(model) {}

    // False with an English text in `error` when the file cannot be written.
    // The attachments table links into the files folder of `path`.
    bool WriteOdt(const std::string& path, std::string& error) const;
    // A4 pages; pictures wider or taller than the page are scaled down to
    // fit it. A table's columns take their widths from their content, at a
    // smaller font when the page is narrow for it; a table whose words do
    // not fit whole on an upright page is set on pages turned on their side.
    // `pages` receives the number of pages written.
    bool WritePdf(const std::string& path, std::string& error, int* pages = nullptr) const;

    // The whole document: the text file `odt`, the PDF beside it and, with
    // attachments, the files folder beside them (a files folder already there
    // is replaced, or removed when the document has no attachments). All or
    // nothing: an attachment whose file is missing fails naming it before
    // anything is written.
    bool WriteAll(const std::string& odt, std::string& error) const;
    // What WriteAll(odt) would replace: the text file, the PDF and the files
    // folder that exist already, by name.
    static std::vector<std::string> Replaced(const std::string& odt);

private:
    const DocumentModel& model_;
};

} // namespace docpanel
