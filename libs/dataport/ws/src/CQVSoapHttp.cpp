// libcurl under the web-service transport. Each exchange runs on a channel
// (a multi handle with one easy handle) taken from a pool keyed by server and
// TLS settings; the multi handle keeps its connections, so the next call to
// that server reuses them. Channels are never shared by two threads at once.
#include "dataport/ws/CQVSoapHttp.h"

#include "dataport/ws/SoapRuntime.h"

#include <curl/curl.h>
#include <log4cpp/Category.hh>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

namespace dataport::ws {
namespace {

// Kept per thread, so a flag set through ScopedCancelFlag reaches only the exchanges run by that
// same thread. Null means that the exchange cannot be cancelled.
thread_local const std::atomic<bool>* t_cancel = nullptr;
// Sum of libcurl's count of new connections over the exchanges; one served by a kept connection
// adds 0. It is atomic because several threads may finish exchanges at once.
std::atomic<long> g_connectionsOpened{0};

// libcurl wants its global set-up done before other use. call_once also makes a second thread that
// arrives meanwhile wait until the set-up has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Owns both handles; copying is barred because two owners would free them twice. Either handle may
// be null after construction, which Navigate checks. Destroying the multi handle also closes the
// connections it keeps.
struct Channel {
    std::string key;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    Channel() : multi(curl_multi_init()), easy(curl_easy_init()) {}
    ~Channel() {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
};

// Idle channels, most recently used last; a few per server are kept.
class ChannelPool {
public:
    static ChannelPool& Instance() {
        static ChannelPool pool;
        return pool;
    }
    // A matching channel is moved out of the idle list under the lock, so no second thread can get
    // it while it is in use. The search runs from the back to prefer the channel used last, whose
    // connection is the likeliest to be still open. Without a match a new channel is made, outside
    // the lock.
    std::unique_ptr<Channel> Take(const std::string& key) {
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it)
                if ((*it)->key == key) {
                    std::unique_ptr<Channel> ch = std::move(*it);
                    // A reverse iterator's base() points one element past the one it denotes, so
                    // the step forward comes first. For the last of three channels it.base() is
                    // end(), while std::next(it).base() is index 2, the element to erase.
                    m_idle.erase(std::next(it).base());
                    return ch;
                }
        }
        auto ch = std::make_unique<Channel>();
        ch->key = key;
        return ch;
    }
    void Give(std::unique_ptr<Channel> ch) {
        // Declared before the lock so that it is destroyed after the unlock; closing an old
        // connection then does not hold up other threads at the pool.
        std::unique_ptr<Channel> dropped;
        std::lock_guard lock(m_mutex);
        m_idle.push_back(std::move(ch));
        // The limit counts the channels of all servers together. Giving back a ninth idle channel
        // pushes out the front one, which has been idle longest.
        if (m_idle.size() > kMaxIdle) {
            dropped = std::move(m_idle.front());
            m_idle.pop_front();
        }
    }
    void Clear() {
        // The same order as in Give: the channels swapped in here are destroyed only once the
        // mutex is free.
        std::deque<std::unique_ptr<Channel>> gone;
        std::lock_guard lock(m_mutex);
        gone.swap(m_idle);
    }

private:
    static constexpr std::size_t kMaxIdle = 8;
    std::mutex m_mutex;
    std::deque<std::unique_ptr<Channel>> m_idle;
};

// Scheme, host and port of the URL, and what decides whether a kept
// connection may serve the request.
std::string ChannelKey(const std::string& url, int port, const TlsOptions& tls, const ProxyOptions& proxy) {
    // Anything that must keep two requests off the same connection belongs in this key. With port
    // 0, verification on, no CA file and proxy mode 0 with an empty address and port 0, the server
    // part is followed by "|0|v|0:0". A URL without "://" goes in whole.
    const auto scheme = url.find("://");
    const auto pathStart = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    return Lower(url.substr(0, pathStart)) + "|" + std::to_string(port) + "|" + (tls.verifyPeer ? "v" : "-") +
           tls.caFile + "|" + std::to_string(proxy.mode) + proxy.address + ":" + std::to_string(proxy.port);
}
// The reply body as it arrives, refused once it passes the reply limit: a
// hostile or broken server cannot make the program hold more than that. A
// "qvz1" body may exceed its inflated size by deflate's own framing.
struct BodySink {
    // Both pointers refer to members of the CQVSoapHttp that runs the exchange. The headers are
    // complete when the first body bytes arrive, so the encoding and the announced length can be
    // looked up from there.
    std::string* body;
    const std::map<std::string, std::string>* headers;
    std::size_t limit;
    bool tooLarge = false;

