#pragma once
#include "TD/Screens/HUDLevelPlate.h"
#include "TD/Screens/HUDTabRow.h"
#include "TD/Screens/HUDWindow.h"

#include <memory>
#include <vector>

class TDMap;

// The level list of the battlefield's current episode in its current mode:
// a grid of level plates, the difficulty tabs (easy, normal, hard) or, in
// hardcore, the skulls; the hardcore button (open or closed, with a "new"
// mark while the hardcore set has unseen levels), "upgrade" and "back", the
// episode title and the gem balance.
class HUDLevelSelect : public HUDWindow {
public:
    static constexpr const char16_t* kLayout = u"td/level_select";
    static constexpr const char16_t* kMusic = u"td/data/music/main_menu.ogg";
    static constexpr float kTabLeft = 216.0f, kTabPitch = 290.0f;
    // Where the hardcore button sits, open or closed.
    static constexpr float kHardcoreButtonX = 857.0f, kHardcoreButtonY = 448.0f;

    // Reads the episode, the mode, the profile and the episode table from
    // the battlefield; opening the list remembers its level count as seen.
    HUDLevelSelect(const HUDServices& services, TDMap& map);

    const std::vector<std::unique_ptr<HUDLevelPlate>>& Plates() const { return mPlates; }
    const HUDTabRow* Tabs() const { return mTabs.get(); }

    KVResultEnum Draw(render::Graphics& graphics) override;
    // Plates grow under the pointer; the first hardcore list explains hardcore once.
    void Update(float dt) override;
    void OnMouseMove(float x, float y) override;
    // A tab chooses the difficulty (stored in the profile) and rebuilds the plates.
    void OnMouseDown(float x, float y) override;
    // The level under the point (strict bounds), or -1.
    int HitTestItem(float x, float y) const override;

private:
    void BuildPlates();
    void BuildTabs();
    void SetUpHardcoreButtons();
    KVResultEnum DrawPlate(render::Graphics& graphics, const HUDLevelPlate& plate) const;
    const TDFrameEntry& PlatePicture(tdprogress::PlateImage image) const;

    TDMap& mMap;
    bool mHardcore;
    std::vector<std::unique_ptr<HUDLevelPlate>> mPlates;
    std::unique_ptr<HUDTabRow> mTabs;
    TDFrameEntry mSuper, mComplete, mIncomplete, mLocked, mNew, mStarsPlate, mStar;
    TDFrameEntry mTitleArea;
    std::u16string mTitle;
    bool mHardcoreNew = false;   // the "new" mark on the closed hardcore button
    resource::ResourceHandle<render::BMFont> mLargeFont;
};
