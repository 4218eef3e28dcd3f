// The process-wide record of long work holding the workspace data. Holders
// come and go on any thread (the window thread starts an import, a worker
// may hold its own), so the record is guarded by a mutex.
#include "benchbase/WorkspaceUse.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Holders {
    std::mutex lock;
    std::vector<const WorkspaceUse*> order;
    std::vector<std::string> names;
};

Holders& Record() {
    static Holders holders;
    return holders;
}

} // namespace

WorkspaceUse::WorkspaceUse(std::string what) : m_what(std::move(what)) {
    Holders& h = Record();
    std::lock_guard<std::mutex> hold(h.lock);
    h.order.push_back(this);
    h.names.push_back(m_what);
}

WorkspaceUse::~WorkspaceUse() {
    Holders& h = Record();
    std::lock_guard<std::mutex> hold(h.lock);
    const auto it = std::find(h.order.begin(), h.order.end(), this);
    if (it == h.order.end())
        return;
    h.names.erase(h.names.begin() + (it - h.order.begin()));
    h.order.erase(it);
}

bool WorkspaceUse::InUse() {
    Holders& h = Record();
    std::lock_guard<std::mutex> hold(h.lock);
    return !h.order.empty();
}

std::string WorkspaceUse::What() {
    Holders& h = Record();
    std::lock_guard<std::mutex> hold(h.lock);
    return h.names.empty() ? std::string() : h.names.front();
}
