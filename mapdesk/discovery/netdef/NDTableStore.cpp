// The network definition table's writes: server first, then the settings.
#include "discovery/NetDefStore.h"

#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "dataport/ws/qvwsap.h"
#include "dataport/ws/qvwsgen.h"

namespace discovery::netdef {

namespace {

// Keeps network definition rows in step between a web service and the workspace's own store. In a
// shared workspace a save or removal goes to the server through the writer first, and the store is
// touched once the server has agreed; otherwise the store alone changes. Offline mode blocks these
// writes in a shared workspace. WebServiceWriter sends its requests through one wrapper that turns
// failures into error text.
constexpr const char* kOffline =
    "Failed to continue this operation because the mapdesk is currently in offline mode.";
constexpr const char* kUnknown = "Unknown error.";

qvwsgen::ap_nd Entity(const NDTableRow& row) {
    qvwsgen::ap_nd e;
    e.id = row.serverId;
    e.hostnameexpression = row.hostnameExpression;
    e.isregularexpression = row.isRegularExpression ? 1 : 0;
    e.ipranges = row.ipRanges;
    e.devicetype = row.deviceType;
    e.driverid = row.driverId;
    return e;
}

class WebServiceWriter : public NDServerWriter {
public:
    // serverId is assigned only after a call that did not fail, so the caller's value survives an
    // error.
    bool Add(const NDTableRow& row, int& serverId, std::string& error) override {
        return Call(error, [&](qvwsgen::CqvwsgenT& c) {
            int id = 0;
            if (c.AddNd(Entity(row), &id) < 0)
                return false;
            serverId = id;
            return true;
        });
    }
    bool Modify(const NDTableRow& row, std::string& error) override {
        return Call(error, [&](qvwsgen::CqvwsgenT& c) {
            bool done = false;
            // Success takes both a non-negative call result and the done flag set by the call.
            return c.ModifyNd(Entity(row), &done) >= 0 && done;
        });
    }
    bool Remove(const std::vector<NDTableRow>& rows, std::string& error) override {
        return Call(error, [&](qvwsgen::CqvwsgenT& c) {
            std::vector<qvwsgen::ap_nd> entities;
            // Each entity for deletion carries the id, flag and type; the hostname, ranges and
            // driver keep their defaults.
            for (const NDTableRow& r : rows) {
                qvwsgen::ap_nd e;
                e.id = r.serverId;
                e.isregularexpression = r.isRegularExpression ? 1 : 0;
                e.devicetype = r.deviceType;
                entities.push_back(e);
            }
            bool done = false;
            return c.DeleteNd(entities, &done) >= 0 && done;
        });
    }

private:
    // Runs one request on a client obtained for it. A false from the callback takes its text from
    // that client, and an exception becomes the unknown-error text, so none reaches the writer's
    // callers.
    template <class F> static bool Call(std::string& error, F&& call) {
        error.clear();
        try {
            auto client = dataport::ws::qvwsaps::Instance().getMainAp().CreateQVWsGen();
            if (!client) {
                error = kUnknown;
                return false;
            }
            if (!call(*client)) {
                error = client->GetErrorText();
                return false;
            }
            return true;
        } catch (...) {
            error = kUnknown;
            return false;
        }
    }
};

bool Shared() {
    return QVEnvironment::Instance()->IsShareWorkspace();
}

std::string StoreReason() {
    const std::string reason = QVLastError::Instance()->GetLastErrorText();
    return reason.empty() ? std::string(kUnknown) : reason;
}

} // namespace

std::unique_ptr<NDServerWriter> MakeWebServiceWriter() {
    return std::make_unique<WebServiceWriter>();
}

NDTableStore::NDTableStore(std::unique_ptr<NDServerWriter> writer) : m_writer(std::move(writer)) {}
NDTableStore::~NDTableStore() = default;

NDServerWriter& NDTableStore::Writer() {
    // Created on first need: a writer passed to the constructor stays in use, and work in an
    // unshared workspace creates none.
    if (!m_writer)
        m_writer = MakeWebServiceWriter();
    return *m_writer;
}

bool NDTableStore::SaveNDRow(NDTableRow& row, bool add, std::string& error) {
    error.clear();
    KOMPlus* store = KOMPlus::Instance();
    if (!store->IsAttached()) {
        error = "No workspace is open.";
        return false;
    }
    // The work is done on a copy, so the caller's row, server id included, stays unchanged on
    // failure.
    NDTableRow stored = row;
    if (Shared()) {
        if (QVEnvironment::Instance()->IsOffline()) {
            error = kOffline;
            return false;
        }
        if (add) {
            int serverId = 0;
            if (!Writer().Add(stored, serverId, error))
                return false;
            // The id must be set before the local write, as the stored row carries it and the undo
            // below sends it to name the server row.
            stored.serverId = serverId;
        } else if (!Writer().Modify(stored, error)) {
            return false;
        }
    }
    const bool done = add ? store->AddNDTableRow(stored) : store->ModifyNDTableRow(stored);
    if (!done) {
        error = StoreReason();
        if (Shared() && add) {
            // The server holds a row this workspace does not: take it back.
            std::string undoError;
            // A failed undo is appended to the store's reason, so the message tells of both
            // problems. The save counts as failed either way.
            if (!Writer().Remove({stored}, undoError))
                error += " The row the server took could not be removed from it again: " +
                         (undoError.empty() ? std::string(kUnknown) : undoError);
        }
        return false;
    }
    row = stored;
    return true;
}

// serverRefused means that nothing was deleted locally. When it is not set, errors holds one text
// for each row the store could not delete.
NDTableStore::RemoveResult NDTableStore::RemoveNDRows(const std::vector<NDTableRow>& rows) {
    RemoveResult result;
    if (rows.empty())
        return result;
    if (Shared()) {
        std::string error;
        if (QVEnvironment::Instance()->IsOffline()) {
            result.serverRefused = true;
            result.errors.push_back(kOffline);
            return result;
        }
        if (!Writer().Remove(rows, error)) {
            result.serverRefused = true;
            result.errors.push_back(error.empty() ? std::string(kUnknown) : error);
            return result;
        }
    }
    // A failure does not stop the loop: with three rows and one failure, two are gone and errors
    // has one entry.
    for (const NDTableRow& r : rows)
        if (!KOMPlus::Instance()->DeleteNDTableRow(r))
            result.errors.push_back(StoreReason());
    return result;
}

} // namespace discovery::netdef
