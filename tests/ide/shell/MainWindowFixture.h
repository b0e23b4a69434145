// The IDE's main window in the test program's own process: the SDK started
// for each test, the window made and shown when the test has set what the
// window reads as it is made, and all of it undone after the test, with the
// message boxes and shell starts that the test replaced put back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "PWndApp.h"
#include "RealInput.h"
#include "SMessageBox.h"
#include "STreeCtrl.h"
#include "SdkStartup.h"

namespace mainwindow {

// Handles the thread's messages over a few short rounds: what the window
// posts to itself while it settles arrives within them.
inline void Pump()
{
    MSG msg;
    for (int round = 0; round < 5; round++) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// "text image data" of every item below item, indented by depth.
inline std::string TreeItems(STreeCtrl* tree, HTREEITEM item, int depth = 0)
{
    std::string text;
    for (HTREEITEM child = tree->GetChildItem(item); child; child = tree->GetNextSibling(child)) {
        const SString name = tree->GetItemText(child);
        text += std::string(depth * 2, ' ') + (name.GetBuffer() ? name.GetBuffer() : "") + " " +
                std::to_string(tree->GetItemImage(child, false)) + " " +
                std::to_string(tree->GetItemData(child)) + "\n";
        text += TreeItems(tree, child, depth + 1);
    }
    return text;
}

// The item scrolled into view and clicked (or double-clicked) on its text
// with the mouse; the tree's tab must be shown. False when the item has no
// place on the screen.
inline bool ClickTreeItem(STreeCtrl* tree, HTREEITEM item, bool twice = false)
{
    tree->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    Pump();
    RECT r;
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    if (!tree->SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)))
        return false;
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(tree->GetHandle(), &at);
    if (twice)
        realinput::RealDoubleClick(at);
    else
        realinput::RealClick(at);
    Pump();
    return true;
}

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        sdkStarted = true;
    }
    void TearDown() override { EndSdk(); }

    // The window is given the IDE program's resources when a test builds
    // dialogs from them; it takes them before it is made.
    void OpenWindow(HINSTANCE resources = nullptr)
    {
        app = new PWndApp();
        if (resources)
            app->SetResourceModule(resources);
        ASSERT_TRUE(app->Create());
        app->ShowWindow(SW_SHOW);
        Pump();
    }
    void CloseWindow()
    {
        delete app;
        app = nullptr;
    }
    // For a test that goes on without the IDE (and for the tear-down): the
    // second call does nothing.
    void EndSdk()
    {
        if (!sdkStarted)
            return;
        CloseWindow();
        SetShellStartFunction(nullptr);
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
        sdkStarted = false;
    }

    PWndApp* app = nullptr;

private:
    bool sdkStarted = false;
};

}  // namespace mainwindow
