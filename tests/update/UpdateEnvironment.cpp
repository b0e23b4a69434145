// The SDK started once for the whole program, with the network (the
// downloads) and the dialog builder (the windows).
#include <gtest/gtest.h>

#include "DialogBuilder.h"
#include "SdkStartup.h"

namespace {

class UpdateEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, true, false, false);
        InstallDialogBuilder();
    }
    void TearDown() override { UninitSdk(); }
};

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new UpdateEnvironment);

}  // namespace
