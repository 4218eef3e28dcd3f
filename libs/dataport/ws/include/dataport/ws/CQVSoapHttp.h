// The HTTP exchange under every web-service call: one POST over libcurl with
// the caller's extra header lines, the reply's status, headers and body kept
// for the client to read. HTTPS verifies the server certificate unless the
// TLS options say otherwise. Connections to a server are kept between calls
// (also between clients), so a call to a known HTTPS server makes no new
// handshake; a request in flight gives up at once when its thread's cancel
// flag is set.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <string>

namespace dataport::ws {

struct TlsOptions {
    bool verifyPeer = true; // certificate chain and host name
    std::string caFile;     // empty: the system's trust store
};

// How requests reach the server: 0 directly, 1 through the system's proxy
// (the environment), 2 through the proxy named here.
struct ProxyOptions {
    int mode = 1;
    std::string address;
    long port = 0;
    std::string user;
    std::string password;
};

// Everything one request needs besides the URL.
struct RequestData {
    std::string method = "POST";
    int port = 0;             // 0: the URL's own port or the scheme's default
    std::string extraHeaders; // "Name:value\r\n" lines, sent in this order
    std::string body;
    std::string contentType = "text/xml; charset=utf-8";
    bool followRedirects = true;
    std::size_t blockSize = 4096;
    unsigned timeoutMs = 10000;
    // Largest reply body taken; 0: the reply limit of SoapRuntime (the
    // "Appliance" MaxReplyMB setting). A larger reply fails the exchange.
    std::size_t maxReplyBytes = 0;
};

// While it lives, requests made on this thread give up as soon as the flag is
// set (the caller sees a failed exchange with a "cancelled" error). Nests.
class ScopedCancelFlag {
public:
    explicit ScopedCancelFlag(const std::atomic<bool>* flag);
    ~ScopedCancelFlag();
    ScopedCancelFlag(const ScopedCancelFlag&) = delete;
    ScopedCancelFlag& operator=(const ScopedCancelFlag&) = delete;
    // The flag of the innermost live guard on this thread, or null.
    static const std::atomic<bool>* Current();

private:
    const std::atomic<bool>* m_previous;
};

constexpr const char* kCancelledText = "the request was cancelled.";

// What failed, in an engineer's words, for a libcurl result code.
std::string TransportFailureText(int code, const std::string& url);

// The address as it may be shown or logged: a user name and password written
// into it ("https://user:secret@host/") are left out.
std::string UrlWithoutUserInfo(const std::string& url);

class CQVSoapHttp {
public:
    CQVSoapHttp();
    ~CQVSoapHttp();
    CQVSoapHttp(const CQVSoapHttp&) = delete;
    CQVSoapHttp& operator=(const CQVSoapHttp&) = delete;

    void SetURL(const std::string& url) { m_url = url; }
    const std::string& GetURL() const { return m_url; }
    void SetOnlySend(bool onlySend) { m_onlySend = onlySend; }
    void SetTls(const TlsOptions& tls) { m_tls = tls; }
    void SetProxy(const ProxyOptions& proxy) { m_proxy = proxy; }

    // True when the exchange completed with a 2xx status. With send-only on,
    // the reply is not awaited beyond the time-out of the connection.
    bool Navigate(const std::string& url, const RequestData& request);

    int GetStatus() const { return m_status; }
    const char* GetBody() const { return m_body.data(); }
    std::size_t GetBodyLength() const { return m_body.size(); }
    // Header names compare without regard to case; false when absent.
    bool GetHeaderValue(const std::string& name, std::string& value) const;
    const std::string& GetErrorMessage() const { return m_error; }
    void WriteDebugLog(const std::string& line);
    // Connections opened since the process started (for tests and the
    // benchmark: a kept connection opens none).
    static long ConnectionsOpened();
    // Closes every kept connection (a server that went away, tests).
    static void DropKeptConnections();

private:
    std::string m_url;
    bool m_onlySend = false;
    TlsOptions m_tls;
    ProxyOptions m_proxy;
    int m_status = 0;
    std::string m_body;
    std::map<std::string, std::string> m_headers; // lower-case names
    std::string m_error;
};

} // namespace dataport::ws
