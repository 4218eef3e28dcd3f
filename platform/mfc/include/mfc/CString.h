// CString: a UTF-8 string with the MFC interface the program is written
// against. Lengths and positions count bytes, as the Parts' ANSI code does.
#pragma once

#include "win32/Win32Types.h"

#include <cstdarg>
#include <string>
#include <string_view>

// Keeps the text in one std::string, and the shown inline members work straight on it. The
// conversions to a C pointer and GetString lend the string's own storage, so such a pointer holds
// only until the string changes or dies. In the constructors, assignments and operators that take
// a C pointer, null counts as empty text. The hash lets the class serve as a key in the standard
// unordered containers, and the functions at the end supply texts by resource id.
class QString;

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    // Copies exactly n bytes, zero bytes included, so s must have that many to read and n must not
    // be negative. A null s gives an empty string whatever n is.
    CString(const char* s, int n) : s_(s ? std::string(s, static_cast<size_t>(n)) : std::string()) {}
    // A repeat of zero or less gives an empty string; CString('-', 3) gives "---".
    CString(char c, int repeat = 1) : s_(static_cast<size_t>(repeat > 0 ? repeat : 0), c) {}
    CString(std::string s) : s_(std::move(s)) {}
    CString(std::string_view s) : s_(s) {}
    CString(const QString& s);

    // The Parts pass CStrings wherever a const char* is wanted.
    operator LPCTSTR() const { return s_.c_str(); }
    const char* GetString() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    // Changes made through this reference end the life of pointers taken from GetString.
    std::string& str() { return s_; }
    QString ToQString() const;
    static CString FromQString(const QString& s);

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // A bad index throws std::out_of_range: GetLength() itself is already too far, and a negative
    // index turns into a huge size_t.
    char GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
    void SetAt(int i, char c) { s_.at(static_cast<size_t>(i)) = c; }
    // Returns a copy, so characters are written with SetAt and not through the brackets.
    char operator[](int i) const { return GetAt(i); }

    void Format(const char* fmt, ...);
    void AppendFormat(const char* fmt, ...);
    void FormatV(const char* fmt, va_list args);

    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* chars) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* chars) const;
    CString SpanExcluding(const char* chars) const;
    CString Tokenize(const char* delims, int& start) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char c);
    CString& Trim(const char* chars);
    CString& TrimLeft();
    CString& TrimLeft(char c);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char c);
    CString& TrimRight(const char* chars);
    int Replace(char oldChar, char newChar);
    int Replace(const char* oldText, const char* newText);
    int Remove(char c);
    int Insert(int index, char c);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;
    int Collate(const char* other) const { return Compare(other); }

    BOOL LoadString(UINT nID);

    // Windows' buffer protocol, for code that fills a string through a pointer.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    CString& operator=(const char* s) {
        s_ = s ? s : "";
        return *this;
    }
    // The character replaces the whole text. Even '\0' gives a string of length 1, not an empty
    // one.
    CString& operator=(char c) {
        s_.assign(1, c);
        return *this;
    }
    CString& operator+=(const CString& o) {
        s_ += o.s_;
        return *this;
    }
    CString& operator+=(const char* s) {
        s_ += s ? s : "";
        return *this;
    }
    CString& operator+=(char c) {
        s_ += c;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
    // The exact match for char matters: the class also converts to a pointer, and a char could be
    // added to that as an offset.
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.s_); }

    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    // A null b equals an empty string. The pointer's text ends at its first zero byte, while all
    // bytes of a count.
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    // Orders by byte value, so case matters: "B" (0x42) comes before "a" (0x61).
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator>(const CString& a, const CString& b) { return a.s_ > b.s_; }
    friend bool operator<=(const CString& a, const CString& b) { return a.s_ <= b.s_; }
    friend bool operator>=(const CString& a, const CString& b) { return a.s_ >= b.s_; }

private:
    std::string s_;
};

// Hashes the same bytes that operator== compares, so equal strings get equal hashes.
template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>{}(s.str()); }
};

// Strings by resource id: the resource library registers them at start-up.
void AfxRegisterString(UINT nID, const char* text);
bool AfxLoadString(UINT nID, CString& out);
