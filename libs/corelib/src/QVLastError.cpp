// The per-thread last-error record.
#include "corelib/QVLastError.h"

// Keeps the text and code of the latest failure, one record per thread, so a thread sees only
// errors set on itself.
void QVError::SetError(const std::string& text, int code) {
    m_text = text;
    m_code = code;
}

void QVError::Clear() {
    m_text.clear();
    m_code = 0;
}

QVLastError* QVLastError::Instance() {
    thread_local QVLastError instance;
    return &instance;
}

void QVLastError::SetQVError(const std::string& text, int code) {
    m_error.SetError(text, code);
}

void QVLastError::Clear() {
    m_error.Clear();
}
