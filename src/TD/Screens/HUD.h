#pragma once
#include "TD/Screens/HUDSpellButton.h"
#include "TD/Screens/HUDWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDMap;

// The battlefield's overlay and the window manager of every screen.
//
// Its own part, built from the layout "td/ui": the counters (text areas
// "coins", "crystals", "mana", "waves"), the battle buttons, and the spell
// buttons on the layout's "spell" slots. Its window part: a stack of windows
// (the top one gets the pointer), windows pushed during a frame joining the
// top at the end of the next update, closed windows destroyed there, and the
// dimming fade behind the screens.
class HUD : public HUDWindow {
public:
    HUD(TDMap& map, const HUDServices& services);
    ~HUD() override;

    // Adds a window at the end of the next Update. Pushing onto an empty
    // stack starts the dimming fade.
    void Push(std::unique_ptr<HUDWindow> window);
    // What the HUD's own windows are built with.
    using HUDWindow::Services;
    // Removes the top window at once and destroys it.
    void PopTop();
    // Removes every window, pending ones too, and switches the dimming off.
    void PopAll();
    HUDWindow* Top() const { return mWindows.empty() ? nullptr : mWindows.back().get(); }
    const std::vector<std::unique_ptr<HUDWindow>>& Windows() const { return mWindows; }
    size_t PendingCount() const { return mPending.size(); }
    bool Empty() const { return mWindows.empty(); }

    // Screens. Each builds its window, sets the screen state and pushes it.
    // The message puts the battlefield back into `returnState` when it goes
    // (-1: leaves the state alone).
    void ShowModalMessage(const std::u16string& caption, const std::u16string& text, int returnState);
    // A two-button question; `id` is remembered as the modal return state.
    void ShowModalDialog(const std::u16string& caption, const std::u16string& text, int id);
    // The logos at start; when they are over, the intro video.
    void ShowSplashScreens();
    // The intro video; when it is over, the main menu.
    void ShowVideoIntro();
    // The main menu, with the one-time notice of a damaged profile file above it.
    void ShowMainMenu();
    // The row of episode plates (from the main menu, the level list, the shop).
    void ShowEpisodeList();
    // The levels of the battlefield's current episode in its current mode.
    void ShowLevelList();
    // The upgrades shop. `origin` 0: opened from the menus ("back" leads to
    // the battlefield's shop return target); 1: from the level result
    // ("return" goes on as the after-shop action says). The opener sets the
    // return target first.
    void ShowShop(int origin);
    // A message box (a modal widget dialog above every screen) with the
    // localized text of `textKey`. Without a command it only informs; with
    // one it asks, and confirming hands the command to the battlefield's
    // `ExecuteConfirmedCommand`. False when it cannot be built.
    bool ShowMessageBox(const std::u16string& textKey, const std::u16string& command = {});
    // The options dialog (volumes, window or full screen, profile reset)
    // above the current screen. False when it cannot be built.
    bool ShowOptions();
    // The profile list (screen state 13).
    void ShowProfiles();
    // The name entry: screen state 14 creates a profile, 15 renames the selected one.
    void ShowNameEntry(int state);
    // Questions in the game window's active window slot; the stack and the
    // screen state stay as they are.
    void ShowConfirmProfileDeletion();
    void ShowConfirmProfileReset();
    // Whether to skip the tutorial (its skip button asks).
    void ShowConfirmTutorialCancel();
    // Set by the game: puts a window into its active window slot.
    std::function<void(std::unique_ptr<HUDWindow> window)> setActiveWindow;
    // Set by the game: what the options dialog needs of the application.
    std::function<bool()> isWindowed;
    std::function<bool()> windowFits;
    std::function<void()> switchScreenMode;
    // The result of the level that just ended, over the field.
    void ShowLevelResult();
    // What a level announces as it starts: no ids, the level-name banner;
    // ids, the unlock message for them (a first id of -1: nothing).
    void AnnounceLevel(const std::vector<int>& ids);
    // The towers and spells a level makes available, one after the other.
    void ShowUnlockMessage(const std::vector<int>& ids);
    // The banner with the episode's title and the level's number.
    void ShowLevelName();
    // Set by the game: takes a window for its second slot (drawn over the
    // HUD, under its windows; no input). Without it the banner is not shown.
    std::function<void(std::unique_ptr<HUDWindow>)> showSecondWindow;
    // Asks the game to end (the main menu's quit).
    void RequestQuit() { Services().Quit(); }
    // Set by the game: tells once whether the profile file had to be set aside.
    std::function<bool()> takeProfileCorrupt;
    // Set by the game: paints its side pictures into the columns beside the
    // 1024-wide design area; called under the menu screens.
    std::function<KVResultEnum(render::Graphics& graphics)> drawSideArt;

    // Counters, each from the battlefield's current values.
    void RefreshGold();
    void RefreshGems();
    void RefreshHealth();
    void RefreshWaves();
    void RefreshCounters();
    // Shows the lit battle button of the current game speed and the plain
    // ones of the others; the options button's lit twin stays hidden.
    void RefreshBattleButtons();

    // Spell buttons fill the layout's slots in the order they are added.
    // A key without a spell slot on the battlefield, or with every layout
    // slot taken, gets no button.
    void AddSpellButton(int key);
    void ClearSpellButtons() { mSpellButtons.clear(); }
    const std::vector<std::unique_ptr<HUDSpellButton>>& SpellButtons() const { return mSpellButtons; }
    const std::vector<TDFrameEntry>& SpellSlots() const { return mSpellSlots; }

    void Update(float dt) override;
    KVResultEnum Draw(render::Graphics& graphics) override;
    // The stack's windows of one draw layer, bottom first.
    KVResultEnum DrawWindows(render::Graphics& graphics, int layer);

    void OnMouseMove(float x, float y) override;
    void OnMouseDown(float x, float y) override;
    void OnMouseUp(float x, float y) override;
    void OnMouseWheel(int delta) override;
    void OnChar(char16_t character) override;
    void OnKeyDown(int key) override;
    // Over an empty stack: a battle button's index, else a pressable spell
    // button's index, -2 for a spell button that cannot be pressed now, -1
    // for nothing. With windows open, the windows answer.
    int HitTestItem(float x, float y) const override;
    std::string ButtonAt(float x, float y) override;

    // Every spell on the battlefield is ready again (its cooldown gone).
    void ResetSpellButtons();

    // Set by the tutorial. UI block: 0 blocks nothing; any other value
    // blocks the speed button and the spell buttons; above 1 the play button
    // too; the wave hints work only with 0 and 3. Shop block: non-zero holds
    // the shop's buttons, tabs and scroll bar.
    int uiBlock = 0;
    int shopBlock = 0;

    // Dimming fade: 0 off, 1 starting, 2 running; the timer stops at 1 s.
    int fadeState = 0;
    float fadeTimer = 0.0f;

private:
    KVResultEnum DrawSpellButtons(render::Graphics& graphics);

    TDMap& mMap;
    std::vector<TDFrameEntry> mSpellSlots;
    std::vector<std::unique_ptr<HUDSpellButton>> mSpellButtons;
    std::vector<std::unique_ptr<HUDWindow>> mWindows;
    std::vector<std::unique_ptr<HUDWindow>> mPending;
};
