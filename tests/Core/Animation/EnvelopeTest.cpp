/*
 * Tests envelope evaluation: empty and single-key envelopes, the values inside segments of each
 * key shape, and the behaviours before the first key and after the last. Make builds an envelope
 * whose keys all share one shape, with both behaviours passed as codes.
 */
#include "Core/Animation/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

animation::Envelope Make(std::initializer_list<std::pair<float, float>> keys, int32_t shape, uint32_t pre = 1,
                         uint32_t post = 1)
{
    animation::Envelope envelope;
    envelope.preBehaviour = pre;
    envelope.postBehaviour = post;
    for (auto [time, value] : keys) {
        animation::Key key;
        key.time = time;
        key.value = value;
        key.shape = shape;
        envelope.keys.push_back(key);
    }
    return envelope;
}

} // namespace

TEST(EnvelopeTest, EmptyAndSingleKey)
{
    EXPECT_EQ(animation::Envelope().Evaluate(1), 0.0f);
    const animation::Envelope one = Make({{0.5f, 7}}, animation::Key::ShapeTcb, animation::Envelope::Reset,
                                         animation::Envelope::Linear);
    // A single key gives its value at every time, whatever the behaviours.
    for (float t : {-10.0f, 0.0f, 0.5f, 3.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(EnvelopeTest, SegmentShapes)
{
    using animation::Key;
    const animation::Envelope linear = Make({{0, 0}, {1, 10}}, Key::ShapeLinear);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
    const animation::Envelope stepped = Make({{0, 0}, {1, 10}}, Key::ShapeStepped);
    // Stepped holds the earlier key's value until the next key's time.
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 0.0f);
    EXPECT_FLOAT_EQ(stepped.Evaluate(1.0f), 10.0f);
    // TCB with default parameters through three keys: passes through them and
    // is smooth (symmetric data gives the midpoint value at the middle).
    const animation::Envelope tcb = Make({{0, 0}, {1, 1}, {2, 0}}, Key::ShapeTcb);
    EXPECT_FLOAT_EQ(tcb.Evaluate(1), 1.0f);
    EXPECT_NEAR(tcb.Evaluate(0.5f), tcb.Evaluate(1.5f), 1e-6);
    EXPECT_GT(tcb.Evaluate(0.5f), 0.5f); // eased, above the straight line
    // Hermite with explicit tangents: zero tangents ease in and out.
    const animation::Envelope hermite = Make({{0, 0}, {1, 1}}, Key::ShapeHermite);
    EXPECT_FLOAT_EQ(hermite.Evaluate(0.5f), 0.5f);
    EXPECT_LT(hermite.Evaluate(0.25f), 0.25f);
}

TEST(EnvelopeTest, BehavioursOutsideTheKeys)
{
    using animation::Envelope;
    using animation::Key;
    // With keys (0, 0) and (1, 10): Repeat wraps 2.25 to 0.25, giving 2.5. Oscillate mirrors 1.25
    // to 0.75, giving 7.5. Offset adds 10 per whole cycle to 2.5, giving 22.5. Linear continues
    // the slope of 10 per unit to 30 at time 3.
    struct Case {
        uint32_t behaviour;
        float time;
        float expected;
    } cases[] = {
        {Envelope::Reset, 3.0f, 0.0f},      {Envelope::Constant, 3.0f, 10.0f}, {Envelope::Repeat, 2.25f, 2.5f},
        {Envelope::Oscillate, 1.25f, 7.5f}, {Envelope::Offset, 2.25f, 22.5f},  {Envelope::Linear, 3.0f, 30.0f},
    };
    for (const Case& c : cases) {
        const animation::Envelope e = Make({{0, 0}, {1, 10}}, Key::ShapeLinear, c.behaviour, c.behaviour);
        EXPECT_NEAR(e.Evaluate(c.time), c.expected, 1e-4) << "post " << c.behaviour;
        // Before the first key, mirrored in time.
        const float before = e.Evaluate(-c.time + 1.0f);
        EXPECT_TRUE(std::isfinite(before)) << "pre " << c.behaviour;
    }
    const animation::Envelope e = Make({{0, 0}, {1, 10}}, Key::ShapeLinear, Envelope::Repeat, Envelope::Repeat);
    // Repeat before the first key wraps -0.25 to 0.75, giving 7.5.
    EXPECT_NEAR(e.Evaluate(-0.25f), 7.5f, 1e-4);
    // Huge times wrap without overflowing anything.
    EXPECT_TRUE(std::isfinite(e.Evaluate(3e30f)));
}
