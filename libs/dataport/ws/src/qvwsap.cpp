// Access points and their client factories. A client carries the access
// point as its session hook, so the access point outlives its clients.
#include "dataport/ws/qvwsap.h"

#include "dataport/ws/qvwsbg.h"
#include "dataport/ws/qvwsgen.h"
#include "dataport/ws/qvwslivedata.h"
#include "dataport/ws/qvwsuser.h"

namespace dataport::ws {

void qvwsap::SetServerIp(const std::string& hostAndPort) {
    std::lock_guard lock(m_mutex);
    m_server = hostAndPort;
}

std::string qvwsap::GetServerIp() const {
    std::lock_guard lock(m_mutex);
    return m_server;
}

void qvwsap::SetHttps(bool https) {
    std::lock_guard lock(m_mutex);
    m_https = https;
}

bool qvwsap::GetHttps() const {
    std::lock_guard lock(m_mutex);
    return m_https;
}

void qvwsap::SetCVal(const std::string& value) {
    std::lock_guard lock(m_mutex);
    m_cval = value;
}

std::string qvwsap::GetCVal() const {
    std::lock_guard lock(m_mutex);
    return m_cval;
}

void qvwsap::SetCookie(const std::string& cookie) {
    std::lock_guard lock(m_mutex);
    m_cookie = cookie;
}

void qvwsap::SetServiceNamespace(const std::string& ns) {
    std::lock_guard lock(m_mutex);
    m_namespace = ns;
}

// Reads and clears the flag in one locked step, so a success is reported once: a second call
// returns false unless another request has succeeded in between.
bool qvwsap::TestRequestSuccess() {
    std::lock_guard lock(m_mutex);
    const bool recent = m_recentSuccess;
    m_recentSuccess = false;
    return recent;
}

std::string qvwsap::ServiceUrl(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    return std::string(m_https ? "https://" : "http://") + m_server + path;
}

std::string qvwsap::GetCookie() {
    std::lock_guard lock(m_mutex);
    return m_cookie;
}

// A failed request leaves the flag as it is, so it does not hide an earlier success that
// TestRequestSuccess has yet to report.
void qvwsap::OnRequestEnd(bool succeeded) {
    if (!succeeded)
        return;
    std::lock_guard lock(m_mutex);
    m_recentSuccess = true;
}

// The value stored here is what Create hands to the clients it makes afterwards.
void qvwsap::OnClientResponse(const std::string& value) {
    SetCVal(value);
}

// Settings are read at creation, so a server or namespace set later reaches only clients created
// after that. The template is defined in this source file, which is why each service has a factory
// here.
template <class Client> std::unique_ptr<Client> qvwsap::Create(const char* path) {
    std::string ns;
    std::string cval;
    {
        // The lock ends with this block because ServiceUrl takes the same mutex; holding it any
        // longer would lock it twice on one thread.
        std::lock_guard lock(m_mutex);
        ns = m_namespace;
        cval = m_cval;
    }
    auto client = std::make_unique<Client>(ServiceUrl(path), ns);
    client->SetOfflineCheck(true);
    client->SetClientValue(cval);
    client->SetSessionHook(this);
    return client;
}

std::unique_ptr<qvwsuser::CqvwsuserT> qvwsap::CreateQVWsUser() {
    return Create<qvwsuser::CqvwsuserT>(qvwsuser::kServicePath);
}
std::unique_ptr<qvwsgen::CqvwsgenT> qvwsap::CreateQVWsGen() {
    return Create<qvwsgen::CqvwsgenT>(qvwsgen::kServicePath);
}
std::unique_ptr<qvwsbg::CqvwsbgT> qvwsap::CreateQVWsBg() {
    return Create<qvwsbg::CqvwsbgT>(qvwsbg::kServicePath);
}
std::unique_ptr<qvwslivedata::CqvwslivedataT> qvwsap::CreateQVWsLiveData() {
    return Create<qvwslivedata::CqvwslivedataT>(qvwslivedata::kServicePath);
}

qvwsaps& qvwsaps::Instance() {
    static qvwsaps instance;
    return instance;
}

} // namespace dataport::ws
