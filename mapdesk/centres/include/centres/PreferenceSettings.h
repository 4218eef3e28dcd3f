// The engineer's map preferences in the user's "Canvas.ini": what a
// double-click on a device does and how wide automatic links are drawn. One
// process-wide instance, read on first use.
#pragma once

class PreferenceSettings {
public:
    static PreferenceSettings& Instance();
    ~PreferenceSettings();

    static constexpr const char* kFileName = "Canvas.ini";
    static constexpr const char* kSection = "Preference";
    static constexpr const char* kKeyDBClickRouterAction = "DBClickRouterAction";
    static constexpr const char* kKeyAutoLinkWidth = "AutoLinkWidth";

    // "Double-click a device to:": 1 open a command-line session, 2 extend
    // its neighbours, 3 show its configuration file (the default).
    static constexpr int kActionCli = 1;
    static constexpr int kActionExtendNeighbours = 2;
    static constexpr int kActionConfigFile = 3;

    // Reads both keys (again).
    void Load();
    // Writes both keys; false when the file could not be written.
    bool Save();
    bool IsModified() const { return m_modified; }

    int GetDBClickRouterAction();
    void SetDBClickRouterAction(int action);
    // At least 1.
    int GetAutoLinkWidth();
    void SetAutoLinkWidth(int width);
    // Passed with the width to the automatic linking; nothing sets it.
    bool GetAutoLinkFlag() const { return m_autoLinkFlag; }

private:
    PreferenceSettings() = default;
    void LoadOnce() {
        if (!m_loaded)
            Load();
    }
    int m_dbClickAction = kActionConfigFile;
    int m_autoLinkWidth = 1;
    bool m_autoLinkFlag = false;
    bool m_loaded = false;
    bool m_modified = false;
};
