// Command targets and message maps. A message map is a static table per class
// chained to its base class's table; an entry names the message or command id
// (or id range) and a thunk that calls the class's handler with the right
// arguments. OnCmdMsg walks the table chain; the window classes add the routing
// between objects (view, document, template, frame, application).
#pragma once

#include "mfc/AfxTypes.h"
#include "mfc/CObject.h"
#include "mfc/CString.h"
#include "win32/Win32Types.h"

// Routes messages and commands to member functions through static tables. The BEGIN and END macros
// generate a function holding a class's table, and the ON_ macros between them add entries, each
// with a captureless lambda that casts the target, unpacks AfxCallArgs and calls the handler. A
// lookup compares message, code and id, and moves on to the base class's table when nothing fits.
// CCmdUI travels the same route to ask for a command's state instead of running it.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;

// What a thunk receives. pExtra is the CCmdUI* of an update, the AFX_NOTIFY*
// of a notification; result is a BOOL handler's answer.
struct AfxCallArgs {
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // The id that actually arrived. Range handlers get it as an argument, since their entry covers
    // many ids.
    UINT nID = 0;
    // Carries no type tag: the thunk casts it to what its macro expects, so the sender must pass
    // the object that fits the code being routed.
    void* pExtra = nullptr;
    // Starts as TRUE so that handlers without a return value count as having dealt with the
    // message; of the thunks here only the _EX kinds overwrite it.
    BOOL result = TRUE;
};

using AFX_THUNK = LRESULT (*)(CCmdTarget* target, AfxCallArgs& args);

// Based on UINT_PTR to match nSig, so the enumerators go into the braced entries without a
// narrowing conversion.
enum AfxSig : UINT_PTR {
    // Zero marks the end of a table, so a real entry must carry another value.
    AfxSig_end = 0,
    AfxSig_cmd,         // void f()
    AfxSig_cmdEx,       // BOOL f(UINT id): FALSE passes the command on
    AfxSig_cmdRange,    // void f(UINT id)
    AfxSig_cmdUI,       // void f(CCmdUI*)
    AfxSig_cmdUIRange,  // void f(CCmdUI*), or (CCmdUI*, UINT)
    AfxSig_msg,         // LRESULT f(WPARAM, LPARAM)
    AfxSig_notify,      // void f(NMHDR*, LRESULT*)
    AfxSig_notifyRange, // void f(UINT id, NMHDR*, LRESULT*)
    AfxSig_notifyEx,    // BOOL f(UINT id, NMHDR*, LRESULT*)
    // One value serves the whole ON_WM_ family, because each of those thunks unpacks wParam and
    // lParam itself.
    AfxSig_wm,          // a standard window message with its own cracked arguments
};

// One row of a table. The macros fill it by position, so the order of these fields must match the
// order in the ON_ macros.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    // Separates entries for the same id: running a command, asking for its state, and a control's
    // notification differ here. The window message entries leave it 0.
    UINT nCode;
    UINT nID;
    // The range includes both ends; entries for a single id repeat it here, so one comparison
    // serves both kinds.
    UINT nLastID;
    UINT_PTR nSig;
    // Holds a lambda without captures, which converts to a plain function pointer. Whatever the
    // handler needs must therefore come in through the two parameters.
    AFX_THUNK pfn;
};

struct AFX_MSGMAP {
    // A function instead of a pointer to the table: the base's table is a static inside that
    // function and is built on first call, so the order in which source files are initialized does
    // not matter.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // Carries no count; a walk has to stop at the entry marked AfxSig_end.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Bundles the two pointers a notify handler takes, because AfxCallArgs has just one pExtra. The
// handler writes its answer through pResult.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg in query mode: who would handle the command.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// Leaves the class in its protected section, so members declared after it need their own access
// specifier. The static function names this class's own table for chaining, while the virtual one
// finds the table of the object's real class.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function body and an array that END_MESSAGE_MAP closes, so only entries may stand
// between the two. Because the lambdas are written inside a member function, they may call the
// class's protected and private handlers. ThisClass is marked maybe_unused since a map without
// entries does not mention it.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the end marker, closes the array and links it to the base's table. If the named base has no
// map of its own, the lookup of GetThisMessageMap finds the one it inherits, so the chain skips
// that class.
#define END_MESSAGE_MAP()                                                                                    \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                                      \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// An unchecked cast. It holds because an entry is reached through the map chain of the target's
// own class, so the target is a ThisClass or derived from it.
#define MAPDESK_THIS(p) static_cast<ThisClass*>(p)

// The entry ends in a comma, so entries follow one another without separators. memberFxn has to be
// a pointer to member such as &CMyView::OnCopy, as it is applied with ->*. The handler gets no
// arguments and leaves the result at its preset value.
#define ON_COMMAND(id, memberFxn)                                                                            \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     AfxSig_cmd,                                                                                             \
     [](CCmdTarget* p, AfxCallArgs&) -> LRESULT {                                                            \
         (MAPDESK_THIS(p)->*(memberFxn))();                                                                  \
         return 0;                                                                                           \
     }},

