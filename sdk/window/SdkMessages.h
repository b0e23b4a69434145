// The SDK's private window messages. They are sent within the thread (the
// data channel also across processes), never posted: a pointer carried in a
// parameter is valid only during the send.
#pragma once

#include <windows.h>

enum SdkMessage : UINT {
    SWM_CHANNEL_VALUE = 0x81F5,   // code, value
    SWM_TASK = 0x83E8,            // task, value (posted)
    SWM_CHANNEL_BLOCK = 0x81F6,   // code, pointer to the assembled block
    SWM_CHANNEL_BEGIN = 0x81F7,   // code, length -> transfer handle or 0
    SWM_CHANNEL_GROUP = 0x81F8,   // handle, four bytes (first one highest)
    SWM_CHANNEL_END = 0x81F9,     // handle, end value
    SWM_CREATED = 0x83E9,         // 0, creation parameter -> non-zero refuses
    SWM_PARENT_RESIZED = 0x83EB,  // size type, resized window
    SWM_PARENT_MOVED = 0x83EC,    // WM_MOVE's wParam, moved window
    SWM_MODAL_START = 0x83ED,     // start value, start parameter -> non-zero cancels
    SWM_MODAL_ENTER = 0x83EE,
    SWM_MODAL_ESCAPE = 0x83EF,
    SWM_FILES_DROPPED = 0x83F0,   // SStringArray*, 0
    SWM_MAXIMIZED = 0x83F1,
    SWM_MINIMIZED = 0x83F2,
    SWM_RESTORED = 0x83F3,
    SWM_NC_LCLICK = 0x83F4,       // 0, screen point
    SWM_NC_MCLICK = 0x83F5,
    SWM_NC_RCLICK = 0x83F6,
    SWM_LCLICK = 0x83F7,          // 0, client point
    SWM_MCLICK = 0x83F8,
    SWM_RCLICK = 0x83F9,
    SWM_MOUSE_ENTER = 0x83FA,     // key state, point
    SWM_MOUSE_LEAVE = 0x83FB,
    SWM_DRAG_START = 0x83FC,      // 0, click point -> non-zero refuses
    SWM_DRAG_END = 0x83FD,
    SWM_HSCROLLED = 0x83FF,       // old position low word, new high word
    SWM_VSCROLLED = 0x8400,
    SWM_CAPTURE_MOVE = 0x8405,    // button, client point
    SWM_CAPTURE_DROP = 0x8406,
    SWM_CAPTURE_LOST = 0x8407,    // button, screen point
    SWM_NOTIFY_PARENT = 0x85DC,   // sending SWnd*, code
    SWM_SYSTEM_KEY = 0x85DD,      // virtual key, SWnd* -> -1 swallows
    SWM_KEY_DOWN = 0x85DE,        // virtual key, SWnd*
    SWM_ANCHOR_MOVED = 0x85DF,    // anchored child SWnd*, 0
    // Winsock notices (posted by WSAAsyncSelect): socket, event code.
    SWM_SOCKET_LISTEN = 0x87D0,   // the listening socket
    SWM_SOCKET_CONNECTION = 0x87D1,  // a connected socket
};

// Each notifying control class owns ten numbers from its block's first one;
// the control's object travels in wParam.
enum SdkControlMessage : UINT {
    SCM_CONTROLBAR = 0x8BE0,
    SCM_BUTTON = 0x8BC2,
    SCM_CHECK = 0x8BCC,
    SCM_COMBO = 0x8BEA,
    SCM_EDIT = 0x8BF4,
    SCM_EXLIST = 0x8BFE,
    SCM_GROUP = 0x8C08,
    SCM_GUI = 0x8C12,
    SCM_LABEL = 0x8C1C,
    SCM_LCD = 0x8C26,
    SCM_LEVEL = 0x8C30,
    SCM_LIST = 0x8C3A,
    SCM_MENU = 0x8C62,
    SCM_PANEL = 0x8C6C,
    SCM_PROGRESS = 0x8C76,
    SCM_PROPERTY = 0x8C80,
    SCM_RADIO = 0x8C8A,
    SCM_RICHEDIT = 0x8C94,
    SCM_SCROLL = 0x8C9E,
    SCM_SLIDER = 0x8CA8,
    SCM_SPLITTER = 0x8CB2,
    SCM_SPREAD = 0x8CBC,
    SCM_STATUSBAR = 0x8CC6,
    SCM_TAB = 0x8CD0,
    SCM_TABDOC = 0x8CDA,
    SCM_TOOLBAR = 0x8CE4,
    SCM_TREE = 0x8CF8,
    SCM_VISUALIZATION = 0x8D0C,
};

// Control type codes carried by every SDK window (0 = plain window).
enum SdkControlType {
    SCT_PLAIN = 0,
    SCT_BINARY = 2,
    SCT_BROWSER = 3,
    SCT_BUTTON = 4,
    SCT_CHECK = 6,
    SCT_VERSETTA = 8,
    SCT_COMBO = 9,
    SCT_CONTROLBAR = 10,
    SCT_DIALOGEDITOR = 11,
    SCT_EDIT = 12,
    SCT_EXLIST = 13,
    SCT_FLASH = 14,
    SCT_GROUP = 16,
    SCT_GUI = 18,
    SCT_IMAGEEDITOR = 19,
    SCT_LABEL = 20,
    SCT_LCD = 21,
    SCT_LEVEL = 22,
    SCT_LIST = 23,
    SCT_MEDIA = 26,
    SCT_MEDIAPLAYER = 27,
    SCT_PANEL = 28,
    SCT_PROGRESS = 29,
    SCT_PROPERTY = 31,
    SCT_RADIO = 32,
    SCT_RICHEDIT = 33,
    SCT_SCROLL = 34,
    SCT_SLIDER = 36,
    SCT_SPLITTER = 37,
    SCT_SPREAD = 38,
    SCT_STATIC = 39,
    SCT_STATUSBAR = 40,
    SCT_TAB = 41,
    SCT_TABDOC = 42,
    SCT_TOOLBAR = 43,
    SCT_TRAYICON = 44,
    SCT_TREE = 45,
    SCT_WAVEEDITOR = 47,
    SCT_EXTERN = 48,
};

// Reserved colour values of the SDK (below them every value is a COLORREF).
const COLORREF SDK_COLOR_NONE = 0xFF000000;
const COLORREF SDK_COLOR_TRANSPARENT = 0xFF000001;

// The signed coordinates packed into a mouse message's lParam.
inline int PointX(LPARAM lParam)
{
    return static_cast<short>(LOWORD(lParam));
}

inline int PointY(LPARAM lParam)
{
    return static_cast<short>(HIWORD(lParam));
}

// The record that SDK controls pass with their mouse notifications; valid
// only while the receiver handles the message.
struct MouseEventRecord {
    int code;  // 1 left, 2 middle, 4 right; + 8 down, 16 up, 32 click, 64 double click
    int clientX;
    int clientY;
    int screenX;
    int screenY;
};
