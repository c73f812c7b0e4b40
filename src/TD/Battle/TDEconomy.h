#pragma once
#include <functional>
#include <string>
#include <vector>

class TDBattleEvents;

// A short-lived floating label over the field (kill gold, immune hit, early
// wave bonus, upgrade information).
struct TDLabel {
    bool alive = true;
    int kind = 0;   // 2 immune icon, 4 money icon, others no icon
    std::u16string text;
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = -1.0f;
    float duration = 0.75f;
    float elapsed = 0.0f;
};

// The level's money record: gold, gems, kill score with its combo bonus, and
// leak statistics.
class TDEconomy {
public:
    void Reset();

    void AddKillGold(int reward, float x, float y);
    void AddGold(int amount, const char* reason);
    void SpendGold(int amount);
    void AddGems(int n);
    bool SpendGems(int n);
    // Runs with the unscaled frame time: the combo expires in real time.
    void Update(float dt);

    TDLabel& AddLabel(float x, float y, int kind);
    void UpdateLabels(float dt);

    TDBattleEvents* events = nullptr;
    // Told the new balance at every gem change (the profile keeps it).
    std::function<void(int gems)> storeGems;
    int displayedGold = 0;
    int killScore = 0;
    int comboTotal = 0;
    int goldSpent = 0;
    int gemsGained = 0;
    int leaks = 0;
    int damageTaken = 0;
    int startBudget = 0;
    int gold = 0;
    int gems = 0;
    float comboWindow = 1.0f;
    int comboCount = 0;
    float timeSinceKill = 0.0f;
    float comboX = 0.0f, comboY = 0.0f;
    int comboReward = 0;
    std::vector<TDLabel> labels;

private:
    void PayCombo();
};

// What a finished level earns.
namespace TDScoring {

// 3 at full health, 2 from half, 1 above 0, 0 at 0.
int Stars(float health, float startHealth);
// Gems for the stars newly reached: 3 for the first, 5 for the second and third.
int GemsForStars(int previousStars, int stars);

} // namespace TDScoring
