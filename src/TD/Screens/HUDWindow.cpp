/*
 * Base of the HUD screens. LoadLayout opens a layout folder and turns its entries into sorted
 * pictures, buttons and text areas, each keyed by the last part of its name. Screens set texts by
 * area name, and Draw paints pictures, then buttons, then texts. Mouse moves set button hover,
 * which Update eases into a scale, and ButtonAt reports the name of the shown button under a
 * click. Free helpers load fonts and draw images centred.
 */
#include "TD/Screens/HUDWindow.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

#include <algorithm>

namespace {

// A line of text shrinks down to this scale before it is wrapped instead.
constexpr float kSmallestLineScale = 0.75f;

// The last component of an entry name: "button/b1_ok" -> "b1_ok".
std::string BaseName(const std::u16string& name)
{
    // A name without a slash is returned whole.
    const size_t slash = name.rfind(u'/');
    return base::ConvertToNarrow(slash == std::u16string::npos ? name : name.substr(slash + 1));
}

} // namespace

resource::ResourceHandle<render::BMFont> HUDFont(const std::u16string& path)
{
    resource::ResourceHandle<render::BMFont> font = resource::ResourceManager::Instance().Get<render::BMFont>(path);
    // A font the manager knows but has not loaded gives an empty handle, the same as a missing
    // font.
    if (font && !font->IsLoaded()) font.Reset();
    return font;
}

void HUDDrawCentred(render::Graphics& graphics, const render::Image& image, float x, float y, float scale)
{
    // An invalid image draws nothing; missing pictures throughout the HUD rely on this.
    if (!image) return;
    auto draw = graphics.DrawImage(image);
    draw->alignX = 2;
    draw->alignY = 2;
    draw.Scale(scale, scale).Translate(x, y).Finish();
}

void TDButtonFrame::UpdateHover(float dt)
{
    // Hover grows the scale 0.5 per second up to 1.1; leaving it shrinks 1 per second back to 1.0.
    hoverScale = hover ? std::min(1.1f, hoverScale + dt * 0.5f) : std::max(1.0f, hoverScale - dt);
}

HUDWindow::HUDWindow(const HUDServices& services)
    : mServices(services), mFont(HUDFont(kHUDFontMain)), mLargeFont(HUDFont(kHUDFontLarge))
{
}

HUDWindow::~HUDWindow()
{
    // Pictures may refer to the layout's atlas records: they go first.
    mImages.clear();
    mButtons.clear();
}

TDFrameEntry HUDWindow::MakeEntry(const base::ImageInfo& info, bool withPicture) const
{
    TDFrameEntry entry;
    // Entries are matched elsewhere by this short name (buttons, visibility, text areas), not by
    // their full path.
    entry.name = BaseName(info.name);
    entry.x = info.rect[0];
    entry.y = info.rect[1];
    entry.width = info.rect[2];
    entry.height = info.rect[3];
    // The layer is the key LoadLayout sorts pictures by, so it sets their draw order.
    entry.layer = info.index;
    // A failed load is logged and leaves the entry positioned but without a picture; with no
    // renderer or layout nothing is loaded.
    if (withPicture && mServices.render && mLayout &&
        mServices.render->LoadImage(info.name, mLayout.get(), entry.image) != KV_OK)
        KV_LOG(u"Screen %s: the picture of '%s' cannot be loaded\n") << mFolder << info.name;
    return entry;
}

bool HUDWindow::FindLayoutEntry(const std::u16string& name, TDFrameEntry& out, bool withPicture) const
{
    if (!mLayout) return false;
    // The name is lower-cased before the lookup, so callers may pass mixed case.
    const base::ImageInfo* info = mLayout->FindImage(file::ToLowerAscii(name));
    if (!info) return false;
    out = MakeEntry(*info, withPicture);
    return true;
}

bool HUDWindow::LoadLayout(const std::u16string& folder)
{
    // The folder is kept even when opening fails, for the log messages.
    mFolder = folder;
    mLayout.reset(file::OpenImageContainer(file::FileManager::Instance(), folder));
    if (!mLayout) {
        KV_LOG(u"Screen: no layout folder \"%s\"\n") << folder;
        return false;
    }
    std::vector<std::u16string> names;
    mLayout->ListImages(u"", false, names, false);
    for (const std::u16string& name : names)
        if (const base::ImageInfo* info = mLayout->FindImage(name)) mImages.push_back(MakeEntry(*info, true));

    names.clear();
    mLayout->ListImages(u"button", true, names, false);
    for (const std::u16string& name : names)
        if (const base::ImageInfo* info = mLayout->FindImage(name)) {
            TDButtonFrame button;
            // Only the TDFrameEntry part is assigned; hover, hover scale and colour keep their
            // defaults.
            static_cast<TDFrameEntry&>(button) = MakeEntry(*info, true);
            mButtons.push_back(std::move(button));
        }

    names.clear();
    mLayout->ListImages(u"text", true, names, false);
    for (const std::u16string& name : names)
        if (const base::ImageInfo* info = mLayout->FindImage(name)) {
            TDFrameEntry area = MakeEntry(*info, false);
            // For a duplicate name, emplace keeps the first area.
            mTextAreas.emplace(area.name, std::move(area));
        }

    // A stable sort keeps the listing order among pictures of the same layer.
    std::stable_sort(mImages.begin(), mImages.end(),
                     [](const TDFrameEntry& l, const TDFrameEntry& r) { return l.layer < r.layer; });
    return true;
}

