// The receiver tests' host: it plays a frame without panes or maps and
// writes down each operation the receiver asks of it, with its texts, as
// "Operation text text". Tests override what their case needs.
#pragma once

#include "centres/ReceiverHost.h"

#include <string>
#include <vector>

namespace centres::testing {

// Stands in for the receiver's host and turns each requested operation into one line of text.
// Operations go through Record, which appends the line to calls and answers false, so by default a
// receiver sees its request refused. Queries are not written down; they give fixed answers such as
// null, false or an empty text. Only the busy count and the status text are remembered and can be
// read back. A test checks the outcome with Called or reads calls directly, and overrides a method
// when its case needs a success or a real object.
class RecordingReceiverHost : public ReceiverHost {
public:
    std::vector<std::string> calls;

    // Compares whole lines, so every recorded text must be given exactly. An empty last argument
    // leaves its separating space behind: PassTextToCli with an empty text is found as
    // "PassTextToCli " and not without the space.
    bool Called(const std::string& call) const {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }

    CWnd* GetFrame() override { return nullptr; }
    int GetBusyCount() const override { return busy; }
    // Sets the count outright instead of adding to it, so a receiver that wants to raise it must
    // read it first. Nothing goes into calls, and tests look at the value itself.
    void SetBusyCount(int count) override { busy = count; }
    void SetStatusText(const std::string& text) override { status = text; }
    std::string GetStatusText() const override { return status; }
    void* GetPane(int) override { return nullptr; }
    bool ShowPane(int id) override { return Record("ShowPane " + std::to_string(id)); }
    bool ClosePane(int id) override { return Record("ClosePane " + std::to_string(id)); }
    bool SelectPane(int id) override { return Record("SelectPane " + std::to_string(id)); }
    bool IsPaneOpen(int) override { return false; }
    bool IsPaneUnselected(int) override { return false; }
    // The option's own value is left out of the line: pane 5 switched off reads "SetPaneOption 5
    // off" whichever option was meant.
    bool SetPaneOption(int id, unsigned, bool on) override {
        return Record("SetPaneOption " + std::to_string(id) + (on ? " on" : " off"));
    }
    // With no result to return, the false from Record is dropped here, as in the other void
    // operations.
    void SetPaneTitle(int id, const std::string& title) override {
        Record("SetPaneTitle " + std::to_string(id) + " " + title);
    }
    std::string GetLayer2PaneText(int) override { return {}; }
    bool IsDesignCentreReady() override { return false; }
    // Without a view the receiver takes its no-map path. A test of map work has to override this,
    // and often GetMapOfView too, since that answers null for any view.
    CView* GetActiveMapView() override { return nullptr; }
    CView* PrepareWorkingMap() override { return nullptr; }
    canvas::CNetMap* GetMapOfView(CView*) override { return nullptr; }
    // A single space and not an empty text, so code that joins or splits port names with the mark
    // has a real character to work with.
    std::string GetPortSpaceMark() override { return " "; }
    bool DropDevice(CView*, const std::string& device, int, int) override {
        return Record("DropDevice " + device);
    }
    int CountDeviceNotes(CView*, const std::string&) override { return 0; }
    // Only the device and the last text are kept. The text between them, the numbers and the view
    // are not recorded, so a test that cares about them must override this.
    void AddDeviceNote(CView*, const std::string& device, const std::string&, const std::string& text, int,
                       int, std::uint64_t) override {
        Record("AddDeviceNote " + device + " " + text);
    }
    bool DrawRouteIllustration(CView*, const std::string& left, const std::string& right, const std::string&,
                               const std::string&) override {
        return Record("DrawRouteIllustration " + left + " " + right);
    }
    bool HasAccessSettings(const std::string&) override { return false; }
    bool MapToScreen(CView*, int&, int&, int&, int&) override { return false; }
    bool ApplyRouteChangeColors(CView*, std::intptr_t) override { return Record("ApplyRouteChangeColors"); }
    bool RefreshRouteNextLabels(CView*) override { return Record("RefreshRouteNextLabels"); }
    bool ClearDeviceBackColors(CView*) override { return Record("ClearDeviceBackColors"); }
    bool VerifySwitch(CView*, const std::string& text, std::intptr_t) override {
        return Record("VerifySwitch " + text);
    }
    bool ShowPathOnMap(std::intptr_t, bool) override { return Record("ShowPathOnMap"); }
    bool ShowPreviewMap(const std::string& path) override { return Record("ShowPreviewMap " + path); }
    bool ClearDesignReaderObject() override { return Record("ClearDesignReaderObject"); }
    bool ShowFileContent(const std::string& path, bool, bool, int, bool) override {
        return Record("ShowFileContent " + path);
    }
    // The sub type is part of the line, so a wrong type fails the check as surely as a wrong name:
    // r1 with 1000 gives "CompareDeviceConfigFiles r1 1000".
    bool CompareDeviceConfigFiles(const std::string& device, int subType, std::intptr_t,
                                  const std::string&) override {
        return Record("CompareDeviceConfigFiles " + device + " " + std::to_string(subType));
    }
    // Records how many devices were passed, not which: two devices and the folder in give
    // "ImportConfigFilesFromFolder 2 in".
    bool ImportConfigFilesFromFolder(const std::vector<std::pair<std::string, int>>& devices,
                                     const std::string& folder) override {
        return Record("ImportConfigFilesFromFolder " + std::to_string(devices.size()) + " " + folder);
    }
    bool ViewDeviceConfigFile(const std::string& device, int) override {
        return Record("ViewDeviceConfigFile " + device);
    }
    bool OpenReceivedFile(std::intptr_t, const std::string& path) override {
        return Record("OpenReceivedFile " + path);
    }
    bool BuildDeviceContextMenu(CMenu*, int type) override {
        return Record("BuildDeviceContextMenu " + std::to_string(type));
    }
    void ExecuteDeviceCommand(unsigned id, const std::string& device, int, std::intptr_t) override {
        Record("ExecuteDeviceCommand " + std::to_string(id) + " " + device);
    }
    bool ShowAccessSettingsGrid(CWnd*) override { return Record("ShowAccessSettingsGrid"); }
    bool CheckUnknownDevicesByText(const std::string& text) override {
        return Record("CheckUnknownDevicesByText " + text);
    }
    bool CheckUnknownDevicesById(std::intptr_t id) override {
        return Record("CheckUnknownDevicesById " + std::to_string(id));
    }
    bool SendDeviceToLiveAccess(const std::string& device) override {
        return Record("SendDeviceToLiveAccess " + device);
    }
    bool SendMapDevicesToLiveAccess(const std::string& devices) override {
        return Record("SendMapDevicesToLiveAccess " + devices);
    }
    bool PingDevice(const std::string& device, int) override { return Record("PingDevice " + device); }
    bool PingAddress(const std::string& address, int) override { return Record("PingAddress " + address); }
    bool TraceRouteDevice(const std::string& device, int) override {
        return Record("TraceRouteDevice " + device);
    }
    // Of the texts only the device and the last one are recorded; the two between them are
    // dropped.
    bool RunLiveAccessTask(const std::string& device, int, const std::string&, const std::string&, int,
                           const std::string& last) override {
        return Record("RunLiveAccessTask " + device + " " + last);
    }
    bool ActivateLiveAccess() override { return Record("ActivateLiveAccess"); }
    bool OpenCliSession(const std::string& target, int, const std::string& command) override {
        return Record("OpenCliSession " + target + " " + command);
    }
    bool OpenCliWindow(const std::string& device, int, const std::string&) override {
        return Record("OpenCliWindow " + device);
    }
    bool OpenCliToAddress(const std::string& address) override {
        return Record("OpenCliToAddress " + address);
    }
    bool PassTextToCli(const std::string& text) override { return Record("PassTextToCli " + text); }
    // The four monitor operations record the id in decimal and leave out the second argument.
    bool UpdateMonitorOnMap(std::uint64_t id, std::intptr_t) override {
        return Record("UpdateMonitorOnMap " + std::to_string(id));
    }
    bool AddMonitorToMap(std::uint64_t id, std::intptr_t) override {
        return Record("AddMonitorToMap " + std::to_string(id));
    }
    bool DragMonitorItem(std::uint64_t id, std::intptr_t) override {
        return Record("DragMonitorItem " + std::to_string(id));
    }
    bool RemoveMonitorFromMap(std::uint64_t id, std::intptr_t) override {
        return Record("RemoveMonitorFromMap " + std::to_string(id));
    }
    bool ShowMonitorPane() override { return Record("ShowMonitorPane"); }

protected:
    // Always answers false, so a recording operation can return it directly. An override that
    // should succeed can call this and then return true, which keeps the line in calls. It changes
    // the object, so the const queries cannot use it.
    bool Record(const std::string& call) {
        calls.push_back(call);
        return false;
    }
    // Protected so that a derived host can set the starting count or text without going through
    // the setters.
    int busy = 0;
    std::string status;
};

} // namespace centres::testing
