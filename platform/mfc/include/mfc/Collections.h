// The framework collections the Parts use, thin over the standard library.
// POSITION is an opaque cursor: for arrays an index plus one, for lists and
// maps a node pointer; null ends an iteration.
#pragma once

#include "mfc/CString.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <vector>

// Offers index, list and key access in the framework's style, with each class holding a single
// std::vector, std::list or std::map. ARG_TYPE, or ARG_KEY and ARG_VALUE, is the type the calls
// accept, so a collection can store CString and be handed plain C strings. In lists and maps a
// walk starts from a position getter and passes the cursor to the next call until it becomes null.
// A cursor is really the address of a stored element, cast to a type that has no content of its
// own.
struct __POSITION {};
using POSITION = __POSITION*;

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray {
public:
    int GetSize() const { return static_cast<int>(v_.size()); }
    int GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop up to and including this bound does not run.
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    // A negative size counts as 0 and the second argument is ignored. New elements are
    // value-initialised (numbers 0, pointers null). Growing can move the elements, which ends
    // references and GetData pointers.
    void SetSize(int n, int = -1) { v_.resize(static_cast<size_t>(std::max(0, n))); }
    TYPE& GetAt(int i) { return v_.at(static_cast<size_t>(i)); }
    const TYPE& GetAt(int i) const { return v_.at(static_cast<size_t>(i)); }
    void SetAt(int i, ARG_TYPE e) { v_.at(static_cast<size_t>(i)) = e; }
    // With 2 elements, setting index 5 makes the size 6 and leaves 2 to 4 value-initialised. A
    // negative index doesn't grow the array but throws in SetAt.
    void SetAtGrow(int i, ARG_TYPE e) {
        if (i >= GetSize())
            SetSize(i + 1);
        SetAt(i, e);
    }
    TYPE& ElementAt(int i) { return GetAt(i); }
    TYPE& operator[](int i) { return GetAt(i); }
    const TYPE& operator[](int i) const { return GetAt(i); }
    TYPE* GetData() { return v_.data(); }
    int Add(ARG_TYPE e) {
        v_.push_back(e);
        return GetSize() - 1;
    }
    // Returns the index of the first appended element, which is the old size.
    int Append(const CArray& o) {
        int at = GetSize();
        v_.insert(v_.end(), o.v_.begin(), o.v_.end());
        return at;
    }
    void Copy(const CArray& o) { v_ = o.v_; }
    // The index is clamped, not grown to: with 3 elements, inserting at 10 puts e at index 3. The
    // count must not be negative.
    void InsertAt(int i, ARG_TYPE e, int count = 1) {
        v_.insert(v_.begin() + std::clamp(i, 0, GetSize()), static_cast<size_t>(count), e);
    }
    // An index outside the array is ignored and the count stops at the end: with 5 elements,
    // RemoveAt(3, 10) removes 3 and 4.
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || i >= GetSize())
            return;
        v_.erase(v_.begin() + i, v_.begin() + std::min(GetSize(), i + count));
    }
    // Elements that are pointers are dropped without deleting what they point to.
    void RemoveAll() { v_.clear(); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    std::vector<TYPE>& std() { return v_; }
    const std::vector<TYPE>& std() const { return v_; }

private:
    std::vector<TYPE> v_;
};

using CStringArray = CArray<CString, LPCTSTR>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CWordArray = CArray<WORD, WORD>;
using CByteArray = CArray<BYTE, BYTE>;
using CPtrArray = CArray<void*, void*>;

