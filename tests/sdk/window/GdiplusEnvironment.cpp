// GDI+, COM and the common controls for every test of this program, as SDK
// start-up provides them to a program.
#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <commctrl.h>
#include <gdiplus.h>

namespace {

class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        CoInitialize(nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override
    {
        Gdiplus::GdiplusShutdown(token);
        CoUninitialize();
    }

private:
    ULONG_PTR token = 0;
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace
