// A hash map from 64-bit keys to 32-bit values with open addressing: built
// once, then read without allocating. Key and value share a slot, so that a
// look-up touches one cache line. The all-ones key is reserved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pathindex {

class FlatMap {
public:
    static constexpr uint64_t kEmpty = ~0ull;
    static constexpr uint32_t kMissing = ~0u;

    // Room for n keys at a load of at most one half.
    void Reserve(size_t n) {
        size_t cap = 16;
        while (cap < n * 2)
            cap <<= 1;
        if (cap <= m_slots.size())
            return;
        std::vector<Slot> old(std::move(m_slots));
        m_slots.assign(cap, Slot{});
        m_mask = cap - 1;
        m_shift = 64;
        for (size_t c = cap; c > 1; c >>= 1)
            --m_shift;
        m_size = 0;
        for (const Slot& s : old)
            if (s.key != kEmpty)
                Insert(s.key, s.value);
    }
    // Keeps the first value given for a key; false when the key was there.
    bool Insert(uint64_t key, uint32_t value) {
        if ((m_size + 1) * 2 > m_slots.size())
            Reserve(m_size + 1 > 8 ? m_size + 1 : 16); // twice the slots
        for (size_t i = Index(key);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key)
                return false;
            if (m_slots[i].key == kEmpty) {
                m_slots[i] = {key, value};
                ++m_size;
                return true;
            }
        }
    }
    uint32_t Find(uint64_t key) const {
        if (m_slots.empty())
            return kMissing;
        for (size_t i = Index(key);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == key)
                return m_slots[i].value;
            if (m_slots[i].key == kEmpty)
                return kMissing;
        }
    }
    // Starts loading the slot of a key, so that several look-ups wait for
    // memory at the same time.
    void Prefetch(uint64_t key) const {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[Index(key)]);
    }
    // Rewrites every value in place.
    template <class F> void TransformValues(F f) {
        for (Slot& s : m_slots)
            if (s.key != kEmpty)
                s.value = f(s.value);
    }
    size_t Size() const { return m_size; }

private:
    struct Slot {
        uint64_t key = kEmpty;
        uint32_t value = kMissing;
    };
    size_t Index(uint64_t key) const {
        key ^= key >> 29;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> m_shift);
    }
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_size = 0;
};

} // namespace pathindex
