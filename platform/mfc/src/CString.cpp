// CString's operations. Case mapping goes through QString so that non-ASCII
// UTF-8 text is upper- and lower-cased as a user expects.
#include "mfc/CString.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

bool InSet(char c, const char* set) {
    // strchr also finds the terminator, so without the test for '\0' a NUL byte in the text would
    // count as a member of every set.
    return set != nullptr && c != '\0' && std::strchr(set, c) != nullptr;
}
const char* kSpace = " \t\r\n\v\f";

// Guards the map in Strings(); whoever touches the map must hold it, as AfxRegisterString and
// AfxLoadString do.
std::mutex stringsMutex;
std::map<UINT, std::string>& Strings() {
    static std::map<UINT, std::string> s;
    return s;
}

} // namespace

CString::CString(const QString& s) : s_(s.toStdString()) {}
QString CString::ToQString() const {
    return QString::fromStdString(s_);
}
CString CString::FromQString(const QString& s) {
    return CString(s.toStdString());
}

// Formats in two passes, one to measure and one to write. s_ stays untouched until the final
// assign, so an argument may point into this string's own text, as in s.Format("%s!",
// s.GetBuffer(0)). A null format or a formatting error leaves the string empty.
void CString::FormatV(const char* fmt, va_list args) {
    if (fmt == nullptr) {
        s_.clear();
        return;
    }
    va_list copy;
    // vsnprintf uses up the va_list it is given, so the measuring pass works on a copy and leaves
    // args for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        s_.clear();
        return;
    }
    // One byte more than n, for the terminator that vsnprintf writes; the assign below leaves it
    // out.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    s_.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    CString more;
    va_list args;
    va_start(args, fmt);
    more.FormatV(fmt, args);
    va_end(args);
    s_ += more.s_;
}

