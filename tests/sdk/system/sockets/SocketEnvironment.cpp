// The SDK with networking, once for the whole program: the socket windows
// need its window classes, the sockets its Winsock start.
#include "SdkStartup.h"

#include <gtest/gtest.h>

namespace {

class SocketEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, true, false, false); }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

}  // namespace
