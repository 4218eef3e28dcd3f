// The program's receiver of numbered messages from the outside modules: it
// turns each message into a call of the program's own operations and answers
// pane and geometry queries through the result word.
#pragma once

#include "centres/ReceiverHost.h"

#include "corelib/MessageDispatcher.h"

#include <memory>

struct _object;

namespace centres {
struct NoteRequest;
}

class CMessageReceiverImpl : public MessageReceiver {
public:
    static constexpr int kReceiverId = 0;
    static constexpr UINT kMsgStatusProgress = 0x431;
    static constexpr const char* kDeviceMissing =
        "This device doesn't exist in workspace, you cannot compare it's configuration files.";

    // The host does the work the messages ask for; without one no message is handled.
    explicit CMessageReceiverImpl(std::shared_ptr<centres::ReceiverHost> host);
    ~CMessageReceiverImpl() override;

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    centres::ReceiverHost& Host() const { return *m_host; }

    // Pane request: 0 show, 1 close, 2 the pane, 3 select, 4 open?, 5 not selected?
    LRESULT HandlePaneRequest(int paneId, int action);
    // The pane of message 1095, or null.
    void* FindPaneByKind(int type, int kind);
    // Puts a note at a device of the active map (messages 1145 and 1196).
    bool AddNoteToMap(const centres::NoteRequest* request, bool prepare, bool drop);
    // The device name a configuration file is named after (at most 127 characters).
    static std::string DeviceNameFromConfigPath(const std::string& path);

private:
    bool OnBusyStart(WPARAM wParam, LPARAM lParam);
    bool OnBusyEnd(WPARAM wParam, LPARAM lParam);
    bool OnCompareDeviceFiles(const char* path, LPARAM deviceType);
    bool OnDeviceFileRequest(LPARAM lParam);
    bool OnPropertyPane(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnReceivedFile(WPARAM type, LPARAM path);
    bool PutRunLogEntityOnMap(LPARAM lParam);
    bool OnDeviceRect(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    std::shared_ptr<centres::ReceiverHost> m_host;
};