void HUDWindow::SetText(const std::string& area, std::u16string text)
{
    // Replacing a text keeps its place; new areas go at the end, and this order is the order
    // DrawTexts draws them.
    for (auto& [name, shown] : mTexts)
        if (name == area) {
            shown = std::move(text);
            return;
        }
    mTexts.emplace_back(area, std::move(text));
}

void HUDWindow::SetImageVisible(const std::string& name, bool shown)
{
    // Every picture with that name changes, not only the first.
    for (TDFrameEntry& image : mImages)
        if (image.name == name) image.shown = shown;
}

TDButtonFrame* HUDWindow::FindButton(const std::string& name)
{
    for (TDButtonFrame& button : mButtons)
        if (button.name == name) return &button;
    return nullptr;
}

void HUDWindow::Update(float dt)
{
    elapsed += dt;
    for (TDButtonFrame& button : mButtons) button.UpdateHover(dt);
}

void HUDWindow::OnMouseMove(float x, float y)
{
    mouseX = static_cast<int>(x);
    mouseY = static_cast<int>(y);
    // Hover uses Contains while ButtonAt uses ContainsInclusive, so a point on a button's edge can
    // click it without hovering it.
    for (TDButtonFrame& button : mButtons) button.hover = button.Contains(x, y);
}

int HUDWindow::HitTestItem(float x, float y) const
{
    // Hidden buttons are counted too, unlike in ButtonAt; the result indexes the button list.
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].ContainsInclusive(x, y)) return static_cast<int>(i);
    return -1;
}

std::string HUDWindow::ButtonAt(float x, float y)
{
    for (const TDButtonFrame& button : mButtons)
        if (button.shown && button.ContainsInclusive(x, y)) {
            // The first shown button in list order wins, and the sound plays only on such a hit.
            mServices.PlaySound("simple");
            return button.name;
        }
    return {};
}

void HUDWindow::DrawTextIn(render::Graphics& graphics, const TDFrameEntry& area, const std::u16string& text,
                           render::BMFont* font) const
{
    if (!font) font = mFont.Get();
    // Nothing is drawn for empty text, a zero-sized area, or when no font is available.
    if (!font || text.empty() || area.width <= 0.0f || area.height <= 0.0f) return;
    // One line, a little smaller when that is enough; otherwise wrapped to
    // the area's width, and shrunk when it still does not fit.
    auto measure = [font, &text](float wrap, float& width, float& height) {
        auto param = font->MakeTextParam(text);
        param->options.wrapWidth = wrap;
        param->options.align = render::AlignCentre;
        param->outWidth = &width;
        param->outHeight = &height;
        return param.Finish() == KV_OK;
    };
    float width = 0.0f, height = 0.0f;
    if (!measure(0.0f, width, height)) return;
    float wrap = 0.0f;
    if (width * kSmallestLineScale > area.width || height * kSmallestLineScale > area.height) {
        wrap = area.width;
        if (!measure(wrap, width, height)) return;
    }
    // The scale never exceeds 1 and fits both width and height; a zero measured size counts as 1.
    const float scale = std::min({1.0f, width > 0.0f ? area.width / width : 1.0f, height > 0.0f ? area.height / height : 1.0f});
    graphics.SetFont(font);
    // Drawn with the same wrap width it was measured with, centred on the area's centre plus the
    // window offsets.
    auto draw = graphics.DrawText(text, wrap, 0.0f, render::AlignCentre, false);
    draw->anchorX = 2;
    draw->anchorY = 2;
    draw.Scale(scale, scale).Translate(area.x + area.width / 2 + offsetX, area.y + area.height / 2 + offsetY).Finish();
    // Clears the font so later text does not inherit it.
    graphics.SetFont(nullptr);
}

KVResultEnum HUDWindow::Draw(render::Graphics& graphics)
{
    // This order puts texts over buttons and buttons over pictures.
    DrawImages(graphics);
    DrawButtons(graphics);
    DrawTexts(graphics);
    return KV_OK;
}

void HUDWindow::DrawImages(render::Graphics& graphics) const
{
    graphics.SetColour(1, 1, 1, alpha);
    for (const TDFrameEntry& image : mImages)
        if (image.shown) HUDDrawCentred(graphics, image.image, image.x + image.width / 2 + offsetX,
                                        image.y + image.height / 2 + offsetY);
    graphics.SetColour(1, 1, 1, 1);
}

void HUDWindow::DrawButtons(render::Graphics& graphics) const
{
    for (const TDButtonFrame& button : mButtons) {
        if (!button.shown) continue;
        // Buttons use only their own colour and position: the window's alpha and offsets do not
        // apply here.
        graphics.SetColour(button.colour[0], button.colour[1], button.colour[2], button.colour[3]);
        HUDDrawCentred(graphics, button.image, button.x + button.width / 2, button.y + button.height / 2,
                       button.hoverScale);
    }
    graphics.SetColour(1, 1, 1, 1);
}

void HUDWindow::DrawTexts(render::Graphics& graphics) const
{
    graphics.SetColour(1, 1, 1, alpha);
    for (const auto& [name, text] : mTexts) {
        auto area = mTextAreas.find(name);
        if (area == mTextAreas.end()) continue;
        // Only the "caption" and "levelResult" areas use the large font; the null font makes
        // DrawTextIn use the main one.
        const bool large = name == "caption" || name == "levelResult";
        DrawTextIn(graphics, area->second, text, large ? mLargeFont.Get() : nullptr);
    }
    graphics.SetColour(1, 1, 1, 1);
}
