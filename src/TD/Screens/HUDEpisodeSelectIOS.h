#pragma once
#include "TD/Screens/EpisodeCarousel.h"
#include "TD/Screens/HUDWindow.h"

#include <string>
#include <vector>

class TDEpisodeTable;
class TDProfile;

// The episode list: a sliding row of episode plates (locked ones with the
// stars they need, open ones with a "new" mark while they have levels the
// player has not seen), the arrows, "play", "back" and "shop", the title of
// the middle episode and the player's stars against the stars there are.
class HUDEpisodeSelectIOS : public HUDWindow {
public:
    static constexpr const char16_t* kLayout = u"td/episode_select";
    // "play" fades out and in at this many alpha units a second.
    static constexpr float kPlayFadeSpeed = 4.0f;

    // `hardcore` names the episodes by their hardcore titles.
    HUDEpisodeSelectIOS(const HUDServices& services, const TDEpisodeTable& episodes, TDProfile& profile,
                        bool hardcore);

    // The stars the row shows as reachable: three per level and mode (easy,
    // normal and hard share the normal levels; hardcore has its own), over
    // the episodes from 0 up to the first one missing from the table.
    static int StarsAvailable(const TDEpisodeTable& episodes);

    struct Plate {
        int episode = 0;
        TDFrameEntry picture;
        bool locked = false;
        bool showNew = false;
        std::u16string text;
    };
    const std::vector<Plate>& Plates() const { return mPlates; }
    EpisodeCarousel& Carousel() { return mCarousel; }
    float PlayAlpha() const { return mPlayAlpha; }

    KVResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    void OnMouseMove(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    // The middle episode when it is open and "play" or the resting middle
    // plate is under the point; -1 otherwise.
    int HitTestItem(float x, float y) const override;
    // The arrows move the row (while it rests) and answer their names.
    std::string ButtonAt(float x, float y) override;

private:
    enum class Fade { Out, Hidden, In, Shown };

    void ShowTitle(int index);
    void ShowArrows();
    bool OnAnyButton(float x, float y) const;

    const TDEpisodeTable& mEpisodes;
    bool mHardcore;
    std::vector<Plate> mPlates;
    EpisodeCarousel mCarousel;
    TDFrameEntry mLock, mNew, mPlateText, mMiddle;
    float mPlayAlpha = 1.0f;
    Fade mFade = Fade::Shown;
};
