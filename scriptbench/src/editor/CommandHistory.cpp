// The shell's command history: a bounded list, newest first, and its cursor.
#include "scriptbench/CommandHistory.h"

namespace scriptbench {

void CommandHistory::Record(const std::string& text) {
    if (text.empty())
        return;
    while (m_entries.size() >= m_limit)
        m_entries.pop_back();
    m_entries.push_front(text);
    m_cursor = 0;
}

std::string CommandHistory::Older() {
    if (m_cursor >= m_entries.size())
        return {};
    return m_entries[m_cursor++];
}

std::string CommandHistory::Newer() {
    if (m_cursor == 0)
        return {};
    --m_cursor;
    return m_entries[m_cursor];
}

} // namespace scriptbench
