/*
 * Runs the sliding row of episode plates. The constructor builds one plate per episode from the
 * layout and the profile's progress, then wires the carousel's callbacks to the title, the arrows
 * and the fading "play" button. Presses, moves and releases go to the carousel, and the arrows
 * move it through ButtonAt. Update advances the carousel and the play fade, and Draw places each
 * plate at the carousel's position and scale. HitTestItem answers with the middle episode only
 * when it is open.
 */
#include "TD/Screens/HUDEpisodeSelectIOS.h"

#include "Core/Base/StringConvert.h"
#include "Core/Render/Graphics.h"
#include "TD/Data/TDEpisodeTable.h"
#include "TD/Progress/TDProfile.h"
#include "TD/Progress/TDProgress.h"

#include <algorithm>
#include <cstdint>

namespace {

// The middle plate answers a click only inside this rectangle, and only while the row rests.
constexpr float kMiddleLeft = 323.0f, kMiddleRight = 701.0f, kMiddleTop = 201.0f, kMiddleBottom = 569.0f;

std::u16string Number(int64_t value) { return base::ConvertToWide(std::to_string(value)); }

// The first "%d" of a localized text replaced by the number (appended when
// the text has none, so the number is never lost).
std::u16string WithNumber(std::u16string text, int value)
{
    // Only the first "%d" is replaced: "Needs %d stars" with 45 becomes "Needs 45 stars", while
    // "Locked" becomes "Locked 45".
    const size_t at = text.find(u"%d");
    if (at == std::u16string::npos) return text + u" " + Number(value);
    return text.replace(at, 2, Number(value));
}

} // namespace

int HUDEpisodeSelectIOS::StarsAvailable(const TDEpisodeTable& episodes)
{
    constexpr int kModesOfNormalLevels = 3;   // easy, normal, hard
    int64_t stars = 0;
    // Walks episodes from 0 until a row with a negative key; rows without levels are skipped but
    // do not end the walk.
    for (int episode = 0;; ++episode) {
        const EpisodeSetup row = episodes.Get(episode);
        if (row.key < 0) break;
        if (row.levels <= 0) continue;
        // For example, 10 levels and 5 hardcore levels give 3 × (3 × 10 + 5) = 105 stars; a
        // negative hardcore count adds nothing.
        stars += 3 * (kModesOfNormalLevels * static_cast<int64_t>(row.levels) + std::max(0, row.hardcoreLevels));
    }
    // The sum is kept in 64 bits and capped at INT32_MAX, so a large table cannot overflow the int
    // result.
    return static_cast<int>(std::min<int64_t>(stars, INT32_MAX));
}

HUDEpisodeSelectIOS::HUDEpisodeSelectIOS(const HUDServices& services, const TDEpisodeTable& episodes,
                                         TDProfile& profile, bool hardcore)
    : HUDWindow(services), mEpisodes(episodes), mHardcore(hardcore),
      mCarousel(episodes.Count(), profile.GetLastEpisode())
{
    LoadLayout(kLayout);
    FindLayoutEntry(u"plates/lock", mLock);
    FindLayoutEntry(u"plates/new", mNew);
    FindLayoutEntry(u"plates/text", mPlateText, false);
    // Every plate takes the place of the first one; the others are its twins.
    FindLayoutEntry(u"plates/chapter_01", mMiddle, false);

    // Layout picture names count from 1 while episode numbers count from 0, so "chapter_01" is
    // episode 0.
    for (int a = 1; a <= mCarousel.Count(); ++a) {
        Plate plate;
        plate.episode = a - 1;
        FindLayoutEntry(u"plates/chapter_0" + Number(a), plate.picture);
        // Locked plates carry a text, either the stars needed when the episode has levels or the
        // coming-soon line; only open plates can show the new mark.
        if (!tdprogress::IsEpisodeOpen(episodes, profile, plate.episode)) {
            plate.locked = true;
            plate.text = episodes.EpisodeLevels(plate.episode) > 0
                             ? WithNumber(Services().Localize(u"unlockEpisodeText"),
                                          episodes.EpisodeStarsRequired(plate.episode))
                             : Services().Localize(u"comingSoon");
        } else {
            plate.showNew = tdprogress::IsEpisodeNew(episodes, profile, plate.episode);
        }
        mPlates.push_back(std::move(plate));
    }

    SetText("caption", Services().Localize(u"episodes_caption"));
    SetText("stars", Number(profile.GetTotalStars(-1)) + u"/" + Number(StarsAvailable(episodes)));
    ShowTitle(mCarousel.Current());
    ShowArrows();

    // The title and arrows follow every page change; "play" fades out while the row moves and
    // fades back in once it stops.
    mCarousel.onPageChanged = [this](int index) {
        ShowTitle(index);
        ShowArrows();
    };
    mCarousel.onMotionStarted = [this] {
        if (mFade != Fade::Hidden) mFade = Fade::Out;
    };
    mCarousel.onMotionEnded = [this] { mFade = Fade::In; };
}

void HUDEpisodeSelectIOS::ShowTitle(int index)
{
    if (mPlates.empty()) return;
    // The key is "episode" or "episodeHardcore" followed by the 0-based index, e.g. "episode2" for
    // the third plate.
    SetText("levelName", Services().Localize((mHardcore ? u"episodeHardcore" : u"episode") + Number(index)));
}

