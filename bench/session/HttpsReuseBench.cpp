// Ten HTTPS calls to a loopback server on one client: the time per call when
// the connection is kept between calls, against a fresh connection (and TLS
// handshake) for every call. Prints both and their ratio.
#include "dataport/ws/CQVSoapHttp.h"
#include "dataport/ws/SoapRuntime.h"
#include "dataport/ws/qvwsuser.h"
#include "dataport_ws_peer/SoapPeer.h"
#include "dataport_ws_peer/TestCertificate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

constexpr int kCalls = 10;
// An odd count, so the median is a real middle round: index 3 of the 7 sorted ones.
constexpr int kRounds = 7;

// Median time per call over the rounds, in milliseconds.
double PerCall(qvwsuser::CqvwsuserT& client, bool fresh) {
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        // Dropped before the clock starts, so no round inherits a connection from the one before.
        // In kept mode the first call therefore still pays for the handshake, spread over ten
        // calls: with 2 ms per handshake and 0.1 ms per call, kept gives 0.3 ms and fresh 2.1 ms.
        dataport::ws::CQVSoapHttp::DropKeptConnections();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i) {
            if (fresh)
                dataport::ws::CQVSoapHttp::DropKeptConnections();
            int answer = 0;
            // `answer` is reset to 0 before each call, so a reply that leaves it unfilled fails
            // the test too. One failed call abandons the whole measurement with -1, which main
            // tells apart from a time by its sign.
            if (client.HW2(&answer) != dataport::ws::kS_OK || answer != 100) {
                std::fprintf(stderr, "call failed: %s\n", client.GetErrorText().c_str());
                return -1;
            }
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        rounds.push_back(took.count() / kCalls);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

} // namespace

int main() {
    // The process id in the name keeps benches running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("https-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "server.pem").string(), key = (dir / "server.key").string();
    if (!wstest::MakeCertificate(cert, key)) {
        std::fprintf(stderr, "no certificate\n");
        return 1;
    }
    int status = 0;
    {
        // The inner block destroys the client first, then the peer, both before the folder holding
        // the certificate and key is removed.
        wstest::SoapPeer peer(cert, key);
        qvwsuser::CqvwsuserT client("https://" + peer.HostPort() + qvwsuser::kServicePath, "urn:bench");
        client.SetTls(dataport::ws::TlsOptions{true, cert});
        client.SetOfflineCheck(false);
        const double kept = PerCall(client, false);
        const double fresh = PerCall(client, true);
        // Catches the -1 of a failed measurement, and keeps a zero out of the division for the
        // ratio.
        if (kept <= 0 || fresh <= 0) {
            status = 1;
        } else {
            std::printf("HTTPS call, connection kept:      %8.3f ms per call (%d calls, median of %d)\n",
                        kept, kCalls, kRounds);
            std::printf("HTTPS call, new connection each:  %8.3f ms per call\n", fresh);
            std::printf("ratio new/kept: %.1fx\n", fresh / kept);
        }
    }
    std::filesystem::remove_all(dir);
    return status;
}
