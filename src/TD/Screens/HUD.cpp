/*
 * Runs the battlefield overlay from the "td/ui" layout and the stack of screen windows above it.
 * Update reads gold, gems, health, waves and game speed from TDMap every frame and updates the
 * spell buttons and every window. It then calls OnClose on closed windows, destroys them and
 * appends the windows queued by Push. A pointer press or release goes only to the top window,
 * while wheel, character and key events go to every window. Draw paints the HUD's own part unless
 * a screen covers the field, and DrawWindows paints one draw layer of windows with the dimming
 * under layer 0.
 */
#include "TD/Screens/HUD.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "TD/Battle/TDMap.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "TD/Screens/HUDModalDialog.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {
// The dimming reaches full strength after kFadeStart seconds, and fadeState then turns to 2. The
// timer stops counting at kFadeEnd.
constexpr float kFadeStart = 0.1f;
constexpr float kFadeEnd = 1.0f;
// The dimming behind screens at full strength.
constexpr float kDimAlpha = 0.5f;

// A float as a stream writes it by default: six significant digits, no
// trailing zeros (25 -> "25", 12.5 -> "12.5").
std::u16string FloatText(float value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a '.' whatever the global locale is.
    out.imbue(std::locale::classic());
    out << value;
    return base::ConvertToWide(out.str());
}

std::u16string IntText(int value) { return base::ConvertToWide(std::to_string(value)); }

// Screens that cover the field entirely: the HUD's own part is not drawn under them.
bool CoversField(int state)
{
    return state == TDMap::EpisodeList || state == TDMap::LevelList || state == TDMap::MainMenu ||
           state == TDMap::Splash || state == TDMap::Intro || state == TDMap::ProfileList ||
           state == TDMap::NameEntryNew || state == TDMap::NameEntryRename;
}
// The menu screens, beside which the game's side pictures fill a wide screen.
bool ShowsSideArt(int state)
{
    return state == TDMap::EpisodeList || state == TDMap::LevelList || state == TDMap::Shop ||
           state == TDMap::ProfileList || state == TDMap::NameEntryNew || state == TDMap::NameEntryRename ||
           state == TDMap::ModalMessage || state == TDMap::ShopResetConfirm;
}
} // namespace

HUD::HUD(TDMap& map, const HUDServices& services) : HUDWindow(services), mMap(map)
{
    // Without the layout no spell slots exist, so every later AddSpellButton for a key the
    // battlefield knows is logged and gets no button.
    if (!LoadLayout(u"td/ui")) return;
    std::vector<std::u16string> names;
    Layout()->ListImages(u"spell", true, names, false);
    // Slots keep the order in which the layout lists its "spell" images. A listed name that
    // FindImage cannot resolve is skipped.
    for (const std::u16string& name : names)
        if (const base::ImageInfo* info = Layout()->FindImage(name)) mSpellSlots.push_back(MakeEntry(*info, false));
}

HUD::~HUD()
{
    // Teardown order: spell buttons first, then queued windows, then the stack one window at a
    // time from the top.
    mSpellButtons.clear();
    // Windows go before the HUD's own part; messages may still reach the map.
    mPending.clear();
    while (!mWindows.empty()) mWindows.pop_back();
}

void HUD::Push(std::unique_ptr<HUDWindow> window)
{
    if (!window) return;
    // Only the stack is checked, not the queue, so two pushes in the frame that opens the first
    // window both restart the fade.
    if (mWindows.empty()) {
        fadeState = 1;
        fadeTimer = 0.0f;
    }
    mPending.push_back(std::move(window));
}

void HUD::PopTop()
{
    if (mWindows.empty()) return;
    // Out of the stack first: a window's destructor may push or change state.
    std::unique_ptr<HUDWindow> top = std::move(mWindows.back());
    mWindows.pop_back();
}

void HUD::PopAll()
{
    // Queued windows are dropped first, so none of them joins the emptied stack at the next
    // Update.
    mPending.clear();
    while (!mWindows.empty()) PopTop();
    // fadeTimer is left as it is; the next Push onto an empty stack resets it.
    fadeState = 0;
}

