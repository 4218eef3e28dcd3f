// The access point to the workspace server's web services: the server
// address, HTTPS, the session's client value and cookie, and the factories
// that create one client per call. qvwsaps holds the program's main one.
#pragma once

#include "dataport/ws/CQVSoapSocketClientT.h"

#include <memory>
#include <mutex>
#include <string>

namespace qvwsuser {
class CqvwsuserT;
}
namespace qvwsgen {
class CqvwsgenT;
}
namespace qvwsbg {
class CqvwsbgT;
}
namespace qvwslivedata {
class CqvwslivedataT;
}

namespace dataport::ws {

constexpr const char* kDefaultServiceNamespace = "http://www.quorvane.com/mainyard/webservices";

class qvwsap : public ISoapSessionHook {
public:
    qvwsap() = default;
    qvwsap(const qvwsap&) = delete;
    qvwsap& operator=(const qvwsap&) = delete;

    // "host:port" as the session holds it.
    void SetServerIp(const std::string& hostAndPort);
    std::string GetServerIp() const;
    void SetHttps(bool https);
    bool GetHttps() const;
    void SetCVal(const std::string& value);
    std::string GetCVal() const;
    void SetCookie(const std::string& cookie);
    void SetServiceNamespace(const std::string& ns);
    // True when a request through this access point has succeeded since the
    // previous question.
    bool TestRequestSuccess();

    // "http[s]://host:port" + path.
    std::string ServiceUrl(const std::string& path) const;

    std::unique_ptr<qvwsuser::CqvwsuserT> CreateQVWsUser();
    std::unique_ptr<qvwsgen::CqvwsgenT> CreateQVWsGen();
    std::unique_ptr<qvwsbg::CqvwsbgT> CreateQVWsBg();
    std::unique_ptr<qvwslivedata::CqvwslivedataT> CreateQVWsLiveData();

    // ISoapSessionHook
    std::string GetCookie() override;
    void OnRequestBegin() override {}
    void OnRequestEnd(bool succeeded) override;
    void OnClientResponse(const std::string& value) override;

private:
    template <class Client> std::unique_ptr<Client> Create(const char* path);

    mutable std::mutex m_mutex; // the main access point is shared with the keep-alive thread
    std::string m_server;
    bool m_https = false;
    std::string m_cval;
    std::string m_cookie;
    std::string m_namespace = kDefaultServiceNamespace;
    bool m_recentSuccess = false;
};

class qvwsaps {
public:
    static qvwsaps& Instance();
    qvwsap& getMainAp() { return m_main; }

private:
    qvwsap m_main;
};

} // namespace dataport::ws
