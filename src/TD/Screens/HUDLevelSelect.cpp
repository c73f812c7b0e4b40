/*
 * Runs the level list for one episode in the map's current mode. It holds a grid of level plates,
 * the difficulty tabs outside hardcore, and the locked or unlocked hardcore button. The
 * constructor reads the layout's plate parts, sets up the buttons, tabs and plates, and then tells
 * the progress rules the list was opened. A tab click changes the mode on both the map and the
 * profile and rebuilds the plates. Update animates hover and glows and can raise the hardcore
 * explanation, and Draw puts the window parts first and the plates last.
 */
#include "TD/Screens/HUDLevelSelect.h"

#include "Core/Base/StringConvert.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "TD/Battle/TDMap.h"
#include "TD/Data/TDEpisodeTable.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Screens/HUD.h"

namespace {

constexpr float kStarPitch = 32.0f;
constexpr float kNumberWidth = 170.0f;
// The "new" mark sits this far right of and above the corner it marks.
constexpr float kNewRight = 50.0f, kNewUp = 20.0f;
constexpr float kFrontierGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};

std::u16string Number(int value) { return base::ConvertToWide(std::to_string(value)); }

} // namespace

HUDLevelSelect::HUDLevelSelect(const HUDServices& services, TDMap& map)
    : HUDWindow(services), mMap(map), mHardcore(map.mode == TDProfile::kHardcore),
      mLargeFont(HUDFont(kHUDFontLarge))
{
    LoadLayout(kLayout);
    Services().PlayMusic(kMusic);
    SetFont(HUDFont(kHUDFontMain));
    FindLayoutEntry(u"plate/super", mSuper);
    FindLayoutEntry(u"plate/complete", mComplete);
    FindLayoutEntry(u"plate/incomplete", mIncomplete);
    FindLayoutEntry(u"plate/locked", mLocked);
    FindLayoutEntry(u"plate/new", mNew);
    FindLayoutEntry(u"stars_plate/plate", mStarsPlate);
    FindLayoutEntry(u"stars_plate/star", mStar);
    FindLayoutEntry(u"text/episode", mTitleArea, false);

    mTitle = Services().Localize((mHardcore ? u"episodeHardcore" : u"episode") + Number(map.episode));
    SetUpHardcoreButtons();
    SetImageVisible("skulls", mHardcore);
    // The gem count needs a profile; without one the layout's text stays.
    if (map.services.profile) SetText("gems", Number(map.services.profile->GetGems()));
    if (!mHardcore) BuildTabs();
    BuildPlates();
    // This runs after BuildPlates, so the plates show the progress as it stood before the call.
    if (map.services.profile && map.services.episodes)
        tdprogress::OnLevelListOpened(*map.services.episodes, *map.services.profile, map.episode, map.mode);
}

void HUDLevelSelect::SetUpHardcoreButtons()
{
    TDButtonFrame* locked = FindButton("locked_d");
    TDButtonFrame* unlocked = FindButton("unlocked_d");
    TDButtonFrame* upgrade = FindButton("upgrade");
    const TDEpisodeTable* episodes = mMap.services.episodes;
    TDProfile* profile = mMap.services.profile;
    // The hardcore buttons exist only for an episode with a hardcore set; being open also needs a
    // profile, so without one the locked button shows.
    const bool hasSet = episodes && tdprogress::HasHardcoreSet(*episodes, mMap.episode);
    const bool open = hasSet && profile && tdprogress::IsHardcoreOpen(*episodes, *profile, mMap.episode);
    // In hardcore itself, or with no set, both hardcore buttons are hidden; "upgrade" is hidden
    // only in hardcore.
    if (mHardcore || !hasSet) {
        if (locked) locked->shown = false;
        if (unlocked) unlocked->shown = false;
        if (upgrade && mHardcore) upgrade->shown = false;
        return;
    }
    // Both buttons are moved to the same fixed place, and the open flag decides which of them is
    // shown.
    for (TDButtonFrame* button : {locked, unlocked}) {
        if (!button) continue;
        button->x = kHardcoreButtonX;
        button->y = kHardcoreButtonY;
    }
    if (locked) locked->shown = !open;
    if (unlocked) unlocked->shown = open;
    // Only the locked button can carry the new mark.
    mHardcoreNew = !open && profile && tdprogress::IsHardcoreButtonNew(*episodes, *profile, mMap.episode);
}

