// The declaration records as both builds hold them (the runtimes fill them
// from the stored program of a built file).
#include <gtest/gtest.h>

#include "PSource.h"

// The test hands over raw pointers: the source takes main, main takes both functions, and nothing
// here deletes them. Deleting one by hand as well would free it twice.
TEST(PSourceDeclarations, ObjectsOwnTheirFunctionsAndFindThemByExactName)
{
    PSource source;
    PSource::_PObject* main = new PSource::_PObject("Main", "Base");
    source.AddObject(main);
    PSource::_PFunction* run = new PSource::_PFunction(1, "Run", "Integer", true);
    // The default goes in twice, as source text with its quotes and as the value without them.
    // GetDefaultSource and GetDefaultValue must not be swapped.
    run->AddParam("String", "s", true, "\"a\"", "a");
    run->AddLine("return 1", 7, 0, false);
    main->AddFunction(run);
    main->AddFunction(new PSource::_PFunction(3, "Button.OnClick", "Void", false));
    main->AddMemberLine("Integer count", 3, 0);

    EXPECT_EQ(source.FindObject("Main"), main);
    // Names match by exact case, and a null name gives null rather than a crash.
    EXPECT_EQ(source.FindObject("main"), nullptr);
    EXPECT_EQ(source.FindObject(nullptr), nullptr);
    EXPECT_STREQ(main->GetBaseName().GetBuffer(), "Base");
    EXPECT_EQ(main->FindFunction("Run"), run);
    EXPECT_EQ(main->FindFunction("run"), nullptr);
    // A message is found by its whole dotted name; kind 3 marks it.
    EXPECT_EQ(main->FindFunction("Button.OnClick")->GetKind(), 3);
    EXPECT_TRUE(run->IsHidden());
    EXPECT_STREQ(run->GetReturnType().GetBuffer(), "Integer");
    ASSERT_EQ(run->GetParamCount(), 1);
    EXPECT_TRUE(run->HasDefault(0));
    EXPECT_STREQ(run->GetDefaultSource(0).GetBuffer(), "\"a\"");
    EXPECT_STREQ(run->GetDefaultValue(0).GetBuffer(), "a");
    EXPECT_STREQ(run->GetLine(0).GetBuffer(), "return 1");
    EXPECT_STREQ(main->GetMemberLine(0).GetBuffer(), "Integer count");
#if MIVOKA_DIAGNOSTIC
    EXPECT_EQ(run->GetLinePosition(0), 7u);
    EXPECT_EQ(main->GetLinePosition(0), 3u);
#endif

    // Clearing deletes the objects with their functions.
    source.Clear();
    // From here main and run point to deleted memory, so only the count may be read.
    EXPECT_EQ(source.GetObjectCount(), 0);
}

#if MIVOKA_DIAGNOSTIC
TEST(PSourceDeclarations, LinePositionsPackTheInstructionAboveTheLine)
{
    PSource::_PFunction function(1, "Run", "Void", false);
    function.AddLine("x=1", 70000, 3, true);
    function.AddLine("y=1", 5, -1, false);
    EXPECT_EQ(function.GetLinePosition(0), (3u << 16) | (70000u & 0xFFFFu));
    EXPECT_EQ(function.GetLinePosition(1), 0xFFFF0005u);
    EXPECT_TRUE(function.HasBreakpoint(0));
    EXPECT_FALSE(function.HasBreakpoint(1));
}
#endif