// Passes the id in and stores the handler's answer in result, so returning FALSE lets another
// target have the command.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     AfxSig_cmdEx,                                                                                           \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         a.result = (MAPDESK_THIS(p)->*(memberFxn))(a.nID);                                                  \
         return 0;                                                                                           \
     }},

// Suits runs of consecutive ids. With ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16, the id 0xE113
// reaches the handler, which subtracts 0xE110 to get index 3.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     AfxSig_cmdRange,                                                                                        \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         (MAPDESK_THIS(p)->*(memberFxn))(a.nID);                                                             \
         return 0;                                                                                           \
     }},

// Shares AfxSig_cmdEx with the single form because the handler's shape is the same; only nLastID
// differs.
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                           \
    {WM_COMMAND,                                                                                             \
     CN_COMMAND,                                                                                             \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     AfxSig_cmdEx,                                                                                           \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         a.result = (MAPDESK_THIS(p)->*(memberFxn))(a.nID);                                                  \
         return 0;                                                                                           \
     }},

// Uses the same id as the command but another code, so asking for the state does not run the
// command. The handler answers through the CCmdUI it is given, not by a return value.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {WM_COMMAND,                                                                                             \
     CN_UPDATE_COMMAND_UI,                                                                                   \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     AfxSig_cmdUI,                                                                                           \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         (MAPDESK_THIS(p)->*(memberFxn))(static_cast<CCmdUI*>(a.pExtra));                                    \
         return 0;                                                                                           \
     }},

// The handler reads the id from pCmdUI->m_nID.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND,                                                                                             \
     CN_UPDATE_COMMAND_UI,                                                                                   \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     AfxSig_cmdUIRange,                                                                                      \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         (MAPDESK_THIS(p)->*(memberFxn))(static_cast<CCmdUI*>(a.pExtra));                                    \
         return 0;                                                                                           \
     }},

// A control notification sent through WM_COMMAND (BN_CLICKED, EN_CHANGE, ...).
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    {WM_COMMAND,                                                                                             \
     static_cast<UINT>(wNotifyCode),                                                                         \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     AfxSig_cmd,                                                                                             \
     [](CCmdTarget* p, AfxCallArgs&) -> LRESULT {                                                            \
         (MAPDESK_THIS(p)->*(memberFxn))();                                                                  \
         return 0;                                                                                           \
     }},

// One handler for the same notification from several controls; the id argument tells which of them
// sent it.
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    {WM_COMMAND,                                                                                             \
     static_cast<UINT>(wNotifyCode),                                                                         \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     AfxSig_cmdRange,                                                                                        \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         (MAPDESK_THIS(p)->*(memberFxn))(a.nID);                                                             \
         return 0;                                                                                           \
     }},

// These shorthands fix the notification code of ON_CONTROL. Their handlers take no arguments, so
// one that has to know which control sent the message needs ON_CONTROL_RANGE instead.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// The handler gets both parameters raw, and its return value becomes the answer to the message,
// whereas the command thunks return 0. The code and id fields are 0, so the message number alone
// identifies the entry.
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_msg, [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {         \
         return (MAPDESK_THIS(p)->*(memberFxn))(a.wParam, a.lParam);                                         \
     }},

// Notification codes are kept in 16 bits, as WM_NOTIFY routing packs them.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    {WM_NOTIFY,                                                                                              \
     static_cast<UINT>(static_cast<WORD>(wNotifyCode)),                                                      \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     AfxSig_notify,                                                                                          \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);                                                       \
         (MAPDESK_THIS(p)->*(memberFxn))(n->pNMHDR, n->pResult);                                             \
         return 0;                                                                                           \
     }},

// Common control codes are negative, and the WORD cast decides what is compared: -2 is stored as
// 65534, while a direct cast to UINT would give 4294967294 and miss a code packed into 16 bits.
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    {WM_NOTIFY,                                                                                              \
     static_cast<UINT>(static_cast<WORD>(wNotifyCode)),                                                      \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(idLast),                                                                              \
     AfxSig_notifyRange,                                                                                     \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);                                                       \
         (MAPDESK_THIS(p)->*(memberFxn))(a.nID, n->pNMHDR, n->pResult);                                      \
         return 0;                                                                                           \
     }},

