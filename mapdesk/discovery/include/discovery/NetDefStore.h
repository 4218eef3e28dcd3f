// Writing the network definition table: every row goes to the workspace
// settings and, in a shared workspace, first to the workspace server. The
// server is asked through a writer that tests replace.
#pragma once

#include "dataport/KOMPlus.h"

#include <memory>
#include <string>
#include <vector>

namespace discovery::netdef {

// The server side of the table in a shared workspace.
class NDServerWriter {
public:
    virtual ~NDServerWriter() = default;
    // On success serverId is the server's id of the new row.
    virtual bool Add(const NDTableRow& row, int& serverId, std::string& error) = 0;
    virtual bool Modify(const NDTableRow& row, std::string& error) = 0;
    virtual bool Remove(const std::vector<NDTableRow>& rows, std::string& error) = 0;
};

// The writer over the general web service of the main access point.
std::unique_ptr<NDServerWriter> MakeWebServiceWriter();

class NDTableStore {
public:
    // A null writer means the web-service writer.
    explicit NDTableStore(std::unique_ptr<NDServerWriter> writer = nullptr);
    ~NDTableStore();

    // Stores one row (added when add is set: the row takes its ids).
    // false with the reason in error; the row is then stored nowhere new.
    bool SaveNDRow(NDTableRow& row, bool add, std::string& error);

    struct RemoveResult {
        bool serverRefused = false;      // nothing was removed
        std::vector<std::string> errors; // every failure, one line each
        bool ok() const { return !serverRefused && errors.empty(); }
    };
    // Removes the rows: from the server first (all in one call) and, only
    // when that succeeded, from the workspace settings one by one.
    RemoveResult RemoveNDRows(const std::vector<NDTableRow>& rows);

private:
    NDServerWriter& Writer();
    std::unique_ptr<NDServerWriter> m_writer;
};

} // namespace discovery::netdef
