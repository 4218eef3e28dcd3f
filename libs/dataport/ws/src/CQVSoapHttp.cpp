// libcurl under the web-service transport. One easy handle per exchange keeps
// clients independent across threads (the keep-alive thread has its own).
#include "dataport/ws/CQVSoapHttp.h"

#include <curl/curl.h>
#include <log4cpp/Category.hh>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace dataport::ws {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

size_t OnBody(char* ptr, size_t size, size_t n, void* user) {
    static_cast<std::string*>(user)->append(ptr, size * n);
    return size * n;
}

size_t OnHeader(char* ptr, size_t size, size_t n, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    std::string line(ptr, size * n);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear(); // a redirect or 100-continue starts a new header block
        return size * n;
    }
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        auto trim = [](std::string v) {
            const auto b = v.find_first_not_of(" \t\r\n");
            const auto e = v.find_last_not_of(" \t\r\n");
            return b == std::string::npos ? std::string() : v.substr(b, e - b + 1);
        };
        (*headers)[Lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
    }
    return size * n;
}

} // namespace

CQVSoapHttp::CQVSoapHttp() {
    GlobalInit();
}
CQVSoapHttp::~CQVSoapHttp() = default;

bool CQVSoapHttp::Navigate(const std::string& url, const RequestData& request) {
    m_status = 0;
    m_body.clear();
    m_headers.clear();
    m_error.clear();

    CURL* curl = curl_easy_init();
    if (!curl) {
        m_error = "Cannot start an HTTP request";
        return false;
    }
    curl_slist* headers = nullptr;
    std::string pending = request.extraHeaders;
    for (std::size_t pos = 0; pos < pending.size();) {
        auto end = pending.find("\r\n", pos);
        if (end == std::string::npos)
            end = pending.size();
        if (end > pos)
            headers = curl_slist_append(headers, pending.substr(pos, end - pos).c_str());
        pos = end + 2;
    }
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    // libcurl would otherwise announce "Expect: 100-continue" for large bodies.
    headers = curl_slist_append(headers, "Expect:");

    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.port > 0)
        curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(request.port));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE,
                     static_cast<long>(std::max<std::size_t>(request.blockSize, 1024)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, m_tls.verifyPeer ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, m_tls.verifyPeer ? 2L : 0L);
    if (!m_tls.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_tls.caFile.c_str());
    if (m_proxy.mode == 0) {
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
    } else if (m_proxy.mode == 1 && !std::getenv("no_proxy") && !std::getenv("NO_PROXY")) {
        // A server on this machine is never reached through the system's proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    } else if (m_proxy.mode == 2 && !m_proxy.address.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, m_proxy.address.c_str());
        if (m_proxy.port > 0)
            curl_easy_setopt(curl, CURLOPT_PROXYPORT, m_proxy.port);
        if (!m_proxy.user.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, m_proxy.user.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, m_proxy.password.c_str());
        }
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_headers);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    m_status = static_cast<int>(status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        m_error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        if (m_onlySend && rc == CURLE_OPERATION_TIMEDOUT && m_status == 0)
            return true; // sent; nobody waits for the reply
        return false;
    }
    if (m_status < 200 || m_status > 299) {
        m_error = "HTTP status " + std::to_string(m_status);
        return false;
    }
    return true;
}

bool CQVSoapHttp::GetHeaderValue(const std::string& name, std::string& value) const {
    const auto it = m_headers.find(Lower(name));
    if (it == m_headers.end()) {
        value.clear();
        return false;
    }
    value = it->second;
    return true;
}

void CQVSoapHttp::WriteDebugLog(const std::string& line) {
    log4cpp::Category::getInstance("soap").debug(line);
}

} // namespace dataport::ws
