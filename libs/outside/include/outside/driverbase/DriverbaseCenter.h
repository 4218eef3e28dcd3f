// Device drivers (stand-in): the driver callback and the user data folder.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/driverbase/IDriverbaseCallBack.h"

#include <string>

class DriverbaseCenter : public CModhubBase {
    MODHUB_CENTRE(DriverbaseCenter, "DriverbaseCenter", "")
public:
    ~DriverbaseCenter() override { ReleaseCallback(); }
    // Takes ownership of the callback (made on the heap) and ends it through
    // its Release when another one replaces it or the centre goes.
    virtual void SetCallback(IDriverbaseCallBack* callback) {
        OUTSIDE_RECORD("DriverbaseCenter::SetCallback");
        if (callback != m_callback)
            ReleaseCallback();
        m_callback = callback;
    }
    IDriverbaseCallBack* GetCallback() const { return m_callback; }
    virtual void UseUserDataFolder(const std::string& folder, bool flag) {
        OUTSIDE_RECORD("DriverbaseCenter::UseUserDataFolder");
    }
    void OnDestroy() override { ReleaseCallback(); }

private:
    void ReleaseCallback() {
        if (IDriverbaseCallBack* callback = m_callback) {
            m_callback = nullptr;
            callback->Release();
        }
    }
    IDriverbaseCallBack* m_callback = nullptr;
};
