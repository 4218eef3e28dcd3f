// Writes a DocumentModel as an OpenDocument text file (which word processors
// open) and as a PDF, with Qt's own writers. Each file is written beside its
// final name and moved into place only when it is whole, so a failed write
// leaves neither a half document nor a temporary file.
#pragma once

#include "docpanel/DocumentModel.h"

#include <string>

namespace docpanel {

class DocumentWriter {
public:
    explicit DocumentWriter(const DocumentModel& model) : model_(model) {}

    // False with an English text in `error` when the file cannot be written.
    bool WriteOdt(const std::string& path, std::string& error) const;
    // A4 pages; pictures wider or taller than the page are scaled down to
    // fit it. `pages` receives the number of pages written.
    bool WritePdf(const std::string& path, std::string& error, int* pages = nullptr) const;

private:
    const DocumentModel& model_;
};

} // namespace docpanel
