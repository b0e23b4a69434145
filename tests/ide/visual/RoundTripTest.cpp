// The round trip of the visual model: stored source -> model -> generated
// source -> model gives the same bytes and the same model field by field.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

std::string Fixture(const char* name)
{
    return ReadFile(testpaths::DataDir() + "fixtures\\" + name);
}

}  // namespace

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
}
