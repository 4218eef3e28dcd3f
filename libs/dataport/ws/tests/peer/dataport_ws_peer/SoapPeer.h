// A loopback workspace server for tests: it speaks the user, general and
// background-data services' operations, inflates "qvz1" requests, answers
// with or without "qvz1", and can be told to fault, to answer with a bare
// status, to forget sessions or to hold its answers. Requests whose arrays or
// records are not in the wire shape are refused with a fault and counted.
#pragma once

#include "dataport/ws/CQVSoapHttp.h"

#include <httplib.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace wstest {

// Runs an HTTP or HTTPS server on a loopback port in its own thread and records the SOAP requests
// it answers, so a test can steer the answers and then inspect what the client sent. A request is
// inflated if needed, named by its Body's first element, checked for shape, held while asked, and
// then answered by a shape fault, a test's handler or the built-in answers, in that order of
// preference. Workers and the test thread share accounts, sessions, holds and records under one
// mutex, and one condition variable wakes those waiting for an arrival, a release or a record.
struct PeerRequest {
    std::string path;
    std::string operation; // local name of the Body's first element
    std::multimap<std::string, std::string> headers;
    std::string rawBody;
    std::string body;       // inflated when the request said "qvz1"
    std::string shapeError; // why the peer refused the request's shape
    int remotePort = 0;     // tells the connections apart
    // Compares names without regard to case, as HTTP header names require. An absent header and
    // one with an empty value both give an empty string; HasHeader tells them apart.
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
        // The body is parsed anew on each call, so the request keeps only plain strings and can be
        // copied freely. The search goes depth first and ignores namespace prefixes; a missing
        // element and an empty one both give an empty string.
        pugi::xml_document doc;
        doc.load_string(body.c_str());
        auto n = doc.find_node([&](pugi::xml_node x) {
            const char* c = std::strrchr(x.name(), ':');
            return name == (c ? c + 1 : x.name());
        });
        return n ? n.text().get() : "";
    }
};

// One row of the server's benchmark log: a device and its (step, status) pairs.
struct PeerBenchmarkEntry {
    std::string device;
    std::vector<std::pair<std::string, std::string>> steps;
};

// Cuts the prefix at the last colon: "soap:Body" gives "Body", and a name without a colon comes
// back whole. The result points into the argument, so it must not outlive the node's document.
inline const char* LocalNameOf(const char* n) {
    const char* c = std::strrchr(n, ':');
    return c ? c + 1 : n;
}

// Leaves out text and other non-element nodes, so an element that holds only text has no children
// here. CheckShape relies on that to recognise a leaf.
inline std::vector<pugi::xml_node> ElementChildren(pugi::xml_node n) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

// The wire shape of the general service's arrays and records: an array is a
// sequence of elements carrying the array's name; a network-definition row
// carries all six fields in order. Empty when the operation's element fits.
inline std::string CheckShape(pugi::xml_node op) {
    const std::string name = LocalNameOf(op.name());
    // A leaf may hold text or nothing at all; only a nested element disqualifies it.
    auto leaf = [](pugi::xml_node e) { return ElementChildren(e).empty(); };
    auto row = [&](pugi::xml_node e) -> std::string {
        static const char* kFields[] = {"id",       "hostnameexpression", "isregularexpression",
                                        "ipranges", "devicetype",         "driverid"};
        const auto fields = ElementChildren(e);
        // The count is checked before the loop because the loop indexes six fields without looking
        // at the size again.
        if (fields.size() != 6)
            return "a row has " + std::to_string(fields.size()) + " fields";
        for (std::size_t i = 0; i < 6; ++i)
            if (std::strcmp(LocalNameOf(fields[i].name()), kFields[i]) != 0 || !leaf(fields[i]))
                return std::string("field ") + std::to_string(i) + " is not " + kFields[i];
        return {};
    };
    // Checks that the operation's children all carry the item name, each being a full row or a
    // plain leaf. An operation without children passes as an empty array. For example, two
    // "streams" leaves pass, while one "streams" that wraps further elements is reported as
    // wrapped.
    auto sequence = [&](const char* item, bool rows) -> std::string {
        for (pugi::xml_node c : ElementChildren(op)) {
            if (std::strcmp(LocalNameOf(c.name()), item) != 0)
                return std::string("unexpected element ") + c.name();
            if (rows) {
                if (std::string e = row(c); !e.empty())
                    return e;
            } else if (!leaf(c)) {
                return std::string("an item of ") + item + " is wrapped";
            }
        }
        return {};
    };
    if (name == "UpsertDrivers")
        return sequence("streams", false);
    if (name == "DeleteDrivers")
        return sequence("sDriverIds", false);
    if (name == "DeleteNd")
        return sequence("entites", true);
    // These two carry a single record rather than an array, so exactly one "entity" is expected
    // and the six fields sit directly inside it.
    if (name == "AddNd" || name == "ModifyNd") {
        const auto c = ElementChildren(op);
        if (c.size() != 1 || std::strcmp(LocalNameOf(c[0].name()), "entity") != 0)
            return "expected one entity";
        return row(c[0]);
    }
    // Operations not named above are not checked, so they pass with any content.
    return {};
}

