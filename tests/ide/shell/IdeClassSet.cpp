// Before the first test, the built-in class catalogue gets the IDE's class
// set: the plain runtimes' classes and the Direct3D classes' tables.
#include <gtest/gtest.h>

#include "DxClassRows.h"
#include "RuntimeClasses.h"

namespace {

class IdeClassSet : public ::testing::Environment {
public:
    void SetUp() override
    {
        RegisterRuntimeClasses();
        RegisterDirect3DClassTables();
    }
};

::testing::Environment* const kIdeClassSet = ::testing::AddGlobalTestEnvironment(new IdeClassSet);

}  // namespace
