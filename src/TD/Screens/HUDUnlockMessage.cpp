/*
 * Walks a list of unlocked ids one at a time over the "message" layout. The constructor loads each
 * id's icon from the layout's icons folder, hidden, and Show reveals only the current id's icon
 * and sets its message text. ButtonAt moves to the next id on each "ok" press and passes "ok" up
 * only after the last id. Draw repeats the base drawing with its own icons between pictures and
 * buttons and picks a font per text area.
 */
#include "TD/Screens/HUDUnlockMessage.h"

#include "Core/Base/StringConvert.h"
#include "Core/Render/Graphics.h"

namespace {
// Id 7 becomes "id7", matching the short name MakeEntry keeps after the last slash.
std::string IconName(int id) { return "id" + std::to_string(id); }
} // namespace

HUDUnlockMessage::HUDUnlockMessage(const HUDServices& services, std::vector<int> ids)
    : HUDWindow(services),
      mIds(std::move(ids)),
      mButtonFont(HUDFont(kHUDFontLarge)),
      mTextFont(HUDFont(u"td/data/fonts/main_32_2"))
{
    // Icons load only when the layout opens; an id without a picture adds no entry and shows its
    // text with no icon.
    if (LoadLayout(kLayout))
        for (int id : mIds)
            if (const base::ImageInfo* info = Layout()->FindImage(u"icons/" + base::ConvertToWide(IconName(id)))) {
                mIcons.push_back(MakeEntry(*info, true));
                mIcons.back().shown = false;
            }
    SetText("caption", Services().Localize(u"unlock_caption"));
    SetText("button", Services().Localize(u"unlock_button"));
    // With no ids, ShownId is -1, so the message key is "unlock_-1" and no icon is shown.
    Show(0);
}

void HUDUnlockMessage::Show(size_t index)
{
    mIndex = index;
    const int id = ShownId();
    // Icons are matched by name, so the icon list needs no slot for ids without pictures.
    for (TDFrameEntry& icon : mIcons) icon.shown = icon.name == IconName(id);
    SetText("message", Services().Localize(u"unlock_" + base::ConvertToWide(std::to_string(id))));
}

std::string HUDUnlockMessage::ButtonAt(float x, float y)
{
    // Only the "ok" button acts; another button or an empty spot returns empty, though the base
    // call still plays the click sound for any shown button hit.
    if (HUDWindow::ButtonAt(x, y) != "ok") return {};
    // With 3 ids, the first two presses show items 2 and 3 and return empty; the third press
    // returns "ok".
    if (mIndex + 1 < mIds.size()) {
        Show(mIndex + 1);
        return {};
    }
    return "ok";
}

KVResultEnum HUDUnlockMessage::Draw(render::Graphics& graphics)
{
    graphics.SetColour(1, 1, 1, alpha);
    for (const TDFrameEntry& image : Images())
        if (image.shown)
            HUDDrawCentred(graphics, image.image, image.x + image.width / 2 + offsetX, image.y + image.height / 2 + offsetY);
    for (const TDFrameEntry& icon : mIcons)
        if (icon.shown)
            HUDDrawCentred(graphics, icon.image, icon.x + icon.width / 2 + offsetX, icon.y + icon.height / 2 + offsetY);
    for (const TDButtonFrame& button : Buttons()) {
        if (!button.shown) continue;
        // Unlike the base DrawButtons, the button's alpha is multiplied by the window's and its
        // position includes the offsets.
        graphics.SetColour(button.colour[0], button.colour[1], button.colour[2], button.colour[3] * alpha);
        HUDDrawCentred(graphics, button.image, button.x + button.width / 2 + offsetX,
                       button.y + button.height / 2 + offsetY, button.hoverScale);
    }
    graphics.SetColour(1, 1, 1, alpha);
    for (const auto& [name, text] : Texts()) {
        const auto area = TextAreas().find(name);
        if (area == TextAreas().end()) continue;
        // The "button" area uses the large font and every other area main_32_2; a null font makes
        // DrawTextIn fall back to the window's main font.
        DrawTextIn(graphics, area->second, text, name == "button" ? mButtonFont.Get() : mTextFont.Get());
    }
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}
