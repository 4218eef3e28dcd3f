// Collects what the shell writes to the "gui" log category while it lives.
#pragma once

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/StringQueueAppender.hh>

#include <algorithm>
#include <string>
#include <vector>

// Attaches a string-queue appender to the "gui" category for the lifetime of the object, so a test
// can ask which messages were written and in what order. Lines copies the queue into a list, and
// Has and IndexOf search a fresh copy for a whole line.
class LogCapture {
public:
    LogCapture() : m_appender(new log4cpp::StringQueueAppender("shell-test")) {
        auto* layout = new log4cpp::PatternLayout();
        layout->setConversionPattern("%m");
        m_appender->setLayout(layout);
        auto& cat = log4cpp::Category::getInstance("gui");
        cat.setPriority(log4cpp::Priority::INFO);
        cat.addAppender(m_appender); // the category owns it
    }
    // Removing the appender also deletes it, as the category owns it, so m_appender must not be
    // used or deleted afterwards.
    ~LogCapture() { log4cpp::Category::getInstance("gui").removeAppender(m_appender); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // auto makes a copy of the queue, so popping it below leaves the captured messages in
        // place for later calls.
        auto q = m_appender->getQueue();
        while (!q.empty()) {
            std::string s = q.front();
            q.pop();
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            lines.push_back(s);
        }
        return lines;
    }
    bool Has(const std::string& line) const {
        auto l = Lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // Gives the first match when a line was logged more than once, and -1 when it is absent; check
    // for -1 before comparing two positions.
    int IndexOf(const std::string& line) const {
        auto l = Lines();
        auto it = std::find(l.begin(), l.end(), line);
        return it == l.end() ? -1 : static_cast<int>(it - l.begin());
    }

private:
    log4cpp::StringQueueAppender* m_appender;
};
