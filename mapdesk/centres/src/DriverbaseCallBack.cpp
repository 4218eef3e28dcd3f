// Driver questions and driver changes for the device-driver module.
#include "centres/DriverbaseCallBack.h"

#include "accounts/UserController.h"
#include "corelib/QVDeviceFactory.h"
#include "corelib/QVEnvironment.h"
#include "dataport/KOMPlus.h"
#include "dataport/ws/qvwsap.h"
#include "dataport/ws/qvwsgen.h"
#include "devstock/GlobalDevstock.h"
#include "topostore/Topostore.h"

#include "mfc/CWinApp.h"
#include "mfc/CWnd.h"

#include <log4cpp/Category.hh>

#include <mutex>

namespace {

// Guards g_hook: SetRequestHook writes it and Send reads it, and the two may run on different
// threads.
std::mutex g_hookMutex;
// While this is empty, Send talks to the web service.
DriverbaseCallBack::Request g_hook;

} // namespace

// A set hook takes the place of the web service for later requests; an empty Request brings the
// service back.
void DriverbaseCallBack::SetRequestHook(Request hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hook = std::move(hook);
}

// The object deletes itself, so it must have been created with new, and the caller's pointer is
// dead after the call.
void DriverbaseCallBack::Release() {
    delete this;
}

// Asks three sources in turn and stops at the first that knows the driver: the device factory, the
// vendor-model table, then the settings of the workspace's devices. With no workspace open the
// third is skipped.
bool DriverbaseCallBack::IsDriverInUse(const std::string& driverId) {
    if (QVDeviceFactory::Instance()->DriverIsUsed(driverId)) {
        return true;
    }
    if (KOMPlus::Instance()->DriverIsUsedByVendorModelTable(driverId)) {
        return true;
    }
    // A device setting that names the driver keeps it in use.
    if (GlobalDevstock* topo = GetCurrentGlobalDevstock()) {
        for (const TopoDevice& device : topo->GetDevices()) {
            // Declared inside the loop, so an id read for one device is not compared again for the
            // next.
            std::string used;
            if (KOMPlus::Instance()->GetDriverIDByHostName(device.name, used) && used == driverId) {
                return true;
            }
        }
    }
    return false;
}

std::string DriverbaseCallBack::GetAccountText() {
    return UserController::Instance()->IsLoggedIn() ? UserController::Instance()->GetCurrentUser()
                                                    : std::string();
}

// The answer is true when the request went through and the other side agreed as well; a failed
// call and a refusal both give false.
bool DriverbaseCallBack::Send(const std::string& op, const std::vector<std::string>& items) {
    Request hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        // Copied under the lock and called outside it, so a slow hook does not block
        // SetRequestHook and a hook may replace itself without a deadlock.
        hook = g_hook;
    }
    bool answer = false;
    if (hook) {
        return hook(op, items, answer) && answer;
    }
    auto client = dataport::ws::qvwsaps::Instance().getMainAp().CreateQVWsGen();
    if (!client) {
        return false;
    }
    // The exact text "UpsertDrivers" selects the upsert and any other text the deletion, so a
    // third operation needs its own branch here.
    const auto hr =
        op == "UpsertDrivers" ? client->UpsertDrivers(items, &answer) : client->DeleteDrivers(items, &answer);
    if (hr != 0) {
        log4cpp::Category::getInstance("gui").warn("%s request failed", op.c_str());
        return false;
    }
    return answer;
}

// Outside a shared workspace there is nothing to send, and that counts as success. The count is
// tested but not sent: the whole value travels as one item.
bool DriverbaseCallBack::UpsertDrivers(const std::string& driverValue, int count) {
    if (!QVEnvironment::Instance()->IsShareWorkspace()) {
        return true;
    }
    if (driverValue.empty() || count < 1) {
        return false;
    }
    return Send("UpsertDrivers", {driverValue});
}

bool DriverbaseCallBack::DeleteDrivers(const std::set<std::string>& driverIds) {
    if (!QVEnvironment::Instance()->IsShareWorkspace() || driverIds.empty()) {
        return true;
    }
    // The set hands over the ids sorted and without duplicates.
    return Send("DeleteDrivers", std::vector<std::string>(driverIds.begin(), driverIds.end()));
}

// Reads all rows, changes the matching ones in memory and writes the whole table back once.
// Without a match nothing is saved and no window is told.
bool DriverbaseCallBack::SetVendorModelDriver(const std::string& driverId, const std::string& value) {
    std::vector<KOMP_VendorModel> rows;
    if (!KOMPlus::Instance()->GetVendorModelRows(rows)) {
        return true;
    }
    bool changed = false;
    for (KOMP_VendorModel& row : rows) {
        if (row.driverId == driverId) {
            row.driver = value;
            changed = true;
        }
    }
    if (changed) {
        if (!KOMPlus::Instance()->SetVendorModelRows(rows)) {
            log4cpp::Category::getInstance("gui").warn("The vendor-model rows of driver %s were not saved",
                                                       driverId.c_str());
        }
        // The frame shows the device types and the vendor-model table again.
        if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) {
            ::PostMessage(main->GetSafeHwnd(), kMsgDeviceTypesChanged, 0, 0);
        }
    }
    return true;
}
