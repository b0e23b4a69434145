// Added to the sources of every test program that makes program contexts:
// before the first test, the built-in class catalogue gets the plain
// runtimes' class set, as runtime.exe's start gives it.
#include <gtest/gtest.h>

#include "RuntimeClasses.h"

namespace {

class RuntimeClassSet : public ::testing::Environment {
public:
    void SetUp() override { RegisterRuntimeClasses(); }
};

::testing::Environment* const kRuntimeClassSet =
    ::testing::AddGlobalTestEnvironment(new RuntimeClassSet);

}  // namespace
