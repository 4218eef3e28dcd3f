// A host-name lookup that never holds the window thread: the system's
// resolver runs on a thread of its own and the answer comes back as a call on
// the window thread, or the time limit does when the resolver is slower.
#pragma once

#include "netprims/IpAddress.h"

#include <functional>
#include <optional>
#include <string>

class QObject;

namespace shell {

class HostLookup {
public:
    enum class Outcome { Found, NotFound, TimedOut };
    struct Result {
        Outcome outcome = Outcome::NotFound;
        std::optional<IpAddress> address; // with Found
    };
    // Gives the first IPv4 address of a name, or none; it may block.
    using Resolver = std::function<std::optional<IpAddress>(const std::string&)>;
    using Done = std::function<void(const Result&)>;

    // Stands another resolver in for the system's (tests); empty restores it.
    static void SetResolver(Resolver resolver);
    // The system's: getaddrinfo for IPv4.
    static std::optional<IpAddress> SystemResolve(const std::string& name);

    // Returns at once. done is called once, on context's thread, with the
    // answer or with TimedOut after timeoutMs, whichever is first; not at all
    // when context is gone by then. A resolver that answers late finishes on
    // its own thread and its answer is dropped.
    static void Start(const std::string& name, int timeoutMs, QObject* context, Done done);
};

} // namespace shell
