// The last error of the calling thread: a text and a number that a failing
// operation leaves behind for its caller to show. Each thread has its own, so
// a worker's failure never overwrites what the GUI thread is about to show.
#pragma once

#include <string>

// One error record: what failed, in words a user can read, and its number
// (-1 for local failures, a server's own number for its faults).
class QVError {
public:
    void SetError(const std::string& text, int code);
    void Clear();
    const std::string& GetStr() const { return m_text; }
    int GetCode() const { return m_code; }
    bool IsEmpty() const { return m_text.empty() && m_code == 0; }

private:
    std::string m_text;
    int m_code = 0;
};

class QVLastError {
public:
    // The calling thread's object; it lives as long as the thread.
    static QVLastError* Instance();

    void SetQVError(const std::string& text, int code = -1);
    void Clear();

    QVError& GetQVError() { return m_error; }
    const std::string& GetLastErrorText() const { return m_error.GetStr(); }
    int GetLastErrorCode() const { return m_error.GetCode(); }

private:
    QVLastError() = default;
    QVError m_error;
};

// Shorthand used where an operation records its reason and returns false.
inline bool SetQVErrorFalse(const std::string& text, int code = -1) {
    QVLastError::Instance()->SetQVError(text, code);
    return false;
}