// What a handler hands back to Serve. An empty body sends just the status and headers, and qvz1
// deflates the body even when the client did not ask for it.
struct PeerReply {
    int status = 200;
    std::string body;
    bool qvz1 = false;
    std::map<std::string, std::string> headers;
};

inline std::string RawDeflate(const std::string& in) {
    z_stream z{};
    // Negative window bits select a raw deflate stream with no zlib header or checksum; RawInflate
    // uses the same value, and the two must agree.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // The bound covers the worst case for this input size, so a single deflate call with Z_FINISH
    // can complete the stream without an output loop. The string is cut to the bytes really
    // written afterwards.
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

// Gives nothing unless the stream reaches its end marker, so empty, truncated or corrupt input is
// told apart from a valid stream that holds no bytes.
inline std::optional<std::string> RawInflate(const std::string& in) {
    z_stream z{};
    inflateInit2(&z, -15);
    std::string out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    int rc;
    // Each pass empties the buffer into the result, so the output may be larger than the buffer:
    // 40000 bytes come out as 16384, 16384 and 7232. Input that runs out early makes inflate
    // return something other than Z_OK, which ends the loop as well.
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

// The text is inserted as it stands, without escaping, so callers must pass well-formed XML. The
// same goes for the texts given to Response and Fault.
inline std::string Envelope(const std::string& bodyXml) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           bodyXml + "</soap:Body></soap:Envelope>";
}

// Wraps the inner XML by naming convention: "HW2" gives an HW2Response element inside the
// envelope's Body.
inline std::string Response(const std::string& op, const std::string& inner) {
    return Envelope("<" + op + "Response xmlns=\"urn:peer\">" + inner + "</" + op + "Response>");
}

// Uses status 500, which SOAP 1.1 prescribes for a fault sent over HTTP. The detail is XML too,
// such as the ErrorNumber element of a refused log-in.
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

    SoapPeer() : SoapPeer(std::make_unique<httplib::Server>()) {}
    // Over HTTPS with the certificate and key of these PEM files.
    SoapPeer(const std::string& certFile, const std::string& keyFile)
        : SoapPeer(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}
    ~SoapPeer() {
        // Workers parked in HoldIfAsked must be let go first, because the server's thread cannot
        // finish, and so cannot be joined, while one of them still waits.
        Release();
        // Kept client connections would hold the server's workers until
        // their keep-alive ran out.
        dataport::ws::CQVSoapHttp::DropKeptConnections();
        m_server->stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Overrides one operation's answer; an empty operation name answers all.
    void On(const std::string& operation, Handler h) {
        std::lock_guard lock(m_mutex);
        m_handlers[operation] = std::move(h);
    }
    // Takes effect only for requests whose QV-Accept-Encoding header asks for "qvz1". The flag is
    // atomic because Serve reads it without the mutex.
    void AnswerQvz1(bool on) { m_answerQvz1 = on; }
    void SetUser(const std::string& user, const std::string& password) {
        std::lock_guard lock(m_mutex);
        m_users[user] = password;
    }
    void ForgetSessions() {
        std::lock_guard lock(m_mutex);
        m_sessions.clear();
    }
    // The account must change its password at its next log-in.
    void SetMustChangePassword(const std::string& user, bool on) {
        // The mark shows up as bChangePassword in the log-in answer and stays until it is taken
        // off here or a ChangePwd succeeds.
        std::lock_guard lock(m_mutex);
        if (on)
            m_mustChange.insert(user);
        else
            m_mustChange.erase(user);
    }
    std::string PasswordOf(const std::string& user) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_users.find(user);
        return it == m_users.end() ? std::string() : it->second;
    }
    void SetBenchmarkLog(std::vector<PeerBenchmarkEntry> log) {
        std::lock_guard lock(m_mutex);
        m_benchmarkLog = std::move(log);
    }
    // Holds every answer to that operation ("" for all) until Release, as a
    // server that accepted the connection but never answers.
    void Hold(const std::string& operation) {
        // Affects requests that reach HoldIfAsked from now on; one that has already passed it is
        // answered as usual.
        std::lock_guard lock(m_mutex);
        m_held.insert(operation);
    }
    void Release() {
        {
            // Clears every hold, including the one for all operations. The lock is given up before
            // the wake-up so that woken workers can take it at once.
            std::lock_guard lock(m_mutex);
            m_held.clear();
        }
        m_cv.notify_all();
    }
    // Waits (bounded) until a request of that operation has arrived, answered or not.
    bool WaitForArrival(const std::string& op, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        // Looks at arrivals, which are noted before any hold, so this also sees a request that is
        // still being held. Arrivals are never cleared: an operation that came once satisfies
        // later waits immediately.
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, bound, [&] {
            return std::find(m_arrived.begin(), m_arrived.end(), op) != m_arrived.end();
        });
    }
    // Requests refused for their shape.
    std::size_t ShapeErrors() const {
        std::lock_guard lock(m_mutex);
        std::size_t n = 0;
        for (const auto& r : m_requests)
            n += !r.shapeError.empty();
        return n;
    }
    void SetWorkspaceName(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_workspace = name;
    }

    std::vector<PeerRequest> Requests() const {
        // Returns a copy made under the lock, so the caller can go through it while workers add
        // further requests.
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
    // Takes no lock itself, because Requests does and the mutex is not recursive.
    std::size_t Count(const std::string& op) const { return Requests(op).size(); }
    // Waits (bounded) until at least n requests of that operation arrived.
    bool WaitFor(const std::string& op, std::size_t n,
                 std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        // Counts recorded requests, and Serve records one only after its answer has been prepared.
        // A held request therefore does not count until it is released; WaitForArrival is the call
        // for that case.
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, bound, [&] {
            std::size_t c = 0;
            for (const auto& r : m_requests)
                c += r.operation == op;
            return c >= n;
        });
    }

