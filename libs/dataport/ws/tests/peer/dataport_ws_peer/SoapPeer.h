// A loopback workspace server for tests: it speaks the user service's
// operations, inflates "qvz1" requests, answers with or without "qvz1", and
// can be told to fault, to answer with a bare status or to forget sessions.
#pragma once

#include <httplib.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace wstest {

struct PeerRequest {
    std::string path;
    std::string operation; // local name of the Body's first element
    std::multimap<std::string, std::string> headers;
    std::string rawBody;
    std::string body; // inflated when the request said "qvz1"
    std::string Header(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (strcasecmp(k.c_str(), name.c_str()) == 0)
                return v;
        return {};
    }
    bool HasHeader(const std::string& name) const {
        for (const auto& [k, v] : headers)
            if (strcasecmp(k.c_str(), name.c_str()) == 0)
                return true;
        return false;
    }
    // Text of the first element of that local name anywhere in the body.
    std::string Field(const std::string& name) const {
        pugi::xml_document doc;
        doc.load_string(body.c_str());
        auto n = doc.find_node([&](pugi::xml_node x) {
            const char* c = std::strrchr(x.name(), ':');
            return name == (c ? c + 1 : x.name());
        });
        return n ? n.text().get() : "";
    }
};

struct PeerReply {
    int status = 200;
    std::string body;
    bool qvz1 = false;
    std::map<std::string, std::string> headers;
};

inline std::string RawDeflate(const std::string& in) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, in.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::optional<std::string> RawInflate(const std::string& in) {
    z_stream z{};
    inflateInit2(&z, -15);
    std::string out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

inline std::string Envelope(const std::string& bodyXml) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           bodyXml + "</soap:Body></soap:Envelope>";
}

inline std::string Response(const std::string& op, const std::string& inner) {
    return Envelope("<" + op + "Response xmlns=\"urn:peer\">" + inner + "</" + op + "Response>");
}

inline PeerReply Fault(const std::string& faultstring, const std::string& detail = {}) {
    PeerReply r;
    r.status = 500;
    r.body = Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + faultstring +
                      "</faultstring><detail>" + detail + "</detail></soap:Fault>");
    return r;
}

class SoapPeer {
public:
    using Handler = std::function<PeerReply(const PeerRequest&)>;