// Two answers are kept apart here: the returned BOOL says whether the notification was dealt with,
// and the value written through pResult is what the control gets back.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    {WM_NOTIFY,                                                                                              \
     static_cast<UINT>(static_cast<WORD>(wNotifyCode)),                                                      \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     AfxSig_notifyEx,                                                                                        \
     [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                                          \
         auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);                                                       \
         a.result = (MAPDESK_THIS(p)->*(memberFxn))(a.nID, n->pNMHDR, n->pResult);                           \
         return 0;                                                                                           \
     }},

// Window messages the window layer raises beyond the win32 list.
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_CAPTURECHANGED = 0x0215;

// The WM_* entries name fixed handlers, as the framework does.
#define MAPDESK_ON_WM(msg, body)                                                                             \
    {msg, 0, 0, 0, AfxSig_wm, [](CCmdTarget* p, AfxCallArgs& a) -> LRESULT {                                 \
         [[maybe_unused]] auto* self = MAPDESK_THIS(p);                                                      \
         body                                                                                                \
     }},

// Hands back OnCreate's own value, since by the Win32 rule -1 stops the creation of the window.
// The body is a macro argument, so a comma in it has to stand inside parentheses, as in a call's
// argument list.
#define ON_WM_CREATE()                                                                                       \
    MAPDESK_ON_WM(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a.lParam));)
// The closing return 0 belongs to the body because the lambda must yield an LRESULT while
// OnDestroy gives nothing back.
#define ON_WM_DESTROY() MAPDESK_ON_WM(WM_DESTROY, self->OnDestroy(); return 0;)
#define ON_WM_CLOSE() MAPDESK_ON_WM(WM_CLOSE, self->OnClose(); return 0;)
#define ON_WM_PAINT() MAPDESK_ON_WM(WM_PAINT, self->OnPaint(); return 0;)
// Width and height are read as unsigned words, 0 to 65535, because a size has no sign.
#define ON_WM_SIZE()                                                                                         \
    MAPDESK_ON_WM(WM_SIZE,                                                                                   \
                  self->OnSize(static_cast<UINT>(a.wParam), LOWORD(static_cast<DWORD_PTR>(a.lParam)),        \
                               HIWORD(static_cast<DWORD_PTR>(a.lParam)));                                    \
                  return 0;)
// Positions need the signed macros: a window left of the main screen has a negative x, and the low
// word 0xFFF6 must read as -10, not 65526.
#define ON_WM_MOVE()                                                                                         \
    MAPDESK_ON_WM(WM_MOVE, self->OnMove(GET_X_LPARAM(a.lParam), GET_Y_LPARAM(a.lParam)); return 0;)
#define ON_WM_TIMER() MAPDESK_ON_WM(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(a.wParam)); return 0;)
#define ON_WM_SHOWWINDOW()                                                                                   \
    MAPDESK_ON_WM(WM_SHOWWINDOW,                                                                             \
                  self->OnShowWindow(static_cast<BOOL>(a.wParam), static_cast<UINT>(a.lParam));              \
                  return 0;)
// wParam names the window that loses the focus. The call to CWnd::FromHandle compiles where the
// macro is used, so that source needs the full CWnd class and not just the forward declaration
// above.
#define ON_WM_SETFOCUS()                                                                                     \
    MAPDESK_ON_WM(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)));         \
                  return 0;)
// Here wParam is the other side of the change, the window that receives the focus.
#define ON_WM_KILLFOCUS()                                                                                    \
    MAPDESK_ON_WM(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)));       \
                  return 0;)
// wParam is cast straight to CDC*, so whoever raises this message must put a CDC object's address
// there and not a device context handle. The handler's return value goes back as the answer.
#define ON_WM_ERASEBKGND()                                                                                   \
    MAPDESK_ON_WM(WM_ERASEBKGND, return self->OnEraseBkgnd(reinterpret_cast<CDC*>(a.wParam));)
// The point is unpacked as signed halves, so an lParam of -1, which Win32 uses when the menu is
// opened from the keyboard, arrives as (-1, -1).
#define ON_WM_CONTEXTMENU()                                                                                  \
    MAPDESK_ON_WM(WM_CONTEXTMENU,                                                                            \
                  self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), CPoint(a.lParam)); \
                  return 0;)
// Common form of the mouse entries: wParam holds the key and button flags, lParam the position.
// The method name is pasted into the call, so the class or one of its bases must declare it or the
// map does not compile.
#define MAPDESK_ON_MOUSE(msg, fn)                                                                            \
    MAPDESK_ON_WM(msg, self->fn(static_cast<UINT>(a.wParam), CPoint(a.lParam)); return 0;)