    // For a limit of 268435456 bytes (256 MB) a "qvz1" body may take 268435456 + 268435 + 1024 =
    // 268704915 bytes. The inflated text is held to the plain limit later, in Qvz1Decode.
    std::size_t Cap() const {
        const auto enc = headers->find("qv-response-encoding");
        if (enc != headers->end() && enc->second == "qvz1")
            return limit + limit / 1000 + 1024;
        return limit;
    }
};

size_t OnBody(char* ptr, size_t size, size_t n, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t cap = sink->Cap();
    // An announced length above the cap is refused before a byte is stored. A missing or
    // unreadable length (strtoull gives 0) passes here and is caught by the running count below.
    if (sink->body->empty()) {
        const auto length = sink->headers->find("content-length");
        if (length != sink->headers->end() && std::strtoull(length->second.c_str(), nullptr, 10) > cap) {
            sink->tooLarge = true;
            return 0;
        }
    }
    // Written as a subtraction so that no sum can overflow. It cannot wrap below zero, because
    // every earlier append has passed the same test.
    if (size * n > cap - sink->body->size()) {
        sink->tooLarge = true;
        return 0; // libcurl ends the transfer with a write error
    }
    sink->body->append(ptr, size * n);
    return size * n;
}

// libcurl hands over one complete header line per call, without a terminating zero, hence the
// explicit length. Names are stored in lower case for GetHeaderValue, and a repeated name keeps
// its last value.
size_t OnHeader(char* ptr, size_t size, size_t n, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    std::string line(ptr, size * n);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear(); // a redirect or 100-continue starts a new header block
        return size * n;
    }
    // Only the first colon separates, so a value with colons of its own stays whole. The blank
    // line that ends the block has none and is passed over.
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

// Takes the last '@' within the authority, so a password that itself contains '@' is removed
// entirely. "u:p@srv/a@b" has its authority end at index 7; the search backwards from 6 finds
// index 3 and leaves "srv/a@b", with the '@' of the path untouched.
std::string UrlWithoutUserInfo(const std::string& url) {
    const auto scheme = url.find("://");
    const auto authority = scheme == std::string::npos ? 0 : scheme + 3;
    const auto authorityEnd = url.find_first_of("/?#", authority);
    const auto at = url.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd - 1);
    if (at == std::string::npos || at < authority)
        return url;
    return url.substr(0, authority) + url.substr(at + 1);
}

// Turns a CURLcode into a sentence for the user. The host, with its port if written, is cut from
// the URL after the user info is gone, so a password in the address does not get into the message.
std::string TransportFailureText(int code, const std::string& url) {
    std::string host = UrlWithoutUserInfo(url);
    if (const auto scheme = host.find("://"); scheme != std::string::npos)
        host = host.substr(scheme + 3);
    host = host.substr(0, host.find('/'));
    switch (static_cast<CURLcode>(code)) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "the server name in " + host + " was not found; check the server address.";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "the proxy server's name was not found; check the proxy settings.";
    case CURLE_COULDNT_CONNECT:
        return "the server " + host + " is unreachable (nothing answers at that address and port).";
    case CURLE_OPERATION_TIMEDOUT:
        return "the server " + host + " did not answer in time.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return "the certificate of the server " + host + " was refused (it is not trusted for this address).";
    case CURLE_SSL_CONNECT_ERROR:
        return "a secure (https) connection to " + host +
               " could not be set up; check whether the server uses https.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return "the connection to the server " + host + " broke off.";
    case CURLE_TOO_MANY_REDIRECTS:
        return "the server " + host + " redirected the request too often.";
    default:
        return "the server " + host + " could not be reached.";
    }
}

