// The round trip of the visual model: stored source -> model -> generated
// source -> model gives the same bytes and the same model field by field.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

TEST(VisualRoundTrip, BasicFixtureRegeneratesItsOwnBytes)
{
    const std::string source = Fixture("basic.src");
    ASSERT_FALSE(source.empty());
    RoundTrip trip = CheckRoundTrip("basic", source);
    ASSERT_TRUE(trip.loaded) << trip.alerts;
    EXPECT_EQ(trip.generated, source) << trip.alerts;
    EXPECT_EQ(trip.regenerated, trip.generated);
    EXPECT_EQ(trip.reloaded, trip.model);
    EXPECT_EQ(trip.forbidden, "");
    EXPECT_EQ(trip.alerts, "");
    EXPECT_EQ(trip.instructions, "");
}

TEST(VisualRoundTrip, EveryFixtureRegeneratesItsOwnBytes)
{
    const char* const fixtures[] = {"empty.src",     "oneclass.src", "twoclasses.src",
                                    "constants.src", "disabled.src", "events.src",
                                    "operators.src"};
    for (const char* name : fixtures) {
        const std::string source = Fixture(name);
        ASSERT_FALSE(source.empty()) << name;
        RoundTrip trip = CheckRoundTrip(name, source);
        ASSERT_TRUE(trip.loaded) << name << "\n" << trip.alerts;
        EXPECT_EQ(trip.generated, source) << name << "\n" << trip.alerts;
        EXPECT_EQ(trip.regenerated, trip.generated) << name;
        EXPECT_EQ(trip.reloaded, trip.model) << name;
        EXPECT_EQ(trip.forbidden, "") << name;
        EXPECT_EQ(trip.alerts, "") << name;
        EXPECT_EQ(trip.instructions, "") << name;
    }
}

// The fixture that the command-line build test builds and runs, with the
// dialogs of its two classes.
TEST(VisualRoundTrip, TheRunFixtureWithItsDialogsRegeneratesItsOwnBytes)
{
    const std::string source = Fixture("run.src");
    const std::string dialogs = Fixture("run.dialogs");
    ASSERT_FALSE(dialogs.empty());
    RoundTrip trip = CheckRoundTrip("run", source, dialogs);
    ASSERT_TRUE(trip.loaded) << trip.alerts;
    EXPECT_EQ(trip.generated, source) << trip.alerts;
    EXPECT_EQ(trip.regenerated, trip.generated);
    EXPECT_EQ(trip.reloaded, trip.model);
    EXPECT_EQ(trip.alerts, "");
}
