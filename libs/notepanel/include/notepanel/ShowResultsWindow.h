// The stored show-command results window: a non-modal, read-only window that
// lists the stored outputs of a set of devices in one or more data folders
// (the map's data folder, the workspace's) and shows the chosen one. One
// window serves every request; a new request fills it again.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;

namespace notepanel {

class ShowResultsWindow : public QWidget {
public:
    static constexpr const char* kTitle = "Show Command Results";
    static constexpr const char* kNoOutput = "(no stored show-command output)";
    static constexpr const char* kNoDevices = "No device to show stored show-command output for.";

    struct Folder {
        std::string name; // as the engineer knows it ("Workspace", "Map data")
        std::string path;
    };
    struct Request {
        std::vector<Folder> folders;
        // The devices listed, or with allDevices every device the folders hold.
        std::vector<std::string> devices;
        bool allDevices = false;
        // The output shown first: of this device (empty: the first listed)
        // and of this command (empty: its first output).
        std::string device;
        std::string command;
    };

    // Opens (or fills and raises the open) window.
    static ShowResultsWindow* Open(const Request& request);
    static ShowResultsWindow* Current();

    // What the list holds: "device" lines, and "device: title" for each
    // output ("device: (no stored show-command output)" when it has none).
    std::vector<std::string> Entries() const;
    // The output shown ("device: title") and its text.
    std::string ShownEntry() const;
    std::string ShownText() const;
    bool Select(const std::string& entry);

private:
    ShowResultsWindow();
    void Fill(const Request& request);
    void ShowItem(QTreeWidgetItem* item);

    QLabel* m_folders = nullptr;
    QTreeWidget* m_list = nullptr;
    QsciScintilla* m_editor = nullptr;
    QLabel* m_status = nullptr;
    std::string m_shown;
};

} // namespace notepanel
