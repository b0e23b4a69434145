// Tests of the window framework run with the SDK started (sound off), one
// start per test, so that each test also checks a clean shutdown.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "SMessageBox.h"
#include "SdkStartup.h"

class SdkTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        SetSdkMessageBoxFunction(AnswerBox);
    }
    void TearDown() override
    {
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }

    // Handles every message waiting in the thread's queue.
    static void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    inline static int s_boxes = 0;
    static int AnswerBox(HWND, const char*, const char*, UINT)
    {
        s_boxes++;
        return IDOK;
    }
};
