// A plug-in module's program shows a dialog file of its own package: the
// module runtime starts the SDK with the dialog builder, and the dialog's
// window classes are those of the module that started the SDK. The
// diagnostic program builds "Pok_Dialogs" from the fixture program
// dialogmodule; both builds load it into the host program dialoghost.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ModuleFixtures.h"
#include "RoundTrip.h"
#include "SDisk.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

namespace {

std::string DialogModulePath()
{
    return modulefixtures::ModulePath("Pok_Dialogs");
}

#if MIVOKA_DIAGNOSTIC

TEST(ModuleDialogBuildTest, TheDiagnosticBuildWritesTheDialogModule)
{
    SDisk disk;
    ASSERT_TRUE(disk.CreateFolder(roundtrip::SharedFolder().c_str(), true));
    ASSERT_EQ("", modulefixtures::BuildModule(DialogModulePath(), "dialogmodule", "Dialogs", false,
                                              {"dialog\\shown.dlg"}));
}

#endif

TEST(ModuleDialogTest, TheModuleShowsItsOwnDialogFile)
{
    std::string folder = testpaths::TempDir() + "dialoghost\\";
    ASSERT_TRUE(roundtrip::CopyProject(modulefixtures::ProgramFolder("dialoghost"), folder));
    scripthost::ScriptHost host;
    host.AddModuleFile(DialogModulePath());
    ASSERT_TRUE(host.Load(folder)) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    SValue result;
    ASSERT_TRUE(host.Call("ShowDialog", {}, &result)) << host.Errors();
    HWND dialog = (HWND)(intptr_t)result.GetInteger();
    ASSERT_TRUE(IsWindow(dialog)) << "the module's dialog is made: " << result.GetInteger();
    EXPECT_TRUE(IsWindowVisible(dialog));
    char caption[64] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ("module dialog", caption);
    HWND button = FindWindowExA(dialog, nullptr, nullptr, "Hello");
    EXPECT_TRUE(IsWindow(button)) << "with the control of the file";
    ASSERT_TRUE(host.Call("CloseDialog", {}, &result)) << host.Errors();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    host.Stop();
}

// The module's program never closes its dialog: stopping the host stops the
// module, whose stop deletes the Dialog its script made, and its window.
TEST(ModuleDialogTest, TheHostsStopTakesTheModulesDialogAlong)
{
    std::string folder = testpaths::TempDir() + "dialoghost-left\\";
    ASSERT_TRUE(roundtrip::CopyProject(modulefixtures::ProgramFolder("dialoghost"), folder));
    HWND dialog = nullptr;
    {
        scripthost::ScriptHost host;
        host.AddModuleFile(DialogModulePath());
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        SValue result;
        ASSERT_TRUE(host.Call("ShowDialog", {}, &result)) << host.Errors();
        dialog = (HWND)(intptr_t)result.GetInteger();
        ASSERT_TRUE(IsWindow(dialog));
        ASSERT_TRUE(host.Stop());
    }
    for (DWORD start = GetTickCount(); GetTickCount() - start < 2000;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(20);
    }
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
