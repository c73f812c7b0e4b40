/*
 * Sorts the battlefield's per-frame draw lists by depth and sets an entry's transform from a
 * centre, a drawn size and a turn.
 */
#include "TD/View/TDDrawLists.h"

#include <algorithm>

namespace {

void SortList(std::vector<TDFrameEntry>& list)
{
    // A stable sort keeps entries of equal depth in the order they were added, so two pieces on
    // the same row never swap places from one frame to the next.
    std::stable_sort(list.begin(), list.end(),
                     [](const TDFrameEntry& l, const TDFrameEntry& r) { return l.depth < r.depth; });
}

} // namespace

void TDDrawLists::SortByDepth()
{
    // The two shadow lists are left out and draw in the order they were filled.
    SortList(decorations);
    SortList(ground);
    SortList(air);
}

void TDDrawLists::Clear()
{
    decorations.clear();
    groundShadows.clear();
    ground.clear();
    airShadows.clear();
    air.clear();
}

void TDPlaceEntry(TDFrameEntry& entry, float cx, float cy, float width, float height, float degrees)
{
    // Starting from a fresh transform means placing an entry again replaces its old scale and turn
    // instead of adding to them.
    entry.transform = render::AffineTransform2D();
    // Example: a 64x32 picture laid in a 128x64 rectangle gets Scale(2, 2); one already 128x64, or
    // given a size of 0, gets no scale at all.
    const int imageWidth = entry.image.Width(), imageHeight = entry.image.Height();
    // Layout rectangles are in design units; the picture may have been made
    // at another resolution.
    if (width > 0.0f && height > 0.0f && imageWidth > 0 && imageHeight > 0 &&
        (width != float(imageWidth) || height != float(imageHeight)))
        entry.transform.Scale(width / float(imageWidth), height / float(imageHeight));
    if (degrees != 0.0f) entry.transform.Rotate(degrees);
    entry.transform.Translate(cx, cy);
}
