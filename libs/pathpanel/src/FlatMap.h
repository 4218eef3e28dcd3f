// A hash map from 64-bit keys to 32-bit values with open addressing: built
// once, then read without allocating. The all-ones key is reserved.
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
        if (cap <= m_keys.size())
            return;
        std::vector<uint64_t> keys(std::move(m_keys));
        std::vector<uint32_t> values(std::move(m_values));
        m_keys.assign(cap, kEmpty);
        m_values.assign(cap, kMissing);
        m_mask = cap - 1;
        m_shift = 64;
        for (size_t c = cap; c > 1; c >>= 1)
            --m_shift;
        m_size = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                Insert(keys[i], values[i]);
    }
    // Keeps the first value given for a key; false when the key was there.
    bool Insert(uint64_t key, uint32_t value) {
        if ((m_size + 1) * 2 > m_keys.size())
            Reserve(m_size + 1 > 8 ? (m_size + 1) * 2 : 16);
        for (size_t i = Slot(key);; i = (i + 1) & m_mask) {
            if (m_keys[i] == key)
                return false;
            if (m_keys[i] == kEmpty) {
                m_keys[i] = key;
                m_values[i] = value;
                ++m_size;
                return true;
            }
        }
    }
    uint32_t Find(uint64_t key) const {
        if (m_keys.empty())
            return kMissing;
        for (size_t i = Slot(key);; i = (i + 1) & m_mask) {
            if (m_keys[i] == key)
                return m_values[i];
            if (m_keys[i] == kEmpty)
                return kMissing;
        }
    }
    size_t Size() const { return m_size; }

private:
    size_t Slot(uint64_t key) const {
        key ^= key >> 29;
        key *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(key >> m_shift);
    }
    std::vector<uint64_t> m_keys;
    std::vector<uint32_t> m_values;
    size_t m_mask = 0;
    int m_shift = 64;
    size_t m_size = 0;
};

} // namespace pathindex
