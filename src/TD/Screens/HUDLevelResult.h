#pragma once
#include "TD/Screens/HUDWindow.h"

// The window over a finished level: victory or defeat, the stars, the gems
// of the level and the best score, then the kill score, the life bonus and
// the total counted up one after the other, one second each, after a
// quarter-second fade-in (a level without kills skips the kill count). Its
// buttons ("restart", "menu", "done") are answered by the battlefield.
class HUDLevelResult : public HUDWindow {
public:
    // What the level earned, read from the battlefield when it ended.
    struct Figures {
        bool victory = false;
        int stars = 0;
        int killScore = 0;
        int comboTotal = 0;
        float health = 0.0f;
        int gemsGained = 0;    // every gem of the level: drops and awards
        int score = 0;         // of this play
        int bestScore = 0;     // the stored best, or this score when higher
        int mode = 1;          // 0 easy, 1 normal, 2 hard, 3 hardcore
        int episode = 0;
        int level = 0;
    };

    static constexpr const char16_t* kLayout = u"td/ui_levelresult";
    static constexpr float kFadeIn = 0.25f;

    HUDLevelResult(const HUDServices& services, const Figures& figures);

    void Update(float dt) override;

    int Phase() const { return mPhase; }

private:
    void SetCount(const char* area, const char16_t* key, int total);

    Figures mFigures;
    int mPhase = 0;
};
