// The file exception that file operations raise with the cause of the
// failure and the file's name.
#pragma once

#include "mfc/CString.h"

#include <stdexcept>
#include <string>

// Carries a failure as a cause code, a system error number and a file name, and also builds a
// readable what() text from the cause and name. AfxThrowFileException throws it by value, so
// handlers catch it by reference and have nothing to delete.
class CFileException : public std::runtime_error {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };
    CFileException(int cause, LONG osError, const std::string& fileName)
        : std::runtime_error("file exception " + std::to_string(cause) + ": " + fileName), m_cause(cause),
          m_lOsError(osError), m_strFileName(fileName.c_str()) {}

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

// A null name becomes an empty string first, since a std::string cannot be built from null. With
// cause 2 and "a.map", what() reads "file exception 2: a.map".
[[noreturn]] inline void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr) {
    throw CFileException(cause, osError, fileName != nullptr ? fileName : "");
}
