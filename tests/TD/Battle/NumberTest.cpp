#include "TD/Battle/TDNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

float OneByOne(float value, float amount, uint32_t times)
{
    for (uint32_t i = 0; i < times; ++i) value -= amount;
    return value;
}

// Whenever the result is told at once it is the one of the subtractions one
// by one, bit for bit; it is told for the healths and damages of a battle,
// and refused where rounding would make the order of the steps matter.
TEST(NumberTest, RepeatedSubtractionIsExactOrRefused)
{
    const struct {
        float value, amount;
        uint32_t times;
        bool told;
    } cases[] = {
        {1.0e6f, 1.0f, 300, true},          // a brute in the burning ground
        {999999.5f, 1.0f, 40, true},        // after a poison tick
        {25.0f, 1.0f, 60, true},            // far below zero, still whole numbers
        {100.0f + 1.0f / 7.0f, 1.0f, 3, true},
        {0.1f, 1.0f, 3, false},             // each step rounds
        {16777218.0f, 1.0f, 2, false},      // past 2^24 the ones fall between floats
        {1.0e6f, 0.1f, 10, false},
        {1.0e6f, -1.0f, 5, false},          // healing is not told
        {1.0e6f, 1.0f, 0, true},
        {NAN, 1.0f, 1, false},
        {INFINITY, 1.0f, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " - " << c.times << " x " << c.amount);
        float result = 12345.0f;
        EXPECT_EQ(TDNumber::RepeatedSubtraction(c.value, c.amount, c.times, result), c.told);
        if (c.told)
            EXPECT_EQ(std::bit_cast<uint32_t>(result), std::bit_cast<uint32_t>(OneByOne(c.value, c.amount, c.times)));
        else
            EXPECT_EQ(result, 12345.0f) << "untouched when refused";
    }

    std::mt19937 random(11);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<uint32_t> mantissa(0, (1u << 23) - 1), times(1, 2000);
    int told = 0;
    for (int i = 0; i < 20000; ++i) {
        auto draw = [&](int spread) {
            return std::ldexp(1.0f + static_cast<float>(mantissa(random) >> (i % 24)) / 8388608.0f, exponent(random) / spread);
        };
        const float value = i % 3 == 0 ? -draw(1) : draw(1), amount = draw(i % 2 ? 1 : 10);
        const uint32_t n = times(random);
        float result = 0.0f;
        if (!TDNumber::RepeatedSubtraction(value, amount, n, result)) continue;
        ++told;
        ASSERT_EQ(std::bit_cast<uint32_t>(result), std::bit_cast<uint32_t>(OneByOne(value, amount, n)))
            << value << " - " << n << " x " << amount;
    }
    EXPECT_GT(told, 300);
}

} // namespace