void HUDEpisodeSelectIOS::ShowArrows()
{
    // An arrow shows only when the carousel can move that way; a missing button is skipped.
    if (TDButtonFrame* left = FindButton("arrow_left")) left->shown = mCarousel.HasPrevious();
    if (TDButtonFrame* right = FindButton("arrow_right")) right->shown = mCarousel.HasNext();
}

bool HUDEpisodeSelectIOS::OnAnyButton(float x, float y) const
{
    return std::any_of(mButtons.begin(), mButtons.end(),
                       [x, y](const TDButtonFrame& b) { return b.shown && b.ContainsInclusive(x, y); });
}

void HUDEpisodeSelectIOS::Update(float dt)
{
    HUDWindow::Update(dt);
    mCarousel.Update(dt);
    // At 4 units a second a full fade takes a quarter second; the clamps make the exact 0 or 1
    // that ends a fade reachable.
    if (mFade == Fade::Out) {
        mPlayAlpha = std::max(0.0f, mPlayAlpha - kPlayFadeSpeed * dt);
        if (mPlayAlpha == 0.0f) mFade = Fade::Hidden;
    } else if (mFade == Fade::In) {
        mPlayAlpha = std::min(1.0f, mPlayAlpha + kPlayFadeSpeed * dt);
        if (mPlayAlpha == 1.0f) mFade = Fade::Shown;
    }
    if (TDButtonFrame* play = FindButton("play")) {
        // At zero alpha the button is hidden, so a faded-out "play" cannot be hit in HitTestItem.
        play->shown = mPlayAlpha != 0.0f;
        play->colour[3] = mPlayAlpha;
    }
}

void HUDEpisodeSelectIOS::OnMouseMove(float x, float y)
{
    HUDWindow::OnMouseMove(x, y);
    mCarousel.OnMove(x, y);
}

// The carousel is told whether the press fell on a shown button.
void HUDEpisodeSelectIOS::OnMouseDown(float x, float y) { mCarousel.OnPress(x, OnAnyButton(x, y)); }

void HUDEpisodeSelectIOS::OnMouseUp(float, float) { mCarousel.OnRelease(); }

int HUDEpisodeSelectIOS::HitTestItem(float x, float y) const
{
    if (mPlates.empty()) return -1;
    bool onPlay = false;
    for (const TDButtonFrame& button : mButtons)
        if (button.name == "play" && button.shown && button.ContainsInclusive(x, y)) onPlay = true;
    // The middle rectangle counts only while the carousel is Resting; "play" counts whenever it is
    // shown.
    const bool onMiddle = mCarousel.State() == EpisodeCarousel::Resting && x >= kMiddleLeft && x <= kMiddleRight &&
                          y >= kMiddleTop && y <= kMiddleBottom;
    if (!onPlay && !onMiddle) return -1;
    const Plate& plate = mPlates[static_cast<size_t>(mCarousel.Current())];
    // Only the current plate can be picked, and a locked one answers -1 just like a miss.
    return plate.locked ? -1 : plate.episode;
}

std::string HUDEpisodeSelectIOS::ButtonAt(float x, float y)
{
    std::string button = HUDWindow::ButtonAt(x, y);
    // The base window names the button first; the arrows then move the row, and the name is
    // returned in every case.
    if (button == "arrow_left") mCarousel.MovePrevious();
    else if (button == "arrow_right") mCarousel.MoveNext();
    return button;
}

KVResultEnum HUDEpisodeSelectIOS::Draw(render::Graphics& graphics)
{
    // Background and texts first, the plates over them, the buttons on top.
    DrawImages(graphics);
    DrawTexts(graphics);

    // Every plate shares the middle plate's vertical centre; its horizontal place comes from the
    // carousel.
    const float centreY = mMiddle.y + mMiddle.height / 2 + offsetY;
    const float middleX = mMiddle.x + mMiddle.width / 2;
    for (size_t i = 0; i < mPlates.size(); ++i) {
        const Plate& plate = mPlates[i];
        const float x = mCarousel.PlateX(static_cast<int>(i)) + offsetX;
        // Plates beyond the widest screen are not drawn.
        if (x < -171.0f - mMiddle.width || x > 1195.0f + mMiddle.width) continue;
        // The scale is taken from the position without the window offset, so moving the window
        // does not resize the plates.
        const float scale = EpisodeCarousel::PlateScale(x - offsetX);
        graphics.SetColour(1, 1, 1, alpha);
        HUDDrawCentred(graphics, plate.picture.image, x, centreY, scale);
        // Lock, mark and text keep their places on the plate as it shrinks.
        auto onPlate = [&](const TDFrameEntry& part, float& px, float& py) {
            // A lock centred 40 units right of the middle plate's centre, on a plate at scale 0.5,
            // lands 20 units right of that plate's centre.
            px = x + (part.x + part.width / 2 - middleX) * scale;
            py = centreY + (part.y + part.height / 2 - (mMiddle.y + mMiddle.height / 2)) * scale;
        };
        float px = 0, py = 0;
        if (plate.locked) {
            onPlate(mLock, px, py);
            HUDDrawCentred(graphics, mLock.image, px, py, scale);
        }
        if (plate.showNew) {
            onPlate(mNew, px, py);
            HUDDrawCentred(graphics, mNew.image, px, py, scale);
        }
        // Text appears only at full scale, and its area is shifted by the plate's distance from
        // the middle centre.
        if (!plate.text.empty() && scale == 1.0f) {
            TDFrameEntry area = mPlateText;
            area.x += x - offsetX - middleX;
            DrawTextIn(graphics, area, plate.text, nullptr);
        }
    }
    DrawButtons(graphics);
    return KV_OK;
}