private:
    // Both public constructors end here; the TLS server is passed as its base class, so everything
    // after this point is the same for HTTP and HTTPS.
    explicit SoapPeer(std::unique_ptr<httplib::Server> server) : m_server(std::move(server)) {
        // A reply's head and body go out at once, as a real server sends them.
        m_server->set_tcp_nodelay(true);
        // The pattern matches every path, so a request's path is only recorded and never decides
        // the answer.
        m_server->Post(R"(.*)",
                       [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        // Binding before the thread starts lets the system pick a free port and settles m_port
        // before any other thread exists, so Port needs no lock.
        m_port = m_server->bind_to_any_port("127.0.0.1");
        // Started in the constructor's body, when all members are initialised, since Serve uses
        // them. The loop below then waits for the running state, which the server's stop relies on
        // to end the listening.
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // The socket listens from bind on, so early connections queue up.
        while (!m_server->is_running())
            std::this_thread::yield();
    }

    void HoldIfAsked(const std::string& op) {
        // The arrival is noted and announced before the wait, so a test can learn that a held
        // request is there. Waiting gives up the mutex, which lets other requests and the test go
        // on meanwhile.
        std::unique_lock lock(m_mutex);
        m_arrived.push_back(op);
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return !m_held.count(op) && !m_held.count(""); });
    }

    // Reads the log without locking, so the caller must hold m_mutex, as Default does.
    std::string BenchmarkPage(int begin, int max) const {
        std::string inner = "<GetDeviceBenchmarkDetailLogResult>true</GetDeviceBenchmarkDetailLogResult>";
        const int size = static_cast<int>(m_benchmarkLog.size());
        // With five entries, begin 0 and max 2 give entries 0 and 1 and nEndIndex 2, where the
        // next page starts. Begin 4 gives entry 4 and nEndIndex -1, which marks the end; so does a
        // begin past the last entry, with no rows.
        int i = std::max(begin, 0);
        for (; i < size && i < begin + max; ++i) {
            inner += "<logResult><devicename>" + m_benchmarkLog[i].device + "</devicename>";
            for (const auto& [item, result] : m_benchmarkLog[i].steps)
                inner += "<BLogItem><Item>" + item + "</Item><Result>" + result + "</Result></BLogItem>";
            inner += "</logResult>";
        }
        return inner + "<nEndIndex>" + std::to_string(i >= size ? -1 : i) + "</nEndIndex>";
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        PeerRequest pr;
        pr.path = req.path;
        for (const auto& [k, v] : req.headers)
            pr.headers.emplace(k, v);
        pr.rawBody = req.body;
        pr.remotePort = req.remote_port;
        pr.body = req.body;
        if (pr.Header("QV-Request-Encoding") == "qvz1") {
            auto inflated = RawInflate(req.body);
            // An undecodable body ends here with a bare 400, before the request counts as arrived
            // or is recorded.
            if (!inflated) {
                res.status = 400;
                return;
            }
            pr.body = *inflated;
        }
        {
            pugi::xml_document doc;
            doc.load_string(pr.body.c_str());
            // The envelope's first child is taken as the Body whatever its name. When it has no
            // content, the operation stays empty and only a handler or hold for "" can match it.
            pugi::xml_node body = doc.document_element().first_child();
            if (body && body.first_child()) {
                pr.operation = LocalNameOf(body.first_child().name());
                pr.shapeError = CheckShape(body.first_child());
            }
        }
        HoldIfAsked(pr.operation);
        // The handler is copied under the lock and called outside it, so it may call the peer's
        // own methods without deadlock, and On may replace it meanwhile. An operation's own
        // handler wins over the one for all.
        Handler h;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_handlers.find(pr.operation);
            if (it == m_handlers.end())
                it = m_handlers.find("");
            if (it != m_handlers.end())
                h = it->second;
        }
        // A shape error comes first, so even a test's handler never sees a malformed request.
        PeerReply reply = !pr.shapeError.empty() ? Fault("Bad request: " + pr.shapeError)
                          : h                    ? h(pr)
                                                 : Default(pr);
        res.status = reply.status;
        for (const auto& [k, v] : reply.headers)
            res.set_header(k, v);
        std::string body = reply.body;
        // An empty body is never deflated, which keeps a bare status free of content and of the
        // encoding header.
        if ((reply.qvz1 || (m_answerQvz1 && pr.Header("QV-Accept-Encoding") == "qvz1")) && !body.empty()) {
            body = RawDeflate(body);
            res.set_header("QV-Response-Encoding", "qvz1");
        }
        if (!body.empty())
            res.set_content(body, "text/xml; charset=utf-8");
        {
            // Recorded before the server sends the answer, so a client that has its answer will
            // find its request here. The move comes last because pr is read until then.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(pr));
        }
        m_cv.notify_all();
    }

    PeerReply Default(const PeerRequest& r) {
        // Held for the whole answer, since nearly every branch touches shared state. Nothing
        // called from here may lock it again.
        std::lock_guard lock(m_mutex);
        PeerReply reply;
        const std::string& op = r.operation;
        if (op == "Login6") {
            const auto it = m_users.find(r.Field("sUserName"));
            if (it == m_users.end() || it->second != r.Field("sPwd"))
                return Fault("Login failed --> The user name or password is incorrect.",
                             "<ErrorNumber>1201</ErrorNumber>");
            // The first log-in gets session "S1" in the body and client value "CS1" in the
            // QVCResponse header. Later requests are recognised by the client value, which they
            // send back in their QVC header.
            const std::string sid = "S" + std::to_string(++m_nextSession);
            const std::string cval = "C" + sid;
            m_sessions.insert(cval);
            m_sessionUsers[cval] = r.Field("sUserName");
            reply.headers["QVCResponse"] = cval;
            reply.body = Response(
                "Login6", "<Login6Result>true</Login6Result><ret><nSessionTimeout>30</nSessionTimeout>"
                          "<nUserID>7</nUserID><nUserClientType>0</nUserClientType><sNewSessionID>" +
                              sid +
                              "</sNewSessionID><sSVNVersion>9.1</sSVNVersion>"
                              "<bChangePassword>" +
                              (m_mustChange.count(r.Field("sUserName")) ? "true" : "false") +
                              "</bChangePassword>"
                              "<bRemoveConfigFileSecurity>false</bRemoveConfigFileSecurity>"
                              "<sConfigFileSecurityRemoveStr></sConfigFileSecurityRemoveStr></ret>");
        } else if (op == "KeepAlive") {
            // Answers false, not a fault, once the session was logged out or forgotten.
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
            // The account of the session that asks, known by its client value.
            const auto who = m_sessionUsers.find(r.Header("QVC"));
            // An unknown session or a wrong old password leaves the account as it was and answers
            // false with status 200.
            bool changed = false;
            if (who != m_sessionUsers.end() && m_users[who->second] == r.Field("sOld")) {
                m_users[who->second] = r.Field("sNew");
                m_mustChange.erase(who->second);
                changed = true;
            }
            reply.body = Response(op, std::string("<ChangePwdResult>") + (changed ? "true" : "false") +
                                          "</ChangePwdResult>");
        } else if (op == "UpsertDrivers" || op == "DeleteDrivers" || op == "ModifyNd" || op == "DeleteNd") {
            reply.body = Response(op, "<" + op + "Result>true</" + op + "Result>");
        } else if (op == "AddNd") {
            // Row numbers go up from the starting value of 100, so the first added row is 101.
            reply.body = Response(op, "<AddNdResult>" + std::to_string(++m_nextRow) + "</AddNdResult>");
        } else if (op == "GetDeviceBenchmarkDetailLog") {
            // A missing or non-numeric field reads as 0.
            reply.body = Response(op, BenchmarkPage(std::atoi(r.Field("nBeginIndex").c_str()),
                                                    std::atoi(r.Field("nMaxEntry").c_str())));
        } else {
            reply.status = 500;
            reply.body =
                Fault("Server did not recognize the value of HTTP Header SOAPAction: " + op + ".").body;
        }
        return reply;
    }

    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::string, Handler> m_handlers;
    std::vector<PeerRequest> m_requests;
    std::map<std::string, std::string> m_users{{"admin", "secret"}};
    std::set<std::string> m_sessions;
    std::map<std::string, std::string> m_sessionUsers; // client value -> user
    std::set<std::string> m_mustChange;
    std::set<std::string> m_held;
    std::vector<std::string> m_arrived;
    std::vector<PeerBenchmarkEntry> m_benchmarkLog;
    int m_nextRow = 100;
    std::string m_workspace = "Campus";
    int m_nextSession = 0;
    std::atomic<bool> m_answerQvz1{true};
};

} // namespace wstest
