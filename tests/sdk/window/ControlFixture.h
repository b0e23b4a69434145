// Controls under test sit on a shown popup parent that records what it
// hears: every private message, and a copy of each mouse record (the
// record itself lives only while the parent handles it).
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "RecordingWnd.h"
#include "SdkFixture.h"

struct HeardMouse {
    UINT msg;
    MouseEventRecord record;
};

class ControlParent : public RecordingWnd {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (mouseMessages.count(msg) && lParam)
            mouse.push_back({msg, *reinterpret_cast<const MouseEventRecord*>(lParam)});
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }

    std::vector<int> MouseCodes(UINT msg) const
    {
        std::vector<int> codes;
        for (const HeardMouse& heard : mouse)
            if (heard.msg == msg)
                codes.push_back(heard.record.code);
        return codes;
    }

    void Forget()
    {
        seen.clear();
        mouse.clear();
    }

    std::vector<HeardMouse> mouse;
    std::set<UINT> mouseMessages = {SCM_BUTTON, SCM_CHECK,     SCM_GROUP,      SCM_LABEL,     SCM_LIST + 1,
                                    SCM_PROGRESS, SCM_RADIO,   SCM_RICHEDIT,   SCM_SCROLL,    SCM_SLIDER,
                                    SCM_STATUSBAR, SCM_TAB,    SCM_EDIT,       SCM_EXLIST + 1};
};

class ControlTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 400, 300, nullptr, WS_POPUP));
        parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        parent.Destroy();
        SdkTest::TearDown();
    }

    HWND Parent() const { return parent.GetHandle(); }

    static RECT Box(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    // Sends a button-down and -up pair to a window at a client point.
    static void Click(SWnd& wnd, int x, int y, WPARAM keys = 0)
    {
        wnd.SendMessage(WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(x, y));
        wnd.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }

    // Holds or releases keys for GetKeyState.
    static void SetKeys(std::initializer_list<int> keys, bool down)
    {
        BYTE state[256];
        GetKeyboardState(state);
        for (int key : keys)
            state[key] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }

    ControlParent parent;
};
