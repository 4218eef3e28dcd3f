// The steps the device-data tables' online-update roads share: the service
// settings that point the update at a loopback server of the test's own,
// the answer to the question before a fetch over plain http, and the
// table task dialog let run or cancelled once the request reached the
// server.
#pragma once

#include "tablekit/DeviceDataService.h"

#include "testsupport/GuiTest.h"
#include "testsupport/LoopbackWebServer.h"

#include "win32/ModalHook.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace updateroad {

// The update service's settings file in the home folder.
inline void WriteServiceSettings(const std::string& homeFolder, const std::string& lines) {
    std::ofstream(std::filesystem::path(homeFolder) / "canvas.ini") << "[vendormodel]\n" << lines;
}

// Service settings: https with the certificate trusted, https without it,
// plain http (allowed by the settings or not), and a server that is gone.
inline std::string HttpsSettings(int port, const std::string& cafile) {
    return "ip=127.0.0.1\nport=" + std::to_string(port) + "\ncafile=" + cafile + "\n";
}
inline std::string UntrustedSettings(int port) {
    return "ip=127.0.0.1\nport=" + std::to_string(port) + "\n";
}
inline std::string PlainHttpSettings(int port, bool allowed) {
    return std::string("ip=127.0.0.1\nscheme=http\n") + (allowed ? "allowhttp=1\n" : "") +
           "port=" + std::to_string(port) + "\n";
}
inline std::string GoneSettings(const std::string& cafile) {
    return "ip=127.0.0.1\nport=1\ncafile=" + cafile + "\n";
}

// A reply or a refusal the update must not merge: the settings, the status
// and body both servers answer with, and whether the request gets to one.
struct FailingCase {
    const char* name;
    std::string settings;
    int status;
    std::string body;
    bool reachesServer;
};

// The cases refused before any request: an untrusted certificate, plain
// http the settings do not allow, a server that is gone.
inline std::vector<FailingCase> RefusedBeforeARequest(const testsupport::LoopbackWebServer& https,
                                                      const testsupport::LoopbackWebServer& http,
                                                      const std::string& cafile, const std::string& body) {
    return {{"untrusted certificate", UntrustedSettings(https.Port()), 200, body, false},
            {"unconfirmed http", PlainHttpSettings(http.Port(), false), 200, body, false},
            {"server gone", GoneSettings(cafile), 200, "", false}};
}

// Each case's settings written and answered by both servers, then
// `updateAndCheck` runs the update and checks that nothing was merged;
// whether the request reached a server is checked here. Stops at a fatal
// failure.
inline void RunFailing(const std::string& homeFolder, const std::vector<FailingCase>& cases,
                       testsupport::LoopbackWebServer& https, testsupport::LoopbackWebServer& http,
                       const std::function<void(const FailingCase&)>& updateAndCheck) {
    for (const FailingCase& c : cases) {
        WriteServiceSettings(homeFolder, c.settings);
        https.Answer(c.status, c.body);
        http.Answer(c.status, c.body);
        const int hits = https.Hits() + http.Hits();
        updateAndCheck(c);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(https.Hits() + http.Hits() > hits, c.reachesServer) << c.name;
    }
}

// Answers the question before a fetch over plain http with sayYes, counting
// the questions, for as long as it and the answerers live.
class PlainHttpAnswer {
public:
    explicit PlainHttpAnswer(testsupport::ModalAnswerers& answers) {
        answers.Add([this](win32::ModalContext& m) {
            if (m.Kind() != win32::ModalKind::MessageBox || m.Text() != devicedata::kAskPlainHttp)
                return false;
            ++asked;
            m.Press(sayYes ? IDYES : IDNO);
            return true;
        });
    }
    PlainHttpAnswer(const PlainHttpAnswer&) = delete;
    PlainHttpAnswer& operator=(const PlainHttpAnswer&) = delete;

    bool sayYes = true;
    int asked = 0;
};

// Plain http that the settings allow, declined by the engineer: `update`
// asks once, fetches nothing and says nothing more.
inline void DeclinePlainHttp(PlainHttpAnswer& question, const testsupport::LoopbackWebServer& http,
                             const std::vector<std::string>& boxes, const std::function<void()>& update) {
    question.sayYes = false;
    const int asked = question.asked;
    const std::size_t said = boxes.size();
    const int hits = http.Hits();
    update();
    EXPECT_EQ(question.asked, asked + 1);
    EXPECT_EQ(http.Hits(), hits);
    EXPECT_EQ(boxes.size(), said);
    question.sayYes = true;
}

// The next table task dialog runs to its end (with a caption given, it is
// checked).
inline void LetTaskRun(testsupport::ModalAnswerers& answers, const char* what, std::string caption = {}) {
    auto used = std::make_shared<bool>(false);
    answers.Add([used, what, caption](win32::ModalContext& m) {
        if (*used || m.Kind() != win32::ModalKind::Dialog || m.ClassName() != "CTableTaskDlg")
            return false;
        *used = true;
        if (!caption.empty())
            EXPECT_EQ(m.Caption(), caption);
        EXPECT_TRUE(testsupport::PumpUntil([&m] { return m.Ended(); }, 30000, what));
        return true;
    });
}

// The next table task dialog is cancelled once the request reached the
// server (held by the test): Cancel ends it at once. With pressEnterFirst,
// Enter before it is seen to leave the dialog open.
inline void CancelOnceRequested(testsupport::ModalAnswerers& answers,
                                const testsupport::LoopbackWebServer& server, bool pressEnterFirst) {
    const int before = server.Hits();
    auto used = std::make_shared<bool>(false);
    answers.Add([&server, before, used, pressEnterFirst](win32::ModalContext& m) {
        if (*used || m.Kind() != win32::ModalKind::Dialog || m.ClassName() != "CTableTaskDlg")
            return false;
        *used = true;
        EXPECT_TRUE(testsupport::PumpUntil([&] { return server.Hits() > before; }, 5000, "the request sent"));
        EXPECT_FALSE(m.Ended());
        if (pressEnterFirst) {
            m.Press(IDOK); // Enter: the fetch goes on
            EXPECT_FALSE(m.Ended());
        }
        const auto pressed = std::chrono::steady_clock::now();
        m.Press(IDCANCEL);
        EXPECT_TRUE(m.Ended());
        EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(2));
        return true;
    });
}

} // namespace updateroad