void HUD::ShowModalMessage(const std::u16string& caption, const std::u16string& text, int returnState)
{
    // The return state is stored on the map, and the message is given a callback that sets the
    // screen state.
    mMap.modalReturnState = returnState;
    mMap.SetScreenState(TDMap::ModalMessage);
    Push(std::make_unique<HUDModalMessage>(Services(), caption, text, returnState,
                                           [map = &mMap](int state) { map->SetScreenState(state); }));
}

void HUD::ShowModalDialog(const std::u16string& caption, const std::u16string& text, int id)
{
    // The dialog's id shares modalReturnState with ShowModalMessage's return state.
    mMap.modalReturnState = id;
    mMap.SetScreenState(TDMap::ModalMessage);
    Push(std::make_unique<HUDModalDialog>(Services(), caption, text));
}

// Shows displayedGold, the battlefield's displayed amount, not a separate gold total.
void HUD::RefreshGold() { SetText("coins", IntText(mMap.economy.displayedGold)); }

void HUD::RefreshGems() { SetText("crystals", IntText(mMap.economy.gems)); }

void HUD::RefreshHealth() { SetText("mana", FloatText(mMap.health) + u"/" + FloatText(mMap.startHealth)); }

void HUD::RefreshWaves()
{
    // Waves linked to another one start with it and do not count on their own.
    int total = 0;
    for (const auto& wave : mMap.level.waves)
        if (wave->linked < 0) ++total;
    // Example: 5 unlinked waves with 2 completed show "3/5", and after the fifth, 6 is clamped to
    // 5. With no unlinked waves the text reads "0/0".
    const int current = std::min(mMap.completedWaves + 1, total);
    SetText("waves", Services().Localize(u"game_wave") + u" " + FloatText(static_cast<float>(current)) + u"/" +
                         IntText(total));
}

void HUD::RefreshCounters()
{
    RefreshGold();
    RefreshGems();
    RefreshHealth();
    RefreshWaves();
}

void HUD::RefreshBattleButtons()
{
    const float speed = mMap.gameSpeed;
    // Any other speed leaves every button as it last was.
    if (speed != 0.0f && speed != 1.0f && speed != 2.0f) return;
    // At speed 1 the pause and speed buttons show plain and the play button shows lit
    // ("play_btn_ac").
    const std::pair<const char*, float> buttons[] = {{"pause_btn", 0.0f}, {"play_btn", 1.0f}, {"speed_btn", 2.0f}};
    for (const auto& [name, value] : buttons) {
        if (TDButtonFrame* plain = FindButton(name)) plain->shown = speed != value;
        if (TDButtonFrame* lit = FindButton(std::string(name) + "_ac")) lit->shown = speed == value;
    }
    if (TDButtonFrame* options = FindButton("options_btn_ac")) options->shown = false;
}

void HUD::ResetSpellButtons()
{
    mMap.ClearSpellCooldowns();
}

