// Numbered window messages and commands offered to registered receivers before
// the main frame's own handling, so that modules can answer messages of the
// main window without the frame knowing them.
#pragma once

#include "win32/Win32Types.h"

#include <memory>

class MessageReceiver {
public:
    explicit MessageReceiver(int id) : m_id(id) {}
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;
    // Takes itself off the dispatcher when it is still registered there.
    virtual ~MessageReceiver();
    // True when handled; pResult may be null.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return false; }
    // Called once the receiver is registered.
    virtual void OnCreate() {}
    // Commands: nonzero when handled. Most receivers only handle messages.
    virtual int OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) { return 0; }
    int GetID() const { return m_id; }

private:
    int m_id;
};

class MessageDispatcher {
public:
    static MessageDispatcher* Instance();
    static bool Destroy();

    void SetMainWnd(HWND wnd);
    HWND GetMainWnd() const;

    // Returns the receiver's id, or -1 when the receiver is null or its id is
    // already taken by another receiver. The dispatcher does not own it.
    int Register(MessageReceiver* receiver);
    void UnRegister(int receiverId);

    // Nonzero when a receiver handled the message; *pResult gets its result.
    int DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Calls one receiver; 0 when there is no receiver of that id or it did not
    // handle the message.
    LRESULT CallReceiver(int receiverId, UINT message, WPARAM wParam, LPARAM lParam);
    // Nonzero when a receiver handled the command.
    int OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    ~MessageDispatcher();

private:
    friend class MessageReceiver;
    MessageDispatcher();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
