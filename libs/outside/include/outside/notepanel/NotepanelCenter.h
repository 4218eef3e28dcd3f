// Design notes and the windows of configuration files (stand-in). The
// program's own Notepanel library registers the real configuration viewer,
// compare window and configlet window at start-up; until then each
// operation tells the engineer plainly that it is not there and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"

#include <string>

class CWnd;

class NotepanelCenter : public CModhubBase {
    MODHUB_CENTRE(NotepanelCenter, "NotepanelCenter", "")
public:
    // The design-reader windows of the main frame's commands: not available here.
    virtual bool ShowDesignNotes(const std::string& name) { return outside::TellNotAvailable(kDesignReader); }
    virtual bool ShowDesignReaderRules(int flags) { return outside::TellNotAvailable(kDesignReader); }
    virtual bool ShowDesignReaderResults(int flags) { return outside::TellNotAvailable(kDesignReader); }
    virtual void Init() { OUTSIDE_RECORD("NotepanelCenter::Init"); }
    virtual void WorkspaceClosing() { OUTSIDE_RECORD("NotepanelCenter::WorkspaceClosing"); }
    virtual void Cleanup() { OUTSIDE_RECORD("NotepanelCenter::Cleanup"); }
    // The design-reader tip of a map object (its device or object name) in a
    // map view: not available here.
    virtual bool ShowTip(const std::string& title, void* view) {
        return outside::TellNotAvailable(kDesignReader);
    }
    // The configuration viewer on a device's stored file (host, path, live
    // flag 0, 0, viewer argument) or on its live copy (host, path, 1, 0).
    virtual bool ShowStoredConfig(const std::string& host, const std::string& path, int live, int flags,
                                  int viewer) {
        OUTSIDE_RECORD("NotepanelCenter::ShowStoredConfig " + host);
        return outside::TellNotYet(kViewConfig);
    }
    virtual bool ShowLiveConfig(const std::string& host, const std::string& path, int live, int flags) {
        OUTSIDE_RECORD("NotepanelCenter::ShowLiveConfig " + host);
        return outside::TellNotYet(kViewConfig);
    }
    // The compare window of two configuration files (left, right), each side
    // labelled as given, or with an empty label by its place and time.
    virtual bool ShowConfigCompare(const std::string& left, const std::string& right,
                                   const std::string& leftLabel, const std::string& rightLabel) {
        OUTSIDE_RECORD("NotepanelCenter::ShowConfigCompare " + left + " " + right);
        return outside::TellNotYet(kCompareConfig);
    }
    // The property pane's configlet window, a hidden child of parent that the
    // caller owns; null here.
    virtual CWnd* CreateConfigletWindow(CWnd* parent) { return nullptr; }
    // The design reader's hover memo of the object it showed last: the
    // reader is not available here.
    virtual bool ClearDesignReaderObject() {
        OUTSIDE_RECORD("NotepanelCenter::ClearDesignReaderObject");
        return outside::TellNotAvailable(kDesignReader);
    }
    static constexpr const char* kDesignReader = "The design reader";
    static constexpr const char* kViewConfig = "Viewing device configuration files";
    static constexpr const char* kCompareConfig = "Comparing configuration files";
};
