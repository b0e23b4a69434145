// Plug-in modules whose class is a control, shown on a dialog. The
// diagnostic program builds "Pok_Meter" from the fixture program meter as a
// control module, with damaged twins; both builds then load it with the
// external control module "Ext_Gauge" (extmodule/) into the host program
// controlhost, whose dialog file places both.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "DialogBuilder.h"
#include "ModuleFixtures.h"
#include "PBug.h"
#include "RoundTrip.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SResource.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "SdkStartup.h"
#include "TestPaths.h"

using modulefixtures::ModulePath;
using modulefixtures::ProgramFolder;
using scripthost::Int;

namespace {

const int kGaugeId = 20;
const int kMeterId = 21;

// The built control module and its damaged twins: the header's offset
// beyond the file, and a name that is no identifier.
const char* const kDamagedMeters[] = {"Pok_MeterFar", "Pok_MeterBadName"};

#if MIVOKA_DIAGNOSTIC

// The built module with one change to its bytes.
std::string DamageModule(const std::string& from, const std::string& to, void (*change)(std::string&))
{
    std::string bytes = roundtrip::ReadFileText(from);
    if (bytes.size() < 24)
        return "the module is too short";
    change(bytes);
    return roundtrip::WriteFileText(to, bytes) ? "" : "the module is not written";
}

uint32_t HeaderOffset(const std::string& bytes)
{
    uint32_t offset = 0;
    memcpy(&offset, bytes.data() + bytes.size() - 4, 4);
    return offset;
}

TEST(ModuleControlBuildTest, TheDiagnosticBuildWritesTheControlModules)
{
    SDisk disk;
    ASSERT_TRUE(disk.CreateFolder(roundtrip::SharedFolder().c_str(), true));
    std::string meter = ModulePath("Pok_Meter");
    ASSERT_EQ("", modulefixtures::BuildModule(meter, "meter", "Meter", true));
    ASSERT_EQ("", DamageModule(meter, ModulePath(kDamagedMeters[0]), [](std::string& bytes) {
                  const uint32_t beyond = 0x7FFFFFF0;
                  memcpy(&bytes[bytes.size() - 4], &beyond, 4);
              }));
    ASSERT_EQ("", DamageModule(meter, ModulePath(kDamagedMeters[1]), [](std::string& bytes) {
                  uint32_t at = HeaderOffset(bytes);
                  ASSERT_EQ(0, bytes.compare(at, 10, std::string("Pok_Meter\0", 10)));
                  bytes[at + 4] = '-';
              }));
}

#endif

// The SDK with the system's dialog builder, and the host program with the
// dialog file among its resources.
class ModuleControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        package.SetFolder((ProgramFolder("controlhost") + "\\res\\").c_str());
        package.AddEntry("dialog\\gauges.dlg");
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    // Compiles a host program with the module files.
    static bool LoadHost(scripthost::ScriptHost& into, const char* program,
                         const std::vector<std::string>& modules)
    {
        std::string folder = testpaths::TempDir() + program + "\\";
        if (!roundtrip::CopyProject(ProgramFolder(program), folder))
            return false;
        for (const std::string& module : modules)
            into.AddModuleFile(module);
        return into.Load(folder);
    }

    long long Number(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    std::string Answer(const char* function)
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, {}, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer() ? got.GetString().GetBuffer() : "";
    }

    // Runs the message loop until the program's counter reaches the value.
    bool PumpUntil(const char* function, long long value)
    {
        for (DWORD start = GetTickCount(); GetTickCount() - start < 3000;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (Number(function) == value)
                return true;
            Sleep(5);
        }
        return false;
    }

    SResource package;
    scripthost::ScriptHost host;
};

