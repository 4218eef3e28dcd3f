// The host-name lookup off the window thread. getaddrinfo cannot be
// interrupted, so each lookup has a detached thread that hands its answer to
// a promise; a watcher owned by the caller's object takes the answer or the
// time-out, and going with that object it drops whatever comes later.
#include "shell/HostLookup.h"

#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>
#include <thread>

namespace shell {
namespace {

std::mutex g_resolverMutex;
HostLookup::Resolver g_resolver;

HostLookup::Resolver CurrentResolver() {
    std::lock_guard lock(g_resolverMutex);
    return g_resolver ? g_resolver : HostLookup::Resolver(&HostLookup::SystemResolve);
}

using Answer = std::optional<IpAddress>;

} // namespace

void HostLookup::SetResolver(Resolver resolver) {
    std::lock_guard lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}

std::optional<IpAddress> HostLookup::SystemResolve(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const IpAddress ip(ntohl(in->sin_addr.s_addr));
    freeaddrinfo(found);
    return ip;
}

void HostLookup::Start(const std::string& name, int timeoutMs, QObject* context, Done done) {
    auto* watcher = new QFutureWatcher<Answer>(context);
    // Both the answer and the timer end here; only the first one counts.
    auto finish = [watcher, done = std::move(done), called = false](const Result& result) mutable {
        if (called)
            return;
        called = true;
        watcher->disconnect();
        watcher->deleteLater();
        done(result);
    };
    auto shared = std::make_shared<decltype(finish)>(std::move(finish));
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, shared] {
        const QFuture<Answer> future = watcher->future();
        const Answer answer = future.resultCount() > 0 ? future.result() : Answer();
        (*shared)(answer ? Result{Outcome::Found, answer} : Result{Outcome::NotFound, std::nullopt});
    });
    QTimer::singleShot(timeoutMs, watcher, [shared] { (*shared)(Result{Outcome::TimedOut, std::nullopt}); });

    QPromise<Answer> promise;
    watcher->setFuture(promise.future());
    std::thread([promise = std::move(promise), resolve = CurrentResolver(), name]() mutable {
        promise.start();
        promise.addResult(resolve(name));
        promise.finish();
    }).detach();
}

} // namespace shell
