// The generic device page's SNMP query: the device's system name and its
// interface table, read on a worker thread so that the page never waits on
// a device. The worker keeps its answer in a state it shares with the page
// and posts a message to the page's window; a page that has gone leaves the
// state to the worker, which frees it.
#pragma once

#include "devicedata/GenericDeviceRules.h"

#include "iptools/Snmp.h"
#include "win32/Messages.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace devicedata::generic {

struct SnmpQueryAnswer {
    bool ok = false; // the interface table was read
    bool sysNameRead = false;
    std::string sysName;
    SnmpMaps maps;
    std::string error; // why not (names no secret)
};

class SnmpQuery {
public:
    SnmpQuery() = default;
    ~SnmpQuery(); // cancels a query still running
    SnmpQuery(const SnmpQuery&) = delete;
    SnmpQuery& operator=(const SnmpQuery&) = delete;

    // Starts a query; when it ends, `message` is posted to `window`. False
    // while another query runs.
    bool Start(const iptools::SnmpTarget& target, bool withSysName, HWND window, UINT message);
    bool IsRunning() const;
    // The answer of the query that ended (once; later calls give none).
    std::unique_ptr<SnmpQueryAnswer> TakeAnswer();

    // What one query reads, on the calling thread (the worker's body).
    static SnmpQueryAnswer Read(const iptools::SnmpTarget& target, bool withSysName,
                                const std::atomic<bool>* cancel);

private:
    struct State {
        std::mutex lock;
        std::unique_ptr<SnmpQueryAnswer> answer;
        std::atomic<bool> running{false};
        std::atomic<bool> cancel{false};
    };
    std::shared_ptr<State> m_state;
};

} // namespace devicedata::generic