void HUD::AddSpellButton(int key)
{
    const auto slot = std::find_if(mMap.spellSlots.begin(), mMap.spellSlots.end(),
                                   [key](const TDSpellSlot& s) { return s.key == key; });
    if (slot == mMap.spellSlots.end()) return;
    // The button's slot is the next free one in add order. This index is also the value
    // HitTestItem returns for the button.
    const size_t index = mSpellButtons.size();
    if (index >= mSpellSlots.size()) {
        KV_LOG(u"HUD: no spell slot left in td/ui for the spell of key %d\n") << key;
        return;
    }
    const auto row = std::find_if(mMap.spellRows.begin(), mMap.spellRows.end(),
                                  [key](const TDSpellSheetRow& r) { return r.key == key; });
    render::Image icon, fill;
    // Without a renderer or a sheet row the button is built with empty images. A failed load is
    // logged and the build goes on.
    if (Services().render && row != mMap.spellRows.end()) {
        if (Services().render->LoadImage(base::ConvertToWide(row->iconPath), nullptr, icon) != KV_OK)
            KV_LOG(u"HUD: the spell icon %s cannot be loaded\n") << base::ConvertToWide(row->iconPath);
        if (Services().render->LoadImage(base::ConvertToWide(row->fillPath), nullptr, fill) != KV_OK)
            KV_LOG(u"HUD: the spell shade %s cannot be loaded\n") << base::ConvertToWide(row->fillPath);
    }
    const TDFrameEntry& area = mSpellSlots[index];
    // The button is centred on its slot: a slot at x 100 with width 64 gives centreX 132.
    mSpellButtons.push_back(std::make_unique<HUDSpellButton>(mMap, key, static_cast<int>(index), area.name,
                                                             area.x + area.width / 2, area.y + area.height / 2,
                                                             std::move(icon), std::move(fill)));
}

