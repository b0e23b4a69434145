// The SDK with networking, once for the whole program: the socket windows
// need its window classes, the sockets its Winsock start.
#include "SdkStartup.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class SocketEnvironment : public ::testing::Environment {
public:
    void SetUp() override { setvbuf(stdout, nullptr, _IONBF, 0); InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, true, false, false); }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

}  // namespace
