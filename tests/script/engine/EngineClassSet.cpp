// The diagnostic engine compiles as the IDE does, with the Direct3D classes'
// tables beside the plain runtimes' set (RuntimeClassSet.cpp); the release
// engine registers the plain runtimes' set alone, as runtime.exe does.
#include <gtest/gtest.h>

#include "DxClassRows.h"

namespace {

#if MIVOKA_DIAGNOSTIC
class Direct3DTables : public ::testing::Environment {
public:
    void SetUp() override { RegisterDirect3DClassTables(); }
};

::testing::Environment* const kDirect3DTables = ::testing::AddGlobalTestEnvironment(new Direct3DTables);
#endif

}  // namespace
