// The template of new visual projects: its stored model opens and is
// stored again unchanged, and its application source compiles with the
// generated source into a program.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

std::string TemplateRes()
{
    return testpaths::DataDir() + "..\\..\\..\\ide\\visual\\Templates\\Visual\\Default\\res\\";
}

}  // namespace

TEST(VisualTemplate, DefaultTemplateRoundTripsUnchanged)
{
    const std::string source = ReadFile(TemplateRes() + "vcg\\source.dat");
    const std::string dialogs = ReadFile(TemplateRes() + "vcg\\dialog.dat");
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(ReadFile(TemplateRes() + "vcg.gen"), "[main]\r\nversion=1.0.0.0\r\n");
    RoundTrip trip = CheckRoundTrip("template", source, dialogs);
    ASSERT_TRUE(trip.loaded) << trip.alerts;
    EXPECT_EQ(trip.generated, source);
    EXPECT_EQ(trip.regenerated, source);
    EXPECT_EQ(trip.reloaded, trip.model);
    EXPECT_EQ(trip.alerts, "");
    EXPECT_EQ(trip.instructions, "");
    EXPECT_TRUE(ReadFile(testpaths::TempDir() + "visual\\template\\res\\vcg\\dialog.dat") == dialogs);
}

TEST(VisualTemplate, ApplicationCompilesWithTheGeneratedSource)
{
    // As a build sees them: the application source beside the copy of the
    // generated source.
    EXPECT_EQ(CompileWithApplication(ReadFile(TemplateRes() + "source\\Application.src"),
                                     ReadFile(TemplateRes() + "vcg\\source.dat")),
              "");
}