// Positions here and in the other methods count bytes, not characters: "é" in UTF-8 takes two.
int CString::Find(char c, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    auto p = s_.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Unlike the overload for a single char, start may equal the length, so an empty sub is found at
// the very end: Find("", 3) on "abc" gives 3.
int CString::Find(const char* sub, int start) const {
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    auto p = s_.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
    auto p = s_.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* chars) const {
    if (chars == nullptr)
        return -1;
    auto p = s_.find_first_of(chars);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

// A negative first moves to 0 without shortening count, so Mid(-2, 3) on "abcdef" gives "abc". A
// count beyond the end is cut by substr.
CString CString::Mid(int first, int count) const {
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength())
        return CString();
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    // Without the clamp a count above the length would wrap the unsigned subtraction below, and
    // substr would throw.
    count = std::clamp(count, 0, GetLength());
    return CString(s_.substr(s_.size() - static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* chars) const {
    // A null set gives an empty result here but the whole string in SpanExcluding. npos means that
    // every character belongs to the set, so the whole string is returned.
    auto p = chars ? s_.find_first_not_of(chars) : 0;
    return Left(p == std::string::npos ? GetLength() : static_cast<int>(p));
}

CString CString::SpanExcluding(const char* chars) const {
    auto p = chars ? s_.find_first_of(chars) : std::string::npos;
    return Left(p == std::string::npos ? GetLength() : static_cast<int>(p));
}

// Call repeatedly with the same start variable until it turns -1. On "a,,b" with "," the first
// call returns "a" and sets start to 2; the second skips the other comma, returns "b" and sets
// start to 5; the third finds nothing and sets -1. Runs of delimiters thus yield no empty tokens.
CString CString::Tokenize(const char* delims, int& start) const {
    if (start < 0 || delims == nullptr) {
        start = -1;
        return CString();
    }
    size_t from = s_.find_first_not_of(delims, static_cast<size_t>(start));
    if (from == std::string::npos || from >= s_.size()) {
        start = -1;
        return CString();
    }
    size_t to = s_.find_first_of(delims, from);
    if (to == std::string::npos)
        to = s_.size();
    // May lie one past the length. The next search from there finds nothing, which is what ends
    // the loop after the last token.
    start = static_cast<int>(std::min(to + 1, s_.size() + 1));
    return CString(s_.substr(from, to - from));
}

CString& CString::MakeUpper() {
    // The byte length can change, and bytes that are not valid UTF-8 come back as replacement
    // characters.
    s_ = QString::fromStdString(s_).toUpper().toStdString();
    return *this;
}

CString& CString::MakeLower() {
    s_ = QString::fromStdString(s_).toLower().toStdString();
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim() {
    return TrimLeft().TrimRight();
}
CString& CString::Trim(char c) {
    return TrimLeft(c).TrimRight(c);
}
CString& CString::Trim(const char* chars) {
    return TrimLeft(chars).TrimRight(chars);
}
CString& CString::TrimLeft() {
    return TrimLeft(kSpace);
}
CString& CString::TrimRight() {
    return TrimRight(kSpace);
}

// A c of '\0' makes an empty set, and nothing is trimmed.
CString& CString::TrimLeft(char c) {
    char set[2] = {c, '\0'};
    return TrimLeft(set);
}

CString& CString::TrimRight(char c) {
    char set[2] = {c, '\0'};
    return TrimRight(set);
}

// Counts first and erases once, so the rest of the text is moved a single time. A null set trims
// nothing, by way of InSet.
CString& CString::TrimLeft(const char* chars) {
    size_t i = 0;
    while (i < s_.size() && InSet(s_[i], chars))
        ++i;
    s_.erase(0, i);
    return *this;
}

CString& CString::TrimRight(const char* chars) {
    size_t n = s_.size();
    while (n > 0 && InSet(s_[n - 1], chars))
        --n;
    s_.resize(n);
    return *this;
}

int CString::Replace(char oldChar, char newChar) {
    int n = 0;
    for (char& c : s_) {
        if (c == oldChar) {
            c = newChar;
            ++n;
        }
    }
    return n;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at every position, so it is refused.
    if (oldText == nullptr || *oldText == '\0')
        return 0;
    // Copies, so that either argument may point into this string while it is being changed.
    std::string from(oldText), to(newText ? newText : "");
    int n = 0;
    // The search resumes behind the inserted text. Replacing "a" by "aa" in "aa" therefore gives
    // "aaaa" and a count of 2, where searching from p again would not end.
    for (size_t p = s_.find(from); p != std::string::npos; p = s_.find(from, p + to.size())) {
        s_.replace(p, from.size(), to);
        ++n;
    }
    return n;
}

int CString::Remove(char c) {
    auto before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
    return static_cast<int>(before - s_.size());
}

// An index outside the text is clamped: -1 inserts at the front, 99 in a short string at the end.
// The result is the new length.
int CString::Insert(int index, char c) {
    s_.insert(static_cast<size_t>(std::clamp(index, 0, GetLength())), 1, c);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    s_.insert(static_cast<size_t>(std::clamp(index, 0, GetLength())), text ? text : "");
    return GetLength();
}

// An index outside the text or a count below 1 changes nothing; a count past the end deletes up to
// the end. The length is returned in each case.
int CString::Delete(int index, int count) {
    if (index >= 0 && index < GetLength() && count > 0)
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

int CString::Compare(const char* other) const {
    int r = s_.compare(other ? other : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const {
    int r = QString::fromStdString(s_).compare(QString::fromUtf8(other ? other : ""), Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// When the id is not registered the string keeps its old text.
BOOL CString::LoadString(UINT nID) {
    return AfxLoadString(nID, *this) ? TRUE : FALSE;
}

// The string itself grows to minLength, filled with NULs, so GetLength is off until ReleaseBuffer
// is called. After GetBuffer(260) and writing "abc", ReleaseBuffer() brings the length to 3. A
// smaller minLength does not shorten the text.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        s_.resize(static_cast<size_t>(minLength));
    return s_.data();
}

char* CString::GetBufferSetLength(int length) {
    s_.resize(static_cast<size_t>(std::max(length, 0)));
    return s_.data();
}

// A negative length means up to the first NUL. An explicit length is taken as it is, which keeps
// NULs inside the text.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(s_.c_str()));
    s_.resize(static_cast<size_t>(newLength));
}

void AfxRegisterString(UINT nID, const char* text) {
    std::lock_guard lock(stringsMutex);
    Strings()[nID] = text ? text : "";
}

// Leaves out untouched when the id is unknown. The text is copied while the lock is held, since
// AfxRegisterString may replace it at any time.
bool AfxLoadString(UINT nID, CString& out) {
    std::lock_guard lock(stringsMutex);
    auto it = Strings().find(nID);
    if (it == Strings().end())
        return false;
    out = CString(it->second);
    return true;
}
