// The design-reader variables of one map object: pairs of a kind and a
// value (1 interface name, 2 a label's topology value, 3 an IP address,
// 5 a VRF name, 6 and 7 values of remote labels) that the note centre
// matches against design notes.
#pragma once

#include <string>
#include <utility>
#include <vector>

class UIVariableForDR {
public:
    explicit UIVariableForDR(std::string name = "") : m_name(std::move(name)) {}
    void addVariableValue(int kind, const std::string& value) { m_values.emplace_back(kind, value); }
    const std::vector<std::pair<int, std::string>>& getValues() const { return m_values; }
    const std::string& getName() const { return m_name; }
    // "[1=GigabitEthernet0/1,3=10.0.0.1]", for logs.
    std::string Describe() const {
        std::string text = "[";
        for (const auto& [kind, value] : m_values) {
            if (text.size() > 1)
                text += ',';
            text += std::to_string(kind) + '=' + value;
        }
        return text + ']';
    }

private:
    std::string m_name;
    std::vector<std::pair<int, std::string>> m_values;
};
