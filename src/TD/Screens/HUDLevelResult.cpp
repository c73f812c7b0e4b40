/*
 * Shows a finished level's outcome and then counts its scores up, step by step, from Update. The
 * constructor chooses the win or lose pictures and fills the fixed texts. Update fades the window
 * in and then counts the kill score, the life bonus and the total in turn, each over one second of
 * elapsed time, which goes back to zero at every change of phase. The phases run 0, 1, 3, 4 and
 * then 5, where nothing more changes.
 */
#include "TD/Screens/HUDLevelResult.h"

#include "Core/Base/StringConvert.h"

#include <algorithm>
#include <cmath>

namespace {

std::u16string Number(int value) { return base::ConvertToWide(std::to_string(value)); }

const char16_t* DifficultyKey(int mode)
{
    switch (mode) {
    case 0: return u"diff_easy";
    case 1: return u"diff_normal";
    case 2: return u"diff_hard";
    // Any mode outside 0 to 2 gets no key, and the constructor then leaves "gameName" as it is.
    default: return nullptr;   // hardcore names no difficulty
    }
}

} // namespace

HUDLevelResult::HUDLevelResult(const HUDServices& services, const Figures& figures)
    : HUDWindow(services), mFigures(figures)
{
    LoadLayout(kLayout);
    alpha = 0.0f;
    const bool won = figures.victory;
    // A defeat shows no stars whatever the figures say, and out-of-range counts are clamped, so 5
    // shows three.
    const int stars = won ? std::clamp(figures.stars, 0, 3) : 0;
    for (int i = 0; i < 3; ++i) SetImageVisible("star" + std::to_string(i), i < stars);
    SetImageVisible("back_win", won);
    SetImageVisible("diffictly", won);
    SetImageVisible("back_lose", !won);
    SetImageVisible("diffictly_lose", !won);
    // The headline is the text "levelResult"; the label pictures stay hidden.
    SetImageVisible("victory_label", false);
    SetImageVisible("defeat_label", false);

    auto localize = [this](const std::u16string& key) { return Services().Localize(key); };
    SetText("levelResult", localize(won ? u"game_win" : u"game_lose"));
    // The title of the episode played, then its number and the level's.
    const std::u16string episodeKey = (figures.mode == 3 ? u"episodeHardcore" : u"episode") + Number(figures.episode);
    // Episode 1, level 4 reads as the episode's title followed by "2 - 5".
    SetText("levelName", localize(episodeKey) + u" " + Number(figures.episode + 1) + u" - " + Number(figures.level + 1));
    if (const char16_t* difficulty = DifficultyKey(figures.mode)) SetText("gameName", localize(difficulty));
    SetText("killScore", localize(u"game_kill_score"));
    SetText("goldBonus", u"");
    SetText("lifeBonus", localize(u"game_life_bonus"));
    SetText("totalScore", localize(u"game_total_score"));
    SetText("gems", localize(u"gems") + u": " + Number(figures.gemsGained));
    SetText("bestScore", localize(u"game_best_score") + u" " + Number(figures.bestScore));
}

void HUDLevelResult::SetCount(const char* area, const char16_t* key, int total)
{
    // The shown count is total × min(elapsed, 1), rounded half up: a total of 7 at half a second
    // shows 4, and after one second the total stays.
    const float part = std::min(elapsed, 1.0f);
    SetText(area, Services().Localize(key) + u" " + Number(static_cast<int>(static_cast<float>(total) * part + 0.5f)));
}

void HUDLevelResult::Update(float dt)
{
    HUDWindow::Update(dt);
    // The life bonus is the health as a whole percentage, rounded down, so health 0.756 gives 75.
    const int life = static_cast<int>(std::floor(mFigures.health * 100.0f));
    switch (mPhase) {
    case 0:
        // The fade-in reaches full opacity as it ends.
        alpha = std::min(1.0f, elapsed / kFadeIn);
        if (elapsed > kFadeIn) {
            alpha = 1.0f;
            elapsed = 0.0f;
            mPhase = 1;
            // No kills: nothing to count, the line shows its 0 at once.
            if (mFigures.killScore == 0) {
                SetCount("killScore", u"game_kill_score", 0);
                mPhase = 3;
            }
        }
        break;
    case 1:
        SetCount("killScore", u"game_kill_score", mFigures.killScore);
        // Each counting phase redraws its line every frame until more than a second has passed,
        // then resets elapsed for the next line.
        if (elapsed > 1.0f) mPhase = 3, elapsed = 0.0f;
        break;
    case 3:
        SetCount("lifeBonus", u"game_life_bonus", life);
        if (elapsed > 1.0f) mPhase = 4, elapsed = 0.0f;
        break;
    case 4:
        // The total is worked out as kills plus life bonus, not taken from the figures' score.
        SetCount("totalScore", u"game_total_score", mFigures.killScore + life);
        if (elapsed > 1.0f) mPhase = 5, elapsed = 0.0f;
        break;
    default: break;
    }
}
