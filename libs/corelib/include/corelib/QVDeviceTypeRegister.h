// One registered device type: its code, main type, names, symbol and the
// numbered device actions it supports.
#pragma once

#include <set>
#include <string>

class QVDeviceTypeRegister {
public:
    QVDeviceTypeRegister(int type, int mainType, std::string name, std::string displayName, int symbolId,
                         int index, std::set<int> actions, bool visible = true, bool cisco = true);

    int GetType() const { return m_type; }
    int GetMainType() const { return m_main; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetDisplayName() const { return m_display; }
    int GetSymbolID() const { return m_symbol; }
    int GetImageIndex() const { return m_index; } // the register's kind: its index in the registry
    int GetIndex() const { return m_index; }
    bool IsVisible() const { return m_visible; }
    bool IsCiscoDevice() const { return m_cisco; }
    bool SupportsAction(int action) const { return m_actions.count(action) != 0; }

private:
    int m_type, m_main;
    std::string m_name, m_display;
    int m_symbol, m_index;
    std::set<int> m_actions;
    bool m_visible, m_cisco;
};
