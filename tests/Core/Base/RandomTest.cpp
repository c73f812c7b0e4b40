/*
 * Checks the counter-driven Random sequence. Each call hashes a global counter, advances it by one
 * and scales the 32-bit result by 2^32 into [0, 1). The fixture saves the counter, zeroes it for
 * each test and restores it afterwards.
 */
#include "Core/Base/Random.h"

#include <gtest/gtest.h>

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { mSaved = GetRandomCounter(); SetRandomCounter(0); }
    void TearDown() override { SetRandomCounter(mSaved); }
    uint32_t mSaved = 0;
};

// The first values of the sequence, worked out by hand from the hash.
TEST_F(RandomTest, FirstValuesOfTheSequence)
{
    EXPECT_FLOAT_EQ(Random(), 548517411.0f / 4294967296.0f);
    EXPECT_FLOAT_EQ(Random(), 1909112175.0f / 4294967296.0f);
    EXPECT_FLOAT_EQ(Random(), 217491472.0f / 4294967296.0f);
    EXPECT_EQ(GetRandomCounter(), 3u);
}

TEST_F(RandomTest, RangeScalesTheSameDrawAndRestoringTheCounterReplays)
{
    const float first = Random();
    SetRandomCounter(0);
    EXPECT_FLOAT_EQ(RandomRange(10.0f, 20.0f), 10.0f + 10.0f * first);
}

} // namespace