// The earlier flag is put back by the destructor, so scopes can nest. Only the pointer is kept:
// the flag must outlive the scope, and the scope must end on the thread that opened it.
ScopedCancelFlag::ScopedCancelFlag(const std::atomic<bool>* flag) : m_previous(t_cancel) {
    t_cancel = flag;
}
ScopedCancelFlag::~ScopedCancelFlag() {
    t_cancel = m_previous;
}
const std::atomic<bool>* ScopedCancelFlag::Current() {
    return t_cancel;
}

long CQVSoapHttp::ConnectionsOpened() {
    return g_connectionsOpened.load();
}

// Reaches idle channels only. One that is in use at this moment returns to the pool after its
// exchange, with its connections.
void CQVSoapHttp::DropKeptConnections() {
    ChannelPool::Instance().Clear();
}

CQVSoapHttp::CQVSoapHttp() {
    GlobalInit();
}
CQVSoapHttp::~CQVSoapHttp() = default;

// Runs one exchange from start to end on the calling thread. The outcome is judged only after the
// channel is back in the pool, in the order cancelled, too large, transport error, HTTP status. A
// false return can still leave status, headers and body to read, which the client needs for a
// fault sent with status 500.
bool CQVSoapHttp::Navigate(const std::string& url, const RequestData& request) {
    m_status = 0;
    m_body.clear();
    m_headers.clear();
    m_error.clear();

    std::unique_ptr<Channel> channel =
        ChannelPool::Instance().Take(ChannelKey(url, request.port, m_tls, m_proxy));
    CURL* curl = channel->easy;
    if (!curl || !channel->multi) {
        m_error = "Cannot start an HTTP request";
        return false;
    }
    // Clears the options left by the channel's previous user; libcurl keeps the live connections
    // through a reset.
    curl_easy_reset(curl);
    curl_slist* headers = nullptr;
    std::string pending = request.extraHeaders;
    // Splits the block at each CRLF and skips empty lines. A last line without CRLF is taken up to
    // the end of the text; pos then lies past the size and the loop stops.
    for (std::size_t pos = 0; pos < pending.size();) {
        auto end = pending.find("\r\n", pos);
        if (end == std::string::npos)
            end = pending.size();
        if (end > pos)
            headers = curl_slist_append(headers, pending.substr(pos, end - pos).c_str());
        pos = end + 2;
    }
    // Set explicitly because libcurl would otherwise label a POST body as form data.
    headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    // libcurl would otherwise announce "Expect: 100-continue" for large bodies.
    headers = curl_slist_append(headers, "Expect:");

    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Replaces just the method word in the request line; the POST option below is what makes
    // libcurl send a body.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy this body, so the request must stay alive for the whole exchange. The
    // size is given separately because a deflated body may contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.port > 0)
        curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(request.port));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps the POST and its body across 301, 302 and 303 redirects, where libcurl would otherwise
    // go on without the body.
    curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE,
                     static_cast<long>(std::max<std::size_t>(request.blockSize, 1024)));
    // One figure bounds both the connect phase and the whole exchange, so a slow connect uses up
    // time meant for the reply.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutMs));
    // Keeps libcurl from using signals for its timeouts, which does not work in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, m_tls.verifyPeer ? 1L : 0L);
    // The value 2 asks for a certificate whose name matches the host; both checks follow the one
    // verifyPeer setting.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, m_tls.verifyPeer ? 2L : 0L);
    if (!m_tls.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_tls.caFile.c_str());
    if (m_proxy.mode == 0) {
        // An empty string, unlike an unset option, also switches off proxies named in the
        // environment variables.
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
    // A request without a limit of its own (0) falls under the program-wide one. The sink lives on
    // this stack frame, which is sound because the handle is reset before the function returns.
    BodySink sink{&m_body, &m_headers,
                  request.maxReplyBytes ? request.maxReplyBytes
                                        : SoapRuntime::Instance().Limits().maxInflatedBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_headers);

    // The exchange runs in short polls so that a cancel is noticed at once.
    const std::atomic<bool>* cancel = t_cancel;
    // The code stays at OK when the loop ends by a cancel, so cancelled is tracked on its own.
    // Inside the loop the finished state is tested before the flag: an exchange that is already
    // complete counts as complete.
    CURLcode rc = CURLE_OK;
    bool cancelled = false;
    curl_multi_add_handle(channel->multi, curl);
    for (int running = 1; running;) {
        if (curl_multi_perform(channel->multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (!running)
            break;
        if (cancel && cancel->load()) {
            cancelled = true;
            break;
        }
        // Returns early on network activity and otherwise after 50 ms, which bounds how long a
        // cancel waits on an idle connection.
        curl_multi_poll(channel->multi, nullptr, 0, 50, nullptr);
    }
    int queued = 0;
    // The transfer's own result comes only through this queue; curl_multi_perform reports on the
    // multi handle alone. It must be read before the easy handle is removed, as removal discards
    // its messages.
    while (CURLMsg* msg = curl_multi_info_read(channel->multi, &queued))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
            rc = msg->data.result;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    long opened = 0;
    curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &opened);
    g_connectionsOpened += opened;
    m_status = static_cast<int>(status);
    // Also breaks off a transfer that a cancel left unfinished. The easy handle must be detached
    // before the channel can serve another exchange.
    curl_multi_remove_handle(channel->multi, curl);
    // The header list and the error buffer are this call's; the handle keeps
    // pointers to them until its next reset.
    curl_easy_reset(curl);
    curl_slist_free_all(headers);
    ChannelPool::Instance().Give(std::move(channel));
    if (cancelled) {
        m_status = 0;
        m_error = kCancelledText;
        return false;
    }
    if (sink.tooLarge) {
        // What came so far is no reply to read; its memory goes at once.
        std::string().swap(m_body);
        // With status 0 the client's TakeReply treats this as a failed transport and shows the
        // text below, even if the refused reply carried 404 or 500.
        m_status = 0;
        m_error = "the server's reply is larger than " + std::to_string(sink.limit >> 20) + " MB (setting " +
                  kReplyLimitSection + "/" + kMaxReplyMBKey + ").";
        log4cpp::Category::getInstance("soap").warn("A reply was refused: larger than %zu bytes", sink.limit);
        return false;
    }

    if (rc != CURLE_OK) {
        // Status 0 means that no reply header arrived before the time ran out; for a caller that
        // only sends, this counts as success.
        if (m_onlySend && rc == CURLE_OPERATION_TIMEDOUT && m_status == 0)
            return true; // sent; nobody waits for the reply
        // The engineer reads what failed; the library's own words go to the log.
        m_error = TransportFailureText(rc, url);
        log4cpp::Category::getInstance("soap").warn(
            "Request to %s failed: %s (curl %d)", UrlWithoutUserInfo(url).c_str(),
            errbuf[0] ? errbuf : curl_easy_strerror(rc), static_cast<int>(rc));
        return false;
    }
    // Body and headers are left in place here, so that the fault in a 500 reply can still be read.
    if (m_status < 200 || m_status > 299) {
        m_error = "the server answered with HTTP status " + std::to_string(m_status) + ".";
        return false;
    }
    return true;
}

// The lookup ignores case. An absent header empties value, so a string used before cannot pass on
// its old content.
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