void HUD::Update(float dt)
{
    HUDWindow::Update(dt);
    // Counters and battle buttons follow the battlefield's values every
    // frame, so no change of gold, health, waves or speed can be missed.
    RefreshCounters();
    RefreshBattleButtons();
    for (const auto& button : mSpellButtons) button->Update(dt);
    // Example with dt 0.05: after three frames the timer is 0.15, above 0.1, so the state becomes
    // 2. The timer then climbs until it is capped at 1.0 and stops.
    if (fadeState != 0 && fadeTimer < kFadeEnd) {
        fadeTimer = std::min(kFadeEnd, fadeTimer + dt);
        if (fadeTimer > kFadeStart) fadeState = 2;
    }
    // The size is reread on each pass, so a stack shortened during a window's Update ends the loop
    // instead of indexing past the end.
    for (size_t i = 0; i < mWindows.size(); ++i) mWindows[i]->Update(dt);
    // Every closed window gets OnClose before any of them is destroyed.
    for (const auto& window : mWindows)
        if (!window->alive) window->OnClose();
    // Destroyed one by one out of the stack, so that a window's destructor
    // sees a consistent stack.
    for (size_t i = 0; i < mWindows.size();) {
        if (mWindows[i]->alive) {
            ++i;
            continue;
        }
        // Moved out before the erase, so the destructor runs after the stack has dropped the
        // window. `i` stays put because the erase shifts the next window into its place.
        std::unique_ptr<HUDWindow> dead = std::move(mWindows[i]);
        mWindows.erase(mWindows.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Moving out and then clearing leaves mPending certainly empty. The queued windows join the
    // top in push order and get their first Update in the next frame.
    std::vector<std::unique_ptr<HUDWindow>> pending = std::move(mPending);
    mPending.clear();
    for (auto& window : pending) mWindows.push_back(std::move(window));
}

KVResultEnum HUD::DrawSpellButtons(render::Graphics& graphics)
{
    graphics.SetColour(1, 1, 1, 1);
    for (const auto& button : mSpellButtons) {
        KV_RETURN_IF_FAILED(button->Draw(graphics));
        const float cooldown = button->Cooldown();
        if (cooldown <= 0.0f) continue;
        TDFrameEntry area;
        // A 60x48 box is centred on the button. A cooldown of 2.3 shows "3" and 0.4 shows "1",
        // while a cooldown of zero or less shows nothing.
        area.x = button->centreX - 30.0f;
        area.y = button->centreY - 24.0f;
        area.width = 60.0f;
        area.height = 48.0f;
        DrawTextIn(graphics, area, IntText(static_cast<int>(cooldown) + 1), nullptr);
    }
    // The selected spell: its icon follows the pointer, a little transparent.
    for (const auto& button : mSpellButtons)
        if (button->key == mMap.selectedSpell) {
            // Drawn after all the buttons, so the pointer's icon lies over them. Full opacity is
            // restored for whatever is drawn next.
            graphics.SetColour(1, 1, 1, 0.7f);
            KV_RETURN_IF_FAILED(button->DrawAt(graphics, static_cast<float>(mouseX), static_cast<float>(mouseY)));
            graphics.SetColour(1, 1, 1, 1);
        }
    return KV_OK;
}

KVResultEnum HUD::Draw(render::Graphics& graphics)
{
    // Under the screens listed in CoversField neither the spell buttons nor the own layout is
    // drawn. The side art may still be drawn.
    if (!CoversField(mMap.ScreenState())) {
        KV_RETURN_IF_FAILED(DrawSpellButtons(graphics));
        KV_RETURN_IF_FAILED(HUDWindow::Draw(graphics));
    }
    if (drawSideArt && ShowsSideArt(mMap.ScreenState())) KV_RETURN_IF_FAILED(drawSideArt(graphics));
    // Leaves alpha blending and opaque white for whoever draws next.
    graphics.SetBlendMode(render::BlendAlpha);
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

KVResultEnum HUD::DrawWindows(render::Graphics& graphics, int layer)
{
    // The dimming lies under the screens, over the field.
    if (layer == 0 && fadeState != 0 && !mWindows.empty()) {
        // Alpha rises over the first 0.1 s: a timer of 0.05 gives 0.25, and from 0.1 on it stays
        // at 0.5.
        graphics.SetColour(0, 0, 0, kDimAlpha * std::min(1.0f, fadeTimer / kFadeStart));
        // The width 1366 covers the 1024-wide design area plus 171 on each side, so x starts at
        // -171.
        KV_RETURN_IF_FAILED(graphics.FillRect(-171.0f, 0.0f, 1366.0f, 768.0f).Finish());
        graphics.SetColour(1, 1, 1, 1);
    }
    for (const auto& window : mWindows)
        if (window->drawLayer == layer) KV_RETURN_IF_FAILED(window->Draw(graphics));
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}

void HUD::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    // Movement reaches the own layout, the top window and every spell button, even while windows
    // are open.
    if (HUDWindow* top = Top()) top->OnMouseMove(x, y);
    for (const auto& button : mSpellButtons) button->OnMouseMove(x, y);
}

void HUD::OnMouseDown(float x, float y)
{
    // Presses go only to the top window. The own layout and spell buttons receive none here.
    if (HUDWindow* top = Top()) top->OnMouseDown(x, y);
}

void HUD::OnMouseUp(float x, float y)
{
    if (HUDWindow* top = Top()) top->OnMouseUp(x, y);
}

void HUD::OnMouseWheel(int delta)
{
    // Unlike the pointer, wheel, character and key events reach every window, bottom first.
    for (const auto& window : mWindows) window->OnMouseWheel(delta);
}

void HUD::OnChar(char16_t character)
{
    for (const auto& window : mWindows) window->OnChar(character);
}

void HUD::OnKeyDown(int key)
{
    for (const auto& window : mWindows) window->OnKeyDown(key);
}

int HUD::HitTestItem(float x, float y) const
{
    // The topmost window is asked first, and the first answer other than -1 wins.
    for (auto window = mWindows.rbegin(); window != mWindows.rend(); ++window) {
        const int item = (*window)->HitTestItem(x, y);
        if (item != -1) return item;
    }
    // Any open window hides the own part and spell buttons from hit tests, even where no window
    // reports an item.
    if (!mWindows.empty()) return -1;
    const int own = HUDWindow::HitTestItem(x, y);
    if (own != -1) return own;
    for (const auto& button : mSpellButtons) {
        if (button->CanPress(x, y)) return button->index;
        if (button->HitTest(x, y)) return -2;
    }
    return -1;
}

std::string HUD::ButtonAt(float x, float y)
{
    if (HUDWindow* top = Top()) return top->ButtonAt(x, y);
    // Spell buttons are checked before the own layout, the reverse of HitTestItem's order.
    for (const auto& button : mSpellButtons)
        if (button->CanPress(x, y)) return button->name;
    return HUDWindow::ButtonAt(x, y);
}
