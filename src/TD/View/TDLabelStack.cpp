#include "TD/View/TDLabelStack.h"

#include <cstddef>

namespace {

bool Overlap(const TDLabelStack::Box& a, const TDLabelStack::Box& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

} // namespace

void TDLabelStack::Place(std::vector<Box>& boxes)
{
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        Box& box = boxes[i];
        // Each move clears one placed box and only goes up, so after at most
        // i moves the box is clear of all of them.
        for (std::size_t moves = 0; moves <= i; ++moves) {
            const Box* hit = nullptr;
            for (std::size_t j = 0; j < i && !hit; ++j)
                if (Overlap(box, boxes[j])) hit = &boxes[j];
            if (!hit) break;
            box.top = hit->top - box.height - kGap;
        }
    }
}
