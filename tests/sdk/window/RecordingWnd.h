// A window that records every message its OnMessage sees, with the
// parameters, and can be told to answer chosen messages.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

#include "SWnd.h"

struct SeenMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWnd : public SWnd {
public:
    explicit RecordingWnd(int controlType = SCT_PLAIN) { m_controlType = controlType; }

    // The message is recorded before an answer is looked up, so an answered message still counts
    // as seen. A prepared answer replaces the handling in SWnd altogether; without one the base
    // class does its normal work.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back({msg, wParam, lParam});
        auto answer = answers.find(msg);
        if (answer != answers.end())
            return answer->second;
        return SWnd::OnMessage(msg, wParam, lParam);
    }

    // Null, the initial value, stands for having no brush to offer.
    HBRUSH OnCtlColorStatic(HDC) override { return staticBrush; }
    void OnCopy() override { commands.push_back("copy"); }
    void OnPaste() override { commands.push_back("paste"); }
    void OnDelete() override { commands.push_back("delete"); }
    void OnEscape() override { commands.push_back("escape"); }

    int Count(UINT msg) const
    {
        int count = 0;
        for (const SeenMessage& m : seen)
            count += m.msg == msg;
        return count;
    }

    // The pointer leads into the seen vector, so it is good only until the next message is
    // recorded or the list is cleared.
    const SeenMessage* Last(UINT msg) const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->msg == msg)
                return &*it;
        return nullptr;
    }

    // Takes a size where Create wants edges: x 50 with width 200 gives a right edge of 250.
    bool CreatePopup(int x = 100, int y = 100, int width = 300, int height = 200, HWND parent = nullptr,
                     DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)
    {
        RECT rect = {x, y, x + width, y + height};
        return Create(style, "test", 0, &rect, parent, nullptr, 0, GetModuleHandleA(nullptr));
    }

    // Every child made here gets the id 100, so siblings are told apart by handle or object, not
    // by id.
    bool CreateChildAt(HWND parent, int x, int y, int width, int height, DWORD style = WS_VISIBLE)
    {
        RECT rect = {x, y, x + width, y + height};
        return CreateChild(style, 0, &rect, parent, 100);
    }

    std::vector<SeenMessage> seen;
    std::map<UINT, LRESULT> answers;
    std::vector<const char*> commands;
    HBRUSH staticBrush = nullptr;
};