    SoapPeer() {
        m_server.Post(R"(.*)",
                      [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // The socket listens from bind on, so early connections queue up.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~SoapPeer() {
        m_server.stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Overrides one operation's answer; an empty operation name answers all.
    void On(const std::string& operation, Handler h) {
        std::lock_guard lock(m_mutex);
        m_handlers[operation] = std::move(h);
    }
    void AnswerQvz1(bool on) { m_answerQvz1 = on; }
    void SetUser(const std::string& user, const std::string& password) {
        std::lock_guard lock(m_mutex);
        m_users[user] = password;
    }
    void ForgetSessions() {
        std::lock_guard lock(m_mutex);
        m_sessions.clear();
    }
    void SetWorkspaceName(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_workspace = name;
    }

    std::vector<PeerRequest> Requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::vector<PeerRequest> Requests(const std::string& op) const {
        std::lock_guard lock(m_mutex);
        std::vector<PeerRequest> out;
        for (const auto& r : m_requests)
            if (r.operation == op)
                out.push_back(r);
        return out;
    }
    std::size_t Count(const std::string& op) const { return Requests(op).size(); }
    // Waits (bounded) until at least n requests of that operation arrived.
    bool WaitFor(const std::string& op, std::size_t n,
                 std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, bound, [&] {
            std::size_t c = 0;
            for (const auto& r : m_requests)
                c += r.operation == op;
            return c >= n;
        });
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        PeerRequest pr;
        pr.path = req.path;
        for (const auto& [k, v] : req.headers)
            pr.headers.emplace(k, v);
        pr.rawBody = req.body;
        pr.body = req.body;
        if (pr.Header("QV-Request-Encoding") == "qvz1") {
            auto inflated = RawInflate(req.body);
            if (!inflated) {
                res.status = 400;
                return;
            }
            pr.body = *inflated;
        }
        {
            pugi::xml_document doc;
            doc.load_string(pr.body.c_str());
            pugi::xml_node body = doc.document_element().first_child();
            if (body && body.first_child()) {
                const char* n = body.first_child().name();
                const char* c = std::strrchr(n, ':');
                pr.operation = c ? c + 1 : n;
            }
        }
        Handler h;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_handlers.find(pr.operation);
            if (it == m_handlers.end())
                it = m_handlers.find("");
            if (it != m_handlers.end())
                h = it->second;
        }
        PeerReply reply = h ? h(pr) : Default(pr);
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers)
            res.set_header(k, v);
        std::string body = reply.body;
        if ((reply.qvz1 || (m_answerQvz1 && pr.Header("QV-Accept-Encoding") == "qvz1")) && !body.empty()) {
            body = RawDeflate(body);
            res.set_header("QV-Response-Encoding", "qvz1");
        }
        if (!body.empty())
            res.set_content(body, "text/xml; charset=utf-8");
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(pr));
        }
        m_cv.notify_all();
    }

    PeerReply Default(const PeerRequest& r) {
        std::lock_guard lock(m_mutex);
        PeerReply reply;
        const std::string& op = r.operation;
        if (op == "Login6") {
            const auto it = m_users.find(r.Field("sUserName"));
            if (it == m_users.end() || it->second != r.Field("sPwd"))
                return Fault("Login failed --> The user name or password is incorrect.",
                             "<ErrorNumber>1201</ErrorNumber>");
            const std::string sid = "S" + std::to_string(++m_nextSession);
            const std::string cval = "C" + sid;
            m_sessions.insert(cval);
            reply.headers["QVCResponse"] = cval;
            reply.body = Response(
                "Login6", "<Login6Result>true</Login6Result><ret><nSessionTimeout>30</nSessionTimeout>"
                          "<nUserID>7</nUserID><nUserClientType>0</nUserClientType><sNewSessionID>" +
                              sid +
                              "</sNewSessionID><sSVNVersion>9.1</sSVNVersion>"
                              "<bChangePassword>false</bChangePassword>"
                              "<bRemoveConfigFileSecurity>false</bRemoveConfigFileSecurity>"
                              "<sConfigFileSecurityRemoveStr></sConfigFileSecurityRemoveStr></ret>");
        } else if (op == "KeepAlive") {
            const bool known = m_sessions.count(r.Header("QVC")) != 0;
            reply.body = Response(op, std::string("<KeepAliveResult>") + (known ? "true" : "false") +
                                          "</KeepAliveResult>");
        } else if (op == "HW2") {
            reply.body = Response(op, "<HW2Result>100</HW2Result>");
        } else if (op == "GetPreInfo") {
            reply.body = Response(op, "<GetPreInfoResult>true</GetPreInfoResult><sWorkspaceName>" +
                                          m_workspace + "</sWorkspaceName>");
        } else if (op == "Logout") {
            m_sessions.erase(r.Header("QVC"));
            reply.body = Response(op, "");
        } else if (op == "ChangePwd") {
            reply.body = Response(op, "<ChangePwdResult>true</ChangePwdResult>");
        } else {
            reply.status = 500;
            reply.body =
                Fault("Server did not recognize the value of HTTP Header SOAPAction: " + op + ".").body;
        }
        return reply;
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::string, Handler> m_handlers;
    std::vector<PeerRequest> m_requests;
    std::map<std::string, std::string> m_users{{"admin", "secret"}};
    std::set<std::string> m_sessions;
    std::string m_workspace = "Campus";
    int m_nextSession = 0;
    std::atomic<bool> m_answerQvz1{true};
};

} // namespace wstest
