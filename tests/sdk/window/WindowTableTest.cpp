// Thread window tables: handle order, lookups, threads without a table,
// the slot limit, relations, and the dialog list.
#include "RecordingWnd.h"
#include "SThreadWindows.h"
#include "SdkFixture.h"

#include <memory>

namespace {

// Runs on a thread of its own that has had no AddThreadWindowTable call. The pair behind param
// belongs to the starting thread, which has to keep it alive until this function returns.
DWORD WINAPI CreateWindowWithoutTable(void* param)
{
    auto* result = static_cast<std::pair<bool, bool>*>(param);
    SWnd wnd;
    bool created = wnd.Create(WS_POPUP, "no table", 0, nullptr, nullptr, nullptr, 0, GetModuleHandleA(nullptr));
    // Both halves are needed: a window that failed to be created would also not be found, and must
    // not count as a pass.
    result->first = created && SWnd::FromHandle(wnd.GetHandle()) == nullptr;
    result->second = AddWindowToTable(&wnd);
    wnd.Destroy();
    return 0;
}

}  // namespace

using WindowTableTest = SdkTest;

TEST_F(WindowTableTest, WindowsAreListedByHandleAndFound)
{
    std::vector<std::unique_ptr<RecordingWnd>> windows;
    for (int i = 0; i < 6; i++) {
        windows.emplace_back(new RecordingWnd);
        ASSERT_TRUE(windows.back()->CreatePopup());
    }
    SArray<HWND> handles;
    GetThreadWindowHandles(&handles);
    ASSERT_EQ(handles.GetCount(), 7) << "six windows and the application window";
    // The strict comparison rules out a handle listed twice as well as a wrong order. The handles
    // are compared as integers because they are pointers that share no array.
    for (int i = 1; i < handles.GetCount(); i++)
        EXPECT_LT(reinterpret_cast<uintptr_t>(handles.Get(i - 1)), reinterpret_cast<uintptr_t>(handles.Get(i)));
    for (auto& wnd : windows)
        EXPECT_EQ(SWnd::FromHandle(wnd->GetHandle()), wnd.get());
    EXPECT_EQ(SWnd::FromHandle(nullptr), nullptr);
    EXPECT_EQ(SWnd::FromHandle(GetDesktopWindow()), nullptr) << "never entered";

    // The handle is taken before Destroy, so the lookup afterwards asks for the value the window
    // had while it existed.
    HWND gone = windows[2]->GetHandle();
    windows[2]->Destroy();
    EXPECT_EQ(SWnd::FromHandle(gone), nullptr);
    handles.Resize(0, false);
    EXPECT_EQ(GetThreadWindowHandles(&handles), 6);
}

TEST_F(WindowTableTest, ThreadWithoutTableIsNotFound)
{
    // Both values start as the opposite of what is expected, so a thread that never ran fails both
    // checks.
    std::pair<bool, bool> result(false, true);
    HANDLE thread = CreateThread(nullptr, 0, CreateWindowWithoutTable, &result, 0, nullptr);
    // The thread writes into a local of this function, so the wait has to come before the result
    // is read and before the function returns.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(result.first) << "created, but not found";
    EXPECT_FALSE(result.second) << "AddWindowToTable refuses it";
}

TEST_F(WindowTableTest, AllSlotsTaken)
{
    // Slot 0 is the GUI thread's; the table does not look for a thread's
    // existing table, so one thread can fill the rest.
    int added = 0;
    while (AddThreadWindowTable())
        added++;
    EXPECT_EQ(added, 255);
    EXPECT_EQ(AddThreadWindowTable(), nullptr);
    // Each call frees one table: the 255 added here, then the one the thread started with, after
    // which there is nothing left to remove.
    for (int i = 0; i < added; i++)
        EXPECT_TRUE(RemoveThreadWindowTable(0));
    EXPECT_TRUE(RemoveThreadWindowTable(0)) << "the GUI thread's own table";
    EXPECT_FALSE(RemoveThreadWindowTable(0));
    // With the slots free again adding works, and the thread leaves the test with a table.
    EXPECT_NE(AddThreadWindowTable(), nullptr);
}

TEST_F(WindowTableTest, ChildrenSiblingsAndTopLevel)
{
    // The tree: top holds a and b, inner lies inside b, and owned is a pop-up created with top as
    // its owner.
    RecordingWnd top, a(SCT_BUTTON), b, inner(SCT_BUTTON), owned;
    ASSERT_TRUE(top.CreatePopup());
    ASSERT_TRUE(a.CreateChildAt(top.GetHandle(), 0, 0, 10, 10));
    ASSERT_TRUE(b.CreateChildAt(top.GetHandle(), 20, 0, 10, 10));
    ASSERT_TRUE(inner.CreateChildAt(b.GetHandle(), 0, 0, 5, 5));
    ASSERT_TRUE(owned.CreatePopup(0, 0, 50, 50, top.GetHandle()));

    SArray<SWnd*> list;
    EXPECT_EQ(top.GetChildren(&list, nullptr, false), 3) << "a, b and the owned pop-up";
    list.Resize(0, false);
    EXPECT_EQ(top.GetChildren(&list, nullptr, true), 4);
    list.Resize(0, false);
    EXPECT_EQ(top.GetChildren(&list, nullptr, true, SCT_BUTTON), 2) << "descends into b, which is no button";
    SArray<SWnd*> excluded;
    excluded.Add(&b);
    list.Resize(0, false);
    EXPECT_EQ(top.GetChildren(&list, &excluded, true), 2) << "b and what is inside it are left out";

    list.Resize(0, false);
    // Seen from a, the others under top are b and owned. Neither is a button, so the filtered call
    // below finds none.
    EXPECT_EQ(a.GetSiblings(&list), 2);
    list.Resize(0, false);
    EXPECT_EQ(a.GetSiblings(&list, SCT_BUTTON), 0);

    list.Resize(0, false);
    GetTopLevelWindows(&top, &list);
    EXPECT_GE(list.Find(&top), 0);
    EXPECT_LT(list.Find(&owned), 0) << "an owned pop-up has a parent";
    EXPECT_EQ(b.GetCreationIndex(), 1);
    // The direct parent of inner is b, a child window, so the search has to go on up to the
    // pop-up.
    EXPECT_EQ(inner.GetPopupParent(), top.GetHandle());
}

TEST_F(WindowTableTest, DialogListKeepsEachHandleOnce)
{
    // Made-up values serve here, since the test only looks at how the list stores handles.
    HWND one = reinterpret_cast<HWND>(0x10), two = reinterpret_cast<HWND>(0x20);
    AddDialogWindow(one);
    AddDialogWindow(two);
    AddDialogWindow(one);
    EXPECT_EQ(GetDialogWindows().GetCount(), 2);
    // Index 5 is past the two entries and must change nothing. Removing index 0 then moves the
    // second handle to the front.
    RemoveDialogWindowAt(5);
    RemoveDialogWindowAt(0);
    ASSERT_EQ(GetDialogWindows().GetCount(), 1);
    EXPECT_EQ(GetDialogWindows().Get(0), two);
    ClearDialogWindows();
}
