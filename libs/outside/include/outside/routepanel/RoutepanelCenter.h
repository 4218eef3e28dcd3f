// Route tables (stand-in): the route-table panes of the bottom group.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <cstdint>
#include <string>
#include <vector>

class CXTPDockingPane;

// How the route-table module calls back into the GUI: panes, busy texts in
// the status bar, files, ping, the unknown-device check and the workspace
// tree. Deleted through the implementing class (no virtual destructor).
class IRTCallBack {
public:
    virtual void Ignore(int a, int b, int c, int d) = 0;
    virtual void DiscoverPath(const std::string& source, const std::string& destination,
                              const std::string& mask, bool flag) = 0;
    virtual void ShowPane(int paneType, const std::string& title) = 0;
    virtual CXTPDockingPane* GetPane(int paneType) = 0;
    virtual long BeginBusy(const std::string& text) = 0;
    virtual long EndBusy() = 0;
    virtual void ShowFileContent(const std::string& path) = 0;
    virtual int PingAddress(const std::string& address, int deviceType) = 0;
    virtual void Ignore2(int value) = 0;
    virtual void CheckUnknownDevices(const std::string& text) = 0;
    virtual void BusyCounter(int kind, int& count) = 0;
    virtual int LocateDevice(const std::string& hostName, int ignored) = 0;

protected:
    ~IRTCallBack() = default;
};

class RoutepanelCenter : public CModhubBase {
    MODHUB_CENTRE(RoutepanelCenter, "RoutepanelCenter", "")
public:
    // The route-table panes of the main frame's commands: not available here.
    virtual bool ShowRouteTable(const std::string& device) { return outside::TellNotAvailable(kRouteTables); }
    virtual bool ShowRouteTables() { return outside::TellNotAvailable(kRouteTables); }
    virtual bool ShowRouteSummary() { return outside::TellNotAvailable(kRouteTables); }
    virtual bool ShowRouteChanges() { return outside::TellNotAvailable(kRouteTables); }
    static constexpr const char* kRouteTables = "The route table pane";
    // A device command of this module on one device (name and device type):
    // not available here, so the engineer is told once and the caller fails.
    virtual bool RunDeviceCommand(unsigned command, const std::string& device, int type) {
        return outside::TellDeviceCommandNotAvailable(command);
    }
    virtual void SetMainFrame(void* frame) { OUTSIDE_RECORD("RoutepanelCenter::SetMainFrame"); }
    virtual void SetCallback(IRTCallBack* callback) {
        OUTSIDE_RECORD("RoutepanelCenter::SetCallback");
        m_callback = callback;
    }
    IRTCallBack* GetCallback() const { return m_callback; }
    virtual void SetEnabled(bool on) { OUTSIDE_RECORD("RoutepanelCenter::SetEnabled"); }
    virtual void PaneClosed(int paneId) { OUTSIDE_RECORD("RoutepanelCenter::PaneClosed"); }
    virtual void Cleanup() { OUTSIDE_RECORD("RoutepanelCenter::Cleanup"); }
    // The workspace was synchronised: the route-table panes follow (there are none here).
    virtual void RefreshRouteTables() { OUTSIDE_RECORD("RoutepanelCenter::RefreshRouteTables"); }
    // The route tables, and the configurations, of the named devices in two
    // data folders (second, first, names): not available here.
    virtual bool CompareRouteTables(const std::string& second, const std::string& first,
                                    const std::vector<std::string>& names) {
        OUTSIDE_RECORD("RoutepanelCenter::CompareRouteTables");
        return outside::TellNotAvailable(kCompareRouteTables);
    }
    virtual bool CompareConfigurations(const std::string& second, const std::string& first,
                                       const std::vector<std::string>& names) {
        OUTSIDE_RECORD("RoutepanelCenter::CompareConfigurations");
        return outside::TellNotAvailable(kCompareRouteTables);
    }
    static constexpr const char* kCompareRouteTables = "Comparing route tables of data folders";
    // The route-table data of the named devices for a generated network
    // document (two texts, the names, a fourth value): not available here.
    virtual int GetRouteTableData(const std::string& first, const std::string& second,
                                  const std::vector<std::string>& names, int fourth) {
        OUTSIDE_RECORD("RoutepanelCenter::GetRouteTableData");
        outside::TellNotAvailable(kDocRouteTables);
        return 0;
    }
    static constexpr const char* kDocRouteTables = "The route-table data of network documents";
    // Shows a route table retrieved from the live network: not available here.
    virtual bool ShowRouteTable(const std::string& host, const std::string& name, void* device, int a,
                                int b) {
        OUTSIDE_RECORD("RoutepanelCenter::ShowRouteTable");
        return outside::TellNotAvailable(kLiveRouteTables);
    }
    static constexpr const char* kLiveRouteTables = "Reading route tables from the live network";
    // The route-change colours of a map's devices and the next-hop labels of
    // a map's selected router come from the route tables: not available here.
    virtual bool ColourRouteChanges(void* view, std::intptr_t changes) {
        OUTSIDE_RECORD("RoutepanelCenter::ColourRouteChanges");
        return outside::TellNotAvailable(kRouteChangeColours);
    }
    virtual bool RefreshNextHopLabels(void* view) {
        OUTSIDE_RECORD("RoutepanelCenter::RefreshNextHopLabels");
        return outside::TellNotAvailable(kNextHopLabels);
    }
    static constexpr const char* kRouteChangeColours = "Colouring devices by their route changes";
    static constexpr const char* kNextHopLabels = "Labelling routes with their next hops";

private:
    IRTCallBack* m_callback = nullptr;
};
