/*
 * Builds the pause menu from its layout with large lettering and hides the emblem among the
 * pictures; Draw then draws that emblem by itself after the base window, so it lies over the
 * buttons.
 */
#include "TD/Screens/HUDIngameMenu.h"

#include "Core/Render/Graphics.h"

HUDIngameMenu::HUDIngameMenu(const HUDServices& services) : HUDMenuWindow(services)
{
    SetFont(HUDFont(kHUDFontLarge));
    // If the layout fails to load, the emblem stays null and Draw adds nothing to the base window.
    if (!LoadMenuLayout(u"td/data/ingame")) return;
    for (const auto& button : MenuButtons()) button->SetFont(HUDFont(kHUDFontLarge));
    SetText("caption", Services().Localize(u"ingame_caption"));
    SetImageVisible("main_menu_ico", false);
    for (const TDFrameEntry& image : Images())
        if (image.name == "main_menu_ico") mEmblem = &image;
}

KVResultEnum HUDIngameMenu::Draw(render::Graphics& graphics)
{
    KV_RETURN_IF_FAILED(HUDMenuWindow::Draw(graphics));
    if (!mEmblem) return KV_OK;
    graphics.SetColour(1, 1, 1, alpha);
    HUDDrawCentred(graphics, mEmblem->image, mEmblem->x + mEmblem->width / 2 + offsetX,
                   mEmblem->y + mEmblem->height / 2 + offsetY);
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}
