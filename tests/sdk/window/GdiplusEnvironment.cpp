// GDI+, COM and the common controls for every test of this program. The
// child process of the common controls start-up test goes without the
// common controls: it checks that the SDK loads them at their first need.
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
        if (GetEnvironmentVariableA("MIVOKA_COMMON_CONTROLS_CHILD", nullptr, 0) == 0) {
            INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
            InitCommonControlsEx(&controls);
        }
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
