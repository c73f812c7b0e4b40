/*
 * Keeps the gold and gem balances and a kill combo. Kills that come within comboWindow of each
 * other raise comboCount. The combo bonus is paid once a gap exceeds the window, either on the
 * next kill or in Update. Every sum goes through TDNumber::SaturatingAdd. Each change is reported
 * to the events listener, and gem changes also to storeGems.
 */
#include "TD/Battle/TDEconomy.h"

#include "TD/Battle/TDBattleEvents.h"
#include "TD/Battle/TDNumber.h"

#include <algorithm>
#include <cstdint>

void TDEconomy::Reset()
{
    // The assignment rebuilds every field from its default, storeGems included. Only the listener
    // pointer is carried over.
    TDBattleEvents* keep = events;
    *this = TDEconomy();
    events = keep;
}

void TDEconomy::PayCombo()
{
    if (comboCount > 1) {
        // The bonus is 1.3 gold per counted kill, rounded. For example, 3 gives int(3.9 + 0.5) =
        // 4. A count of 1 pays nothing.
        const int bonus = static_cast<int>(comboCount * 1.3f + 0.5f);
        comboTotal = TDNumber::SaturatingAdd(comboTotal, bonus);
        AddGold(bonus, "combo");
    }
    comboCount = 0;
}

void TDEconomy::AddKillGold(int reward, float x, float y)
{
    // A kill after a gap pays out the previous run and does not count itself. So comboCount counts
    // the kills that follow the first kill of a run.
    if (timeSinceKill <= comboWindow) {
        ++comboCount;
        comboX = x;
        comboY = y;
        comboReward = reward;
    } else {
        PayCombo();
    }
    killScore = TDNumber::SaturatingAdd(killScore, reward);
    timeSinceKill = 0.0f;
    AddGold(reward, "kill");
}

void TDEconomy::AddGold(int amount, const char* reason)
{
    gold = TDNumber::SaturatingAdd(gold, amount);
    if (events) events->OnGoldChanged(gold, amount, reason);
}

void TDEconomy::SpendGold(int amount)
{
    goldSpent = TDNumber::SaturatingAdd(goldSpent, amount);
    // The amount is widened to 64 bits before it is negated, so negating the smallest int cannot
    // overflow.
    gold = TDNumber::SaturatingAdd(gold, -int64_t{amount});
    if (events) events->OnGoldChanged(gold, -amount, "spend");
}

void TDEconomy::AddGems(int n)
{
    gems = TDNumber::SaturatingAdd(gems, n);
    gemsGained = TDNumber::SaturatingAdd(gemsGained, n);
    if (events && n != 0) events->OnGemsChanged(gems, n);
    if (storeGems && n != 0) storeGems(gems);
}

bool TDEconomy::SpendGems(int n)
{
    // A short balance fails and changes nothing.
    if (gems < n) return false;
    gems = TDNumber::SaturatingAdd(gems, -int64_t{n});
    if (events && n != 0) events->OnGemsChanged(gems, -n);
    if (storeGems && n != 0) storeGems(gems);
    return true;
}

void TDEconomy::Update(float dt)
{
    if (displayedGold != gold) {
        const int64_t difference = int64_t{gold} - displayedGold;
        // The shown gold moves 4 a frame while it is 4 or more away, and 1 a frame after that.
        // From 10 to 17 it shows 14, 15, 16, 17.
        const int step = (difference >= 4 || difference <= -4) ? 4 : 1;
        displayedGold += difference > 0 ? step : -step; // toward gold: never past it
    }
    timeSinceKill += dt;
    // Resetting the clock here means a kill within the next window counts into comboCount instead
    // of starting a new payout.
    if (timeSinceKill > comboWindow) {
        timeSinceKill = 0.0f;
        PayCombo();
    }
}

TDLabel& TDEconomy::AddLabel(float x, float y, int kind)
{
    TDLabel label;
    label.kind = kind;
    label.x = x;
    label.y = y;
    labels.push_back(label);
    return labels.back();
}

void TDEconomy::UpdateLabels(float dt)
{
    for (TDLabel& label : labels) {
        if (!label.alive) continue;
        label.elapsed += dt;
        label.x += label.vx * 15.0f * dt;
        label.y += label.vy * 15.0f * dt;
        label.alive = label.elapsed < label.duration;
    }
    // Labels whose time ran out in this pass are removed after the loop, so the loop never erases
    // while it iterates.
    labels.erase(std::remove_if(labels.begin(), labels.end(), [](const TDLabel& l) { return !l.alive; }), labels.end());
}

namespace TDScoring {

int Stars(float health, float startHealth)
{
    // No start health or no health left gives 0 stars. For example, 12 of 25 is a ratio of 0.48,
    // which gives one star.
    if (startHealth <= 0.0f || health <= 0.0f) return 0;
    const float ratio = health / startHealth;
    if (ratio >= 1.0f) return 3;
    if (ratio >= 0.5f) return 2;
    return 1;
}

int GemsForStars(int previousStars, int stars)
{
    static const int kStarGems[4] = {0, 3, 5, 5};
    int gems = 0;
    // Only stars above the best already recorded earn gems, and stars above 3 earn none. Going
    // from 1 to 3 stars gives 5 + 5 = 10.
    for (int star = std::max(previousStars, 0) + 1; star <= std::min(stars, 3); ++star) gems += kStarGems[star];
    return gems;
}

} // namespace TDScoring