void HUDLevelSelect::BuildTabs()
{
    TDFrameEntry lit, plain;
    // Both tab pictures are required; if either is missing there are no tabs, and OnMouseDown
    // ignores all presses.
    if (!FindLayoutEntry(u"tabs/up_button_ac", lit) || !FindLayoutEntry(u"tabs/up_button_in", plain)) return;
    mTabs = std::make_unique<HUDTabRow>(lit.image, plain.image, lit.width, lit.height);
    // There are three tabs, "level_tab_0" to "level_tab_2"; tab i sits at kTabLeft + i ×
    // kTabPitch, just below the lit picture's bottom edge.
    for (int i = 0; i < 3; ++i)
        mTabs->Add(Services().Localize(u"level_tab_" + Number(i)), kTabLeft + kTabPitch * static_cast<float>(i),
                   lit.y + lit.height, true);
    // The current mode selects the lit tab, so modes 0 to 2 match the tabs in order.
    mTabs->Select(mMap.mode);
}

void HUDLevelSelect::BuildPlates()
{
    mPlates.clear();
    const TDEpisodeTable* episodes = mMap.services.episodes;
    TDProfile* profile = mMap.services.profile;
    // Without the episode table or the profile the grid stays empty.
    if (!episodes || !profile) return;
    const int count = tdprogress::LevelCount(*episodes, mMap.episode, mMap.mode);
    for (int i = 0; i < count; ++i) {
        const tdprogress::LevelPlate state = tdprogress::GetLevelPlate(*episodes, *profile, mMap.episode, mMap.mode, i);
        const bool open = tdprogress::IsLevelOpen(*episodes, *profile, mMap.episode, mMap.mode, i);
        // Every plate takes its size from the incomplete picture.
        auto plate = std::make_unique<HUDLevelPlate>(i, open, state, mIncomplete.width, mIncomplete.height);
        if (plate->active) {
            // Only the active plate glows, centred on the plate; if no emitter can be made, the
            // plate has none.
            plate->glow = render::ParticleSystem::Instance().CreateEmitter("active_lvl");
            if (plate->glow) {
                plate->glow->SetPosition(plate->frame.x + plate->frame.width / 2,
                                         plate->frame.y + plate->frame.height / 2);
                plate->glow->SetLoopMode(2);
                plate->glow->SetState(render::ParticleEmitter::Playing);
            }
        }
        mPlates.push_back(std::move(plate));
    }
}

void HUDLevelSelect::Update(float dt)
{
    HUDWindow::Update(dt);
    if (mTabs) mTabs->Update(dt);
    for (const auto& plate : mPlates) {
        plate->frame.UpdateHover(dt);
        if (plate->glow) plate->glow->Update(dt);
    }
    // The explanation appears whenever the progress rules hand it out, and only in hardcore with a
    // profile.
    if (mHardcore && mMap.services.profile && tdprogress::TakeHardcoreExplanation(*mMap.services.profile)) {
        // The message returns to this list, so that it stays usable.
        if (HUD* hud = mMap.GetHUD())
            hud->ShowModalMessage(Services().Localize(u"HardcoreTitle"), Services().Localize(u"HardcoreDescMessage"),
                                  TDMap::LevelList);
    }
}

void HUDLevelSelect::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    if (mTabs) mTabs->OnMouseMove(x, y);
    // Hover follows the pointer, and UpdateHover turns it into the plate's growing scale.
    for (const auto& plate : mPlates) plate->frame.hover = plate->frame.Contains(x, y);
}

void HUDLevelSelect::OnMouseDown(float x, float y)
{
    // Only tab clicks are handled here; hardcore and lists without tabs ignore presses.
    if (mHardcore || !mTabs) return;
    const int tab = mTabs->TabAt(x, y);
    if (tab < 0) return;
    // The mode is set on both the map and the profile, and the plates are rebuilt for it.
    mMap.mode = tab;
    if (mMap.services.profile) mMap.services.profile->SetMode(tab);
    Services().PlaySound("simple");
    mTabs->Select(tab);
    BuildPlates();
}

int HUDLevelSelect::HitTestItem(float x, float y) const
{
    // The first plate containing the point wins, open or not; -1 if none does.
    for (const auto& plate : mPlates)
        if (plate->frame.Contains(x, y)) return plate->index;
    return -1;
}

const TDFrameEntry& HUDLevelSelect::PlatePicture(tdprogress::PlateImage image) const
{
    switch (image) {
    case tdprogress::PlateImage::Super: return mSuper;
    case tdprogress::PlateImage::Complete: return mComplete;
    case tdprogress::PlateImage::Incomplete: return mIncomplete;
    // Locked, and any other image value, use the locked picture.
    default: return mLocked;
    }
}

