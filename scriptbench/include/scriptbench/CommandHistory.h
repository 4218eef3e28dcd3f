// The lines entered in the Python shell, newest first, with a cursor that Up
// and Down walk; the oldest lines go once the list is full.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace scriptbench {

class CommandHistory {
public:
    explicit CommandHistory(std::size_t limit) : m_limit(limit == 0 ? 1 : limit) {}

    // Keeps text as the newest entry (an empty text is ignored) and puts the
    // cursor before it.
    void Record(const std::string& text);
    // The entry at the cursor, which then moves one step towards older
    // entries; empty once the oldest has been given.
    std::string Older();
    // One step back towards newer entries and that entry; empty when the
    // cursor is before the newest one.
    std::string Newer();
    std::size_t Size() const { return m_entries.size(); }

private:
    std::deque<std::string> m_entries; // newest first
    std::size_t m_cursor = 0;
    std::size_t m_limit;
};

} // namespace scriptbench