template <class TYPE, class ARG_TYPE = const TYPE&> class CList {
    struct Node {
        TYPE value;
    };

public:
    CList() = default;
    CList(const CList& o) { *this = o; }
    CList& operator=(const CList& o) {
        // Without this test, assigning a list to itself would empty it before the copying starts.
        if (this != &o) {
            RemoveAll();
            for (const auto& it : o.l_)
                AddTail(it.value);
        }
        return *this;
    }
    int GetCount() const { return static_cast<int>(l_.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return l_.empty(); }
    // The head and tail getters need a list that isn't empty, as do RemoveHead and RemoveTail.
    TYPE& GetHead() { return l_.front().value; }
    const TYPE& GetHead() const { return l_.front().value; }
    TYPE& GetTail() { return l_.back().value; }
    const TYPE& GetTail() const { return l_.back().value; }
    POSITION AddHead(ARG_TYPE e) {
        l_.push_front(Node{e});
        return Pos(l_.begin());
    }
    POSITION AddTail(ARG_TYPE e) {
        l_.push_back(Node{e});
        return Pos(std::prev(l_.end()));
    }
    void AddTail(const CList& o) {
        for (const auto& n : o.l_)
            AddTail(n.value);
    }
    TYPE RemoveHead() {
        // The value is copied out first because the pop destroys its node.
        TYPE v = l_.front().value;
        l_.pop_front();
        return v;
    }
    TYPE RemoveTail() {
        TYPE v = l_.back().value;
        l_.pop_back();
        return v;
    }
    void RemoveAll() { l_.clear(); }
    POSITION GetHeadPosition() const { return l_.empty() ? nullptr : Pos(l_.begin()); }
    POSITION GetTailPosition() const { return l_.empty() ? nullptr : Pos(std::prev(l_.end())); }
    // Returns the element at pos and moves pos on, to null after the last. As pos has already
    // moved, the caller may then remove the returned element through a saved copy of the old
    // position. The position must belong to this list and not be null.
    TYPE& GetNext(POSITION& pos) {
        auto it = Iter(pos);
        auto next = std::next(it);
        pos = next == l_.end() ? nullptr : Pos(next);
        return it->value;
    }
    const TYPE& GetNext(POSITION& pos) const { return const_cast<CList*>(this)->GetNext(pos); }
    TYPE& GetPrev(POSITION& pos) {
        auto it = Iter(pos);
        pos = it == l_.begin() ? nullptr : Pos(std::prev(it));
        return it->value;
    }
    TYPE& GetAt(POSITION pos) { return Iter(pos)->value; }
    const TYPE& GetAt(POSITION pos) const { return const_cast<CList*>(this)->Iter(pos)->value; }
    void SetAt(POSITION pos, ARG_TYPE e) { Iter(pos)->value = e; }
    void RemoveAt(POSITION pos) { l_.erase(Iter(pos)); }
    POSITION InsertBefore(POSITION pos, ARG_TYPE e) {
        if (pos == nullptr)
            return AddHead(e);
        return Pos(l_.insert(Iter(pos), Node{e}));
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE e) {
        if (pos == nullptr)
            return AddTail(e);
        return Pos(l_.insert(std::next(Iter(pos)), Node{e}));
    }
    // The search begins behind startAfter, so passing the last match finds the next one; null
    // searches from the head.
    POSITION Find(ARG_TYPE e, POSITION startAfter = nullptr) const {
        auto it = startAfter ? std::next(const_cast<CList*>(this)->Iter(startAfter))
                             : const_cast<CList*>(this)->l_.begin();
        for (; it != l_.end(); ++it)
            if (it->value == e)
                return Pos(it);
        return nullptr;
    }
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return Pos(std::next(const_cast<CList*>(this)->l_.begin(), index));
    }

private:
    using It = typename std::list<Node>::iterator;
    using CIt = typename std::list<Node>::const_iterator;
    // A position is the address of the node's value; the list keeps nodes
    // in place, so it stays valid until that node is removed.
    static POSITION Pos(CIt it) { return reinterpret_cast<POSITION>(const_cast<Node*>(&*it)); }
    // Finds the iterator for a position by comparing node addresses from the head, so each use of
    // a position costs time in proportion to the list's length. An address not in the list gives
    // end().
    It Iter(POSITION pos) {
        Node* n = reinterpret_cast<Node*>(pos);
        for (auto it = l_.begin(); it != l_.end(); ++it)
            if (&*it == n)
                return it;
        return l_.end();
    }
    std::list<Node> l_;
};

using CStringList = CList<CString, LPCTSTR>;
using CPtrList = CList<void*, void*>;

// Entries lie in a sorted tree, so a walk follows key order and KEY needs a less-than; CString
// keys use their byte order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap {
public:
    int GetCount() const { return static_cast<int>(m_.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_.empty(); }
    // rValue keeps its old content when the key is missing.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
        auto it = m_.find(key);
        if (it == m_.end())
            return FALSE;
        rValue = it->second;
        return TRUE;
    }
    // A missing key is inserted with a value-initialised value, so use Lookup to test for one.
    VALUE& operator[](ARG_KEY key) { return m_[key]; }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_[key] = value; }
    BOOL RemoveKey(ARG_KEY key) { return m_.erase(key) > 0 ? TRUE : FALSE; }
    void RemoveAll() { m_.clear(); }
    POSITION GetStartPosition() const { return m_.empty() ? nullptr : Pos(m_.begin()); }
    void GetNextAssoc(POSITION& pos, KEY& rKey, VALUE& rValue) const {
        auto* entry = reinterpret_cast<const typename std::map<KEY, VALUE>::value_type*>(pos);
        rKey = entry->first;
        rValue = entry->second;
        // Finds the following entry by key: with keys 1, 4 and 9, the entry of 4 leads to 9, and 9
        // leads to null.
        auto next = m_.upper_bound(entry->first);
        pos = next == m_.end() ? nullptr : Pos(next);
    }
    void InitHashTable(UINT, BOOL = TRUE) {}

private:
    // Map entries stay at their address, so a position holds until its entry is removed.
    static POSITION Pos(typename std::map<KEY, VALUE>::const_iterator it) {
        return reinterpret_cast<POSITION>(const_cast<typename std::map<KEY, VALUE>::value_type*>(&*it));
    }
    std::map<KEY, VALUE> m_;
};

using CMapStringToString = CMap<CString, LPCTSTR, CString, LPCTSTR>;
using CMapStringToPtr = CMap<CString, LPCTSTR, void*, void*>;
using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
using CMapWordToPtr = CMap<WORD, WORD, void*, void*>;
