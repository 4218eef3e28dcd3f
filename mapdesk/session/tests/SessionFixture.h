// Shared set-up of the session tests: a user folder of their own, a fresh
// environment, and a recorder that stands in for the main window's queue.
#pragma once

#include "session/ServerAccessTokenAction.h"
#include "session/SessionMessages.h"

#include "corelib/CGlobalSet.h"
#include "corelib/QVEnvironment.h"
#include "corelib/QVLastError.h"
#include "coretest/TestFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace sessiontest {

// Records the window messages that session code posts, and gives each gtest case a clean folder
// and environment. A test passes the recorder's callback to the code under test; the callback
// appends Posted entries under a mutex and signals a condition variable, so posts may come from
// another thread while the test blocks in WaitFor.
struct Posted {
    UINT message;
    LPARAM lParam;
    std::string text; // for 0x49C, taken back from lParam
};

class MessageRecorder {
public:
    session::MessagePoster Poster() {
        // The callback captures this, so the recorder must outlive every copy of it.
        return [this](HWND, UINT msg, WPARAM, LPARAM l) {
            Posted p{msg, l, {}};
            if (msg == session::WM_QV_DISCONNECTED_TOO_LONG) {
                p.text = session::TakeSessionText(l);
                // The text has been taken out of lParam by now; storing 0 keeps a test from taking
                // it a second time.
                p.lParam = 0;
            }
            {
                std::lock_guard lock(m_mutex);
                m_posted.push_back(p);
            }
            m_cv.notify_all();
            return true;
        };
    }
    std::function<void(UINT, WPARAM, LPARAM)> MainPoster() {
        auto p = Poster();
        // The callback ignores its window argument, so 1 merely serves as a non-null handle.
        return [p](UINT m, WPARAM w, LPARAM l) { p(reinterpret_cast<HWND>(1), m, w, l); };
    }
    bool WaitFor(UINT msg, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        std::unique_lock lock(m_mutex);
        // The predicate scans everything recorded since the last Clear, so a message that arrived
        // before the call succeeds at once.
        return m_cv.wait_for(lock, bound, [&] {
            for (const auto& p : m_posted)
                if (p.message == msg)
                    return true;
            return false;
        });
    }
    std::vector<Posted> All() {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }
    std::vector<UINT> Messages() {
        std::vector<UINT> out;
        for (const auto& p : All())
            out.push_back(p.message);
        return out;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_posted.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Posted> m_posted;
};

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process 4711 running a test named Opens gets "session-4711-Opens", which keeps parallel
        // test processes out of each other's folders.
        m_home = std::filesystem::temp_directory_path() /
                 ("session-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_home);
        std::filesystem::create_directories(m_home);
        ::setenv("MAPDESK_HOME", m_home.c_str(), 1);
        CGlobalSet::Load();
        QVEnvironment* env = QVEnvironment::Instance();
        env->SetOffline(false);
        env->SetLoginOffline(false);
        env->SetLocalMode(false);
        env->SetCanProcessShareWorkSpace(false);
        QVLastError::Instance()->Clear();
    }
    void TearDown() override { std::filesystem::remove_all(m_home); }

    std::filesystem::path m_home;
    MessageRecorder m_recorder;
};

} // namespace sessiontest
