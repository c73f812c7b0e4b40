#pragma once

namespace render {
class Graphics;
}
class TDSpritePictures;
class TDTower;
struct TDDrawLists;
struct TDSpriteFrame;
class TDSpriteSet;

// How a tower looks on the field: its frame (one of 32 directions for a
// rotating tower, idle or firing frames otherwise) in the ground list, and
// its marks (stars of its tier, the magic-boost sign) drawn after the lists.
class TDTowerView {
public:
    explicit TDTowerView(TDSpritePictures& pictures) : mPictures(pictures) {}

    void AddEntries(const TDTower& tower, TDDrawLists& lists);
    void DrawMarks(render::Graphics& graphics, const TDTower& tower);
    // Debug display: a line to the tower's target.
    static void DrawTargetLine(render::Graphics& graphics, const TDTower& tower);

    // The frame the tower shows now, or null.
    static const TDSpriteFrame* CurrentFrame(const TDTower& tower, const TDSpriteSet& set);

private:
    TDSpritePictures& mPictures;
};