TEST_F(ModuleControlTest, WithoutADialogTheObjectsHaveNoWindow)
{
    ASSERT_TRUE(LoadHost(host, "meterhost", {ModulePath("Ext_Gauge"), ModulePath("Pok_Meter")})) << host.Errors();
    ASSERT_TRUE(host.Start(&package)) << host.Errors();
    EXPECT_EQ(0, Number("GaugeHandle"));
    EXPECT_EQ(0, Number("StartGauge")) << "no window to tick on";
    EXPECT_EQ("", Answer("GaugeLog")) << "the module hears of no window";
    EXPECT_EQ(4, Number("Bump", {Int(4)}));
    EXPECT_EQ("bump:4;", Answer("Log"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Each damaged module alone makes the host refuse it: reported by its path
// in the diagnostic build, the load failed in the release build.
TEST_F(ModuleControlTest, DamagedControlModulesAreRefused)
{
    std::vector<std::string> damaged;
    for (const char* name : kDamagedMeters)
        damaged.push_back(ModulePath(name));
    damaged.push_back(ModulePath("Ext_Gauge_"));
    for (const std::string& path : damaged) {
        scripthost::ScriptHost other;
        EXPECT_FALSE(LoadHost(other, "meterhost", {ModulePath("Ext_Gauge"), ModulePath("Pok_Meter"), path}))
            << path;
#if MIVOKA_DIAGNOSTIC
        ASSERT_EQ(1, other.ErrorCount()) << other.Errors();
        EXPECT_EQ(2320, other.ErrorCode(0));
        EXPECT_NE(std::string::npos, other.Errors().find(path)) << other.Errors();
#endif
    }
}

TEST_F(ModuleControlTest, ModuleControlsLiveOnTheDialogUntilItCloses)
{
    ASSERT_TRUE(LoadHost(host, "controlhost", {ModulePath("Ext_Gauge"), ModulePath("Pok_Meter"),
                                         ModulePath("Ext_Sample")}))
        << host.Errors();
    ASSERT_TRUE(host.Start(&package)) << host.Errors();
    ASSERT_EQ(1, Number("Load")) << host.Errors();
    // A module that is no control and one that is not loaded get no object;
    // the objects after them stay with their own controls.
    EXPECT_EQ("++--+", Answer("Objects"));

    HWND dialog = FindWindowA(nullptr, "gauges");
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    HWND gauge = GetDlgItem(dialog, kGaugeId);
    HWND meter = GetDlgItem(dialog, kMeterId);
    ASSERT_NE(nullptr, gauge);
    ASSERT_NE(nullptr, meter);
    EXPECT_EQ(dialog, GetParent(gauge));
    EXPECT_TRUE(IsWindowVisible(gauge));
    // The module's member is called with the control's window, which is the
    // one the object's Control part answers.
    EXPECT_EQ((long long)(intptr_t)gauge, Number("GaugeHandle"));
    EXPECT_EQ((long long)(intptr_t)gauge, Number("GaugeControlHandle"));
    EXPECT_EQ((long long)(intptr_t)meter, Number("MeterControlHandle"));
    EXPECT_EQ("create:window EXTERN_EXTRA_speed=3,EXTERN_EXTRA_label=,;", Answer("GaugeLog"));

    host.Call("WidenGauge", {Int(150)});
    EXPECT_EQ("create:window EXTERN_EXTRA_speed=3,EXTERN_EXTRA_label=,;resize:150;", Answer("GaugeLog"));

    // An event the module raises from its window's timer reaches the
    // handler; the built module's event comes from its program.
    ASSERT_EQ(1, Number("StartGauge"));
    EXPECT_TRUE(PumpUntil("Ticks", 1)) << host.Errors();
    EXPECT_EQ(2, Number("Bump", {Int(2)}));
    EXPECT_EQ(5, Number("Bump", {Int(3)}));
    EXPECT_EQ("bump:2;bump:5;", Answer("Log"));

    // Closing tells the module its window goes, then the object lets go of
    // it: later calls reach the module without a window.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_EQ("create:window EXTERN_EXTRA_speed=3,EXTERN_EXTRA_label=,;resize:150;destroy:same;",
              Answer("GaugeLog"));
    EXPECT_EQ(0, Number("GaugeHandle"));
    EXPECT_EQ(0, Number("StartGauge"));
    EXPECT_EQ(7, Number("Bump", {Int(2)}));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
