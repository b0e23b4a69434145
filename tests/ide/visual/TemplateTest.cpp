// The template of new visual projects: its stored model opens and is
// stored again unchanged, and its application source compiles with the
// generated source into a program.
#include <gtest/gtest.h>

#include "PApp.h"
#include "PBug.h"
#include "PSource.h"
#include "SFileMem.h"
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
    const std::string program = ReadFile(TemplateRes() + "source\\Application.src") +
                                ReadFile(TemplateRes() + "vcg\\source.dat");
    SFileMem stream;
    stream.New(0);
    stream.Write(program.data(), int(program.size()));
    stream.Begin();
    PSource source;
    SArray<PBug*> bugs;
    ASSERT_TRUE(source.LoadSourceStream(&stream, nullptr, &bugs, "VisualCodeGenerator.src", false));
    PApp app;
    const bool loaded = app.LoadProgram(nullptr, &source, nullptr, true, false, false, &bugs);
    std::string codes;
    for (int i = 0; i < bugs.GetCount(); ++i)
        codes += std::to_string(bugs.Get(i)->Code) + " " + bugs.Get(i)->GetMessageText().GetBuffer() + "\n";
    bugs.DeleteAll();
    EXPECT_TRUE(loaded) << codes;
    EXPECT_EQ(codes, "");
}
