#include "TD/View/TDLabelStack.h"

#include <gtest/gtest.h>

namespace {

using Box = TDLabelStack::Box;

bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

} // namespace

// Labels born on one spot (a burst of kills) climb into a column, newer
// over older; labels that do not touch stay where they are; a label that
// clears one neighbour by moving up and then meets another keeps climbing.
TEST(LabelStackTest, StackedLabelsNeverOverlapAndOnlyMoveUp)
{
    std::vector<Box> boxes = {
        {100, 200, 60, 20},   // oldest: stays
        {110, 205, 60, 20},   // on the first: above it
        {120, 210, 60, 20},   // on both: above the second
        {400, 200, 60, 20},   // elsewhere: stays
        {95, 170, 30, 20},    // starts clear of the first, meets the second
    };
    const std::vector<Box> before = boxes;
    TDLabelStack::Place(boxes);
    EXPECT_EQ(boxes[0].top, 200);
    EXPECT_EQ(boxes[1].top, 200 - 20 - TDLabelStack::kGap);
    EXPECT_EQ(boxes[2].top, boxes[1].top - 20 - TDLabelStack::kGap);
    EXPECT_EQ(boxes[3].top, 200);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_LE(boxes[i].top, before[i].top) << i;
        EXPECT_EQ(boxes[i].left, before[i].left) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << i << " over " << j;
    }
}
