/*
 * Builds a labelled button from layout entries found by its name, loads the normal and over
 * pictures shared by its kind, and draws the current one centred and scaled. State picks the
 * picture, hover drives the scale through Update, and LabelFit shrinks a too-wide label and caches
 * the result until the label or font changes.
 */
#include "TD/Screens/HUDButtonOver.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "TD/Screens/HUDWindow.h"

#include <algorithm>

namespace {

// Copies the entry's rectangle as x, y, width, height. When the entry is missing, `out` is left
// untouched and false is returned.
bool Place(const file::ImageContainer& layout, const std::u16string& name, TDFrameEntry& out)
{
    const base::ImageInfo* info = layout.FindImage(name);
    if (!info) return false;
    out.x = info->rect[0];
    out.y = info->rect[1];
    out.width = info->rect[2];
    out.height = info->rect[3];
    return true;
}

void LoadPicture(file::ImageContainer& layout, render::Render* render, const std::u16string& name, TDFrameEntry& out)
{
    // With a null renderer nothing is loaded and nothing is logged.
    if (render && render->LoadImage(name, &layout, out.image) != KV_OK)
        KV_LOG(u"Button: the picture '%s' cannot be loaded\n") << name;
}

} // namespace

HUDButtonOver::HUDButtonOver(file::ImageContainer& layout, render::Render* render, const std::string& name)
    : font(HUDFont(kHUDFontSmall))
{
    // "b1_ok" gives kind "b1" and command "ok". A name without '_' is its own kind and has an
    // empty command.
    const size_t split = name.find('_');
    const std::string kind = name.substr(0, split);
    command = split == std::string::npos ? std::string() : name.substr(split + 1);
    const std::u16string folder = u"button/" + base::ConvertToWide(name);
    TDFrameEntry position;
    placed = Place(layout, folder + u"/pos", position);
    if (!placed) KV_LOG(u"Button: no entry %s/pos\n") << folder;
    hasLabel = Place(layout, folder + u"/label", mLabelRect);
    // Both pictures of the kind sit on the button's own rectangle.
    for (TDFrameEntry* picture : {&mNormal, &mOver}) {
        picture->x = position.x;
        picture->y = position.y;
        picture->width = position.width;
        picture->height = position.height;
    }
    const std::u16string pictures = u"button/" + base::ConvertToWide(kind);
    LoadPicture(layout, render, pictures + u"_normal", mNormal);
    LoadPicture(layout, render, pictures + u"_over", mOver);
}

bool HUDButtonOver::HitTest(float x, float y) const
{
    const TDFrameEntry& picture = Current();
    const float left = picture.x + offsetX;
    // The offset shifts the button only horizontally. The vertical range is the picture's own.
    return enabled && x >= left && x <= left + picture.width && y >= picture.y && y <= picture.y + picture.height;
}

void HUDButtonOver::Update(float dt)
{
    elapsed += dt;
    // The scale grows at 0.5 per second up to 1.1 (0.2 s from rest) and shrinks at 1 per second
    // back to 1.0.
    scale = pressedGrow ? std::min(1.1f, scale + dt * 0.5f) : std::max(1.0f, scale - dt);
}

KVResultEnum HUDButtonOver::Draw(render::Graphics& graphics)
{
    if (!enabled) return KV_OK;
    const TDFrameEntry& picture = Current();
    HUDDrawCentred(graphics, picture.image, picture.x + picture.width / 2 + offsetX, picture.y + picture.height / 2,
                   scale);
    if (hasLabel && !label.empty() && font) {
        graphics.SetColour(1, 1, 1, 1);
        graphics.SetFont(font.Get());
        auto draw = graphics.DrawText(label);
        draw->anchorX = 2;
        draw->anchorY = 2;
        // The label scale is multiplied by the button's, so the label grows with the hover.
        const float fit = LabelFit();
        draw.Scale(scale * fit, scale * fit)
            .Translate(mLabelRect.x + mLabelRect.width / 2 + offsetX, mLabelRect.y + mLabelRect.height / 2)
            .Finish();
        graphics.SetFont(nullptr);
    }
    return KV_OK;
}

float HUDButtonOver::LabelFit()
{
    // Cached by label text. SetFont resets mFittedLabel, so a font change forces a new
    // measurement.
    if (mFittedLabel == label) return mLabelFit;
    mFittedLabel = label;
    mLabelFit = 1.0f;
    float width = 0.0f, height = 0.0f;
    // A 200-wide label in a 150-wide area gives 0.75. If measuring fails, the fit stays 1.
    if (font && HUDMeasureText(*font.Get(), label, 0.0f, width, height) && width > mLabelRect.width)
        mLabelFit = mLabelRect.width / width;
    return mLabelFit;
}