#define ON_WM_LBUTTONDOWN() MAPDESK_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() MAPDESK_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() MAPDESK_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() MAPDESK_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() MAPDESK_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() MAPDESK_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() MAPDESK_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() MAPDESK_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() MAPDESK_ON_MOUSE(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() MAPDESK_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
// wParam the window under the mouse, lParam the hit-test code and the mouse message.
#define ON_WM_SETCURSOR()                                                                                    \
    MAPDESK_ON_WM(WM_SETCURSOR, return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), \
                                                         LOWORD(static_cast<DWORD_PTR>(a.lParam)),           \
                                                         HIWORD(static_cast<DWORD_PTR>(a.lParam)));)
// lParam the window that takes the mouse capture (null when nobody does).
#define ON_WM_CAPTURECHANGED()                                                                               \
    MAPDESK_ON_WM(WM_CAPTURECHANGED,                                                                         \
                  self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(a.lParam)));                \
                  return 0;)
// The wheel delta is the high word and needs the cast to short: 0xFF88 then reads as -120, one
// notch back, instead of 65416. The low word holds the key flags, and the handler's answer is
// returned.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    MAPDESK_ON_WM(WM_MOUSEWHEEL,                                                                             \
                  return self->OnMouseWheel(LOWORD(a.wParam), static_cast<short>(HIWORD(a.wParam)),          \
                                            CPoint(a.lParam));)
// Splits lParam into the repeat count in the low word and the key flags in the high word; wParam
// is the key.
#define MAPDESK_ON_KEY(msg, fn)                                                                              \
    MAPDESK_ON_WM(msg, self->fn(static_cast<UINT>(a.wParam), LOWORD(static_cast<DWORD_PTR>(a.lParam)),       \
                                HIWORD(static_cast<DWORD_PTR>(a.lParam)));                                   \
                  return 0;)
#define ON_WM_KEYDOWN() MAPDESK_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() MAPDESK_ON_KEY(WM_KEYUP, OnKeyUp)
// Unlike the key entries around it, wParam is a character code here and not a virtual key code.
#define ON_WM_CHAR() MAPDESK_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() MAPDESK_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// The handler's answer goes back to the sender. By the Win32 rule the data belongs to the sender
// and may be read only while the message is handled, so a handler copies what it wants to keep.
#define ON_WM_COPYDATA()                                                                                     \
    MAPDESK_ON_WM(WM_COPYDATA, return self->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)),   \
                                                       reinterpret_cast<COPYDATASTRUCT*>(a.lParam));)
// The handler receives an untyped pointer, casts it to the size limits structure and changes that
// in place, so there is no answer to return.
#define ON_WM_GETMINMAXINFO()                                                                                \
    MAPDESK_ON_WM(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<void*>(a.lParam)); return 0;)

// Base of the objects that can own a message map. The lookup starts at the virtual GetMessageMap,
// so a handler in a derived class is met before one for the same id in its base.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks for a handler of nID/nCode in this object's message map chain.
    // With pHandlerInfo set it only reports the target and calls nothing.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The table of the most derived class. Classes without DECLARE_MESSAGE_MAP
    // share their base's.
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // Static, so that a derived class's END_MESSAGE_MAP can take its address when it names
    // CCmdTarget as the base.
    static const AFX_MSGMAP* GetThisMessageMap();

    // Finds the entry for a window message, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode,
                                                    UINT nID);

    // Call in pairs with EndWaitCursor, on early returns too, so that the normal pointer comes
    // back.
    void BeginWaitCursor();
    void EndWaitCursor();
};

// The state of one command in a menu, toolbar or ribbon, handed to
// ON_UPDATE_COMMAND_UI handlers. Subclasses apply it to their element.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // The command being asked about; a handler that covers a range reads it to tell which one is
    // meant.
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    void* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    // The setters are virtual because a handler holds just a CCmdUI*, and its call has to reach
    // the subclass that owns the menu item or button.
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Called by a handler that wants further targets to be asked as well. It just raises the flag,
    // which the routing has to look at after the handler returns.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's routing for the state; when nobody handles the update
    // and bDisableIfNoHndler is set, the command is disabled unless some
    // target handles the command itself. Returns TRUE when a handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // The last state set, for elements that read it back.
    BOOL m_bEnabled = TRUE;
    // The state starts as enabled, unchecked and without text, which is what a reader finds if no
    // handler changed it.
    int m_nCheck = 0;
    CString m_strText;
    // Tells a text that was set to empty from one that was not set, which m_strText alone cannot
    // show.
    BOOL m_bTextSet = FALSE;
};

#define afx_msg
