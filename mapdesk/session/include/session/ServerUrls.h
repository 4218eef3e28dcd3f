// Addresses of the workspace server's own web pages, opened in the default
// browser: the download page, the administration pages and the redirect page
// whose query travels enciphered.
#pragma once

#include <string>

namespace session {

struct ServerAddress {
    std::string host;
    int port = 0; // 0: no port part
    bool https = false;
};

class ServerUrls {
public:
    // The settings key of the redirect cipher's key (section "Appliance").
    static constexpr const char* kRedirectKeySection = "Appliance";
    static constexpr const char* kRedirectKeyKey = "RedirectKey";

    // From the global settings' server, port and HTTPS flag.
    static ServerAddress Current();
    // "http[s]://host[:port]"
    static std::string Base(const ServerAddress& a);
    static std::string DownloadUrl(const ServerAddress& a);
    static std::string AdministrationUrl(const ServerAddress& a);
    // The redirect page for the current user; the query names the user and
    // the id, enciphered as a whole. The password never goes into it.
    static std::string BuildServerLogUrl(const std::string& id);
    static std::string BuildServerLogUrl(const ServerAddress& a, const std::string& user,
                                         const std::string& id, const std::string& key);
    // AES-256-GCM under SHA-256(key), as lower-case hex of nonce, text and tag.
    static std::string EncipherQuery(const std::string& query, const std::string& key);
    static bool DecipherQuery(const std::string& hex, const std::string& key, std::string& query);
};

} // namespace session
