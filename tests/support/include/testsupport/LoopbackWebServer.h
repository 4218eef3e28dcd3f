// A loopback web server (plain http or https) standing in for the update
// service of the device-data tables: every GET of /wsdportal.php is counted,
// its "type" noted and answered with the status and body last set. Only
// the roads that link the web service's test peer include it.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackWebServer {
public:
    // https with the certificate and key files when tls, plain http without.
    LoopbackWebServer(bool tls, const std::string& cert, const std::string& key) {
        if (tls)
            m_server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        else
            m_server = std::make_unique<httplib::Server>();
        m_server->Get("/wsdportal.php", [this](const httplib::Request& req, httplib::Response& res) {
            ++m_hits;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_type = req.get_param_value("type");
            }
            for (int waited = 0; m_hold && waited < 5000; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::lock_guard<std::mutex> lock(m_mutex);
            res.status = m_status;
            res.set_content(m_body, "text/plain");
        });
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        while (!m_server->is_running())
            std::this_thread::yield();
    }
    ~LoopbackWebServer() {
        m_server->stop();
        m_thread.join();
    }
    LoopbackWebServer(const LoopbackWebServer&) = delete;
    LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

    void Answer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
    }
    // Requests wait (a few seconds at most) while held.
    void Hold(bool hold) { m_hold = hold; }
    int Port() const { return m_port; }
    int Hits() const { return m_hits; }
    // The "type" of the last request.
    std::string Type() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_type;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    std::string m_type;
    std::atomic<int> m_hits{0};
    std::atomic<bool> m_hold{false};
};

} // namespace testsupport
