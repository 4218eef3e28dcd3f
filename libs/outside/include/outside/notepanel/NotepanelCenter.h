// Design notes and the windows of configuration files (stand-in). The
// program's own Notepanel library registers the real configuration viewer,
// compare window and configlet window at start-up; until then each
// operation tells the engineer plainly that it is not there and fails.
#pragma once

#include "modhub/CModhubBase.h"
#include "outside/CallLog.h"
#include "outside/NotAvailable.h"
#include "outside/remarkscan/UIVariableForDR.h"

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
    // The design reader beside a map: the reader window for one device or a
    // pair of devices, the tip of a map object, and what the map tells it as
    // views come and go. The reader window is Mapdesk's own and not in this
    // version yet: the windows say so once and fail; the notices to it are
    // recorded and change nothing.
    virtual bool ShowReader(const std::string& device, void* view, int noteId,
                            const UIVariableForDR& variables, int flags) {
        OUTSIDE_RECORD("NotepanelCenter::ShowReader " + device + " " + std::to_string(noteId) + " " +
                       variables.Describe());
        return outside::TellNotYet(kDesignReader);
    }
    virtual bool ShowReaderForPair(const std::string& first, const std::string& second, void* view,
                                   const UIVariableForDR& firstVariables,
                                   const UIVariableForDR& secondVariables, int flags) {
        OUTSIDE_RECORD("NotepanelCenter::ShowReaderForPair " + first + " " + second + " " +
                       firstVariables.Describe() + " " + secondVariables.Describe());
        return outside::TellNotYet(kDesignReader);
    }
    // anchor: left, top, right, bottom in screen coordinates, -1 where not set.
    virtual bool ShowTip(const std::string& title, const std::string& subtitle, const int anchor[4],
                         void* view, const UIVariableForDR& variables, int placement, const std::string& text,
                         int kind, int subType, long long objectId) {
        OUTSIDE_RECORD("NotepanelCenter::ShowTip " + title + " " + subtitle + " kind " +
                       std::to_string(kind) + " placement " + std::to_string(placement) + " " +
                       variables.Describe() + " text " + text);
        return outside::TellNotYet(kDesignReader);
    }
    virtual void HideTip(int which, int flag) {
        OUTSIDE_RECORD("NotepanelCenter::HideTip " + std::to_string(flag));
    }
    virtual void CloseReader(void* view) { OUTSIDE_RECORD("NotepanelCenter::CloseReader"); }
    virtual void ResetTips(int value) { OUTSIDE_RECORD("NotepanelCenter::ResetTips"); }
    virtual void SetZoom(double zoom, void* view) {
        OUTSIDE_RECORD("NotepanelCenter::SetZoom " + std::to_string(static_cast<int>(zoom * 100.0 + 0.5)));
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
    static constexpr const char* kDesignReader = "The design reader";
    static constexpr const char* kViewConfig = "Viewing device configuration files";
    static constexpr const char* kCompareConfig = "Comparing configuration files";
};