KVResultEnum HUDLevelSelect::DrawPlate(render::Graphics& graphics, const HUDLevelPlate& plate) const
{
    const TDButtonFrame& f = plate.frame;
    const float scale = f.hoverScale;
    const float cx = f.x + f.width / 2 + offsetX, cy = f.y + f.height / 2 + offsetY;
    // Parts laid out around the first plate keep their places around this one, growing with it.
    const float dx = f.x - mIncomplete.x, dy = f.y - mIncomplete.y;
    auto part = [&](const TDFrameEntry& entry, float shiftX) {
        // At hover scale 1.1, a part centred 20 units right of the plate's centre is drawn 22
        // units right and 1.1 times as large.
        const float px = entry.x + entry.width / 2 + dx + shiftX + offsetX;
        const float py = entry.y + entry.height / 2 + dy + offsetY;
        HUDDrawCentred(graphics, entry.image, cx + (px - cx) * scale, cy + (py - cy) * scale, scale);
    };
    graphics.SetColour(1, 1, 1, alpha);
    // The glow goes underneath the plate, and a failed particle draw ends the whole draw with its
    // error.
    if (plate.glow) KV_RETURN_IF_FAILED(graphics.DrawParticles(plate.glow.get()).Finish());
    graphics.SetColour(1, 1, 1, alpha);
    part(PlatePicture(plate.image), 0.0f);
    // Stars show only on completed plates, with star s shifted 32 × s right, so three stars sit at
    // 0, 32 and 64.
    if (plate.completed) {
        part(mStarsPlate, 0.0f);
        for (int s = 0; s < plate.stars; ++s) part(mStar, kStarPitch * static_cast<float>(s));
    }
    if (plate.ShowsNumber()) {
        // The number box is 170 units wide, centred 3 units left of the plate's centre and raised
        // 3 units, and it does not grow with hover.
        TDFrameEntry area;
        area.width = kNumberWidth;
        area.height = f.height;
        area.x = f.x + f.width / 2 - 3.0f - kNumberWidth / 2;
        area.y = f.y - 3.0f;
        // The active plate's number is green and the others are white.
        const float* colour = plate.active ? kFrontierGreen : nullptr;
        graphics.SetColour(colour ? colour[0] : 1.0f, colour ? colour[1] : 1.0f, colour ? colour[2] : 1.0f, alpha);
        DrawTextIn(graphics, area, Number(plate.index + 1), mLargeFont.Get());
        graphics.SetColour(1, 1, 1, alpha);
    }
    if (plate.showNew) {
        TDFrameEntry mark = mNew;
        // The mark sits 50 units right of the plate's left edge and 20 above its top, with the
        // localized word written inside it.
        mark.x = f.x + kNewRight;
        mark.y = f.y - kNewUp;
        HUDDrawCentred(graphics, mark.image, mark.x + mark.width / 2 + offsetX, mark.y + mark.height / 2 + offsetY);
        DrawTextIn(graphics, mark, Services().Localize(u"episodeSelectNew"), nullptr);
    }
    return KV_OK;
}

KVResultEnum HUDLevelSelect::Draw(render::Graphics& graphics)
{
    DrawImages(graphics);
    DrawButtons(graphics);
    DrawTexts(graphics);
    graphics.SetColour(1, 1, 1, alpha);
    if (mTabs)
        KV_RETURN_IF_FAILED(mTabs->Draw(graphics, [this, &graphics](const TDFrameEntry& area, const std::u16string& label) {
            DrawTextIn(graphics, area, label, nullptr);
        }));
    TDFrameEntry title = mTitleArea;
    // The title box is 1024 wide, centred on the layout's title area; an area at x 400 with width
    // 200 gives a box starting at −12.
    title.x = mTitleArea.x + mTitleArea.width / 2 - 512.0f;
    title.width = 1024.0f;
    // The hardcore title uses the default font, and the others use the large one.
    DrawTextIn(graphics, title, mTitle, mHardcore ? nullptr : mLargeFont.Get());
    if (mHardcoreNew) {
        TDFrameEntry mark = mNew;
        // The hardcore button's new mark uses the same offsets as a plate's, measured from the
        // button's fixed place.
        mark.x = kHardcoreButtonX + kNewRight;
        mark.y = kHardcoreButtonY - kNewUp;
        HUDDrawCentred(graphics, mark.image, mark.x + mark.width / 2 + offsetX, mark.y + mark.height / 2 + offsetY);
        DrawTextIn(graphics, mark, Services().Localize(u"episodeSelectNew"), nullptr);
    }
    // Plates are drawn last, over everything else, and the first plate that fails stops the draw.
    for (const auto& plate : mPlates) KV_RETURN_IF_FAILED(DrawPlate(graphics, *plate));
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}
