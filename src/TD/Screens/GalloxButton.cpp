/*
 * The button is built from layout pictures and animated every frame. Build centres the control on
 * the normal picture's rectangle and initialises the helper. It then creates the pictures and
 * routes their clicks to the button. ApplyState swaps which picture is visible by visual state.
 * OnUpdate eases two fade values, and ApplyFades turns them into opacities and a scale. Labels are
 * text layers that the button owns and that are attached as its children.
 */
#include "TD/Screens/GalloxButton.h"

#include "Core/Base/Log.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Render/Font.h"
#include "TD/Screens/HUDServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float GalloxFadeTowards(float value, float target, float step)
{
    // Example: value 0.9, target 1 and step 0.2 give 1, not 1.1.
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

GalloxButton::GalloxButton() : widget::Button(this, false, this, false) {}

GalloxButton::~GalloxButton() = default;

layer::ImageLayer* GalloxButton::CreatePicture(const std::u16string& entry, int hitMode)
{
    layer::ImageLayer* picture = nullptr;
    // An empty name skips the helper; any result other than KV_OK yields null.
    if (entry.empty() || Helper().CreateImage(entry, hitMode, this, &picture) != KV_OK) return nullptr;
    return picture;
}

void GalloxButton::Listen(layer::ImageLayer* picture)
{
    // Null is ignored, so a picture that failed to build can be passed.
    if (picture) picture->SetListener(static_cast<widget::ButtonMediator*>(this));
}

KVResultEnum GalloxButton::Build(render::Render* render, file::ImageContainer* folder, const std::u16string& normal,
                                 const std::u16string& highlighted, const std::u16string& extra)
{
    // A null folder fails without logging.
    const base::ImageInfo* info = folder ? folder->FindImage(normal) : nullptr;
    if (!info) {
        if (folder) KV_LOG(u"Layout %s has no button picture '%s'\n") << folder->GetRootPath() << normal;
        return KV_FAIL;
    }
    // Example: rect (100, 40, 200, 60) puts the control at (200, 70), the picture's centre.
    SetPosition(info->rect[0] + info->rect[2] / 2, info->rect[1] + info->rect[3] / 2);
    KV_RETURN_IF_FAILED(Helper().Init(render, folder, false, nullptr, nullptr, this));
    // The helper places pictures against the target's position: the centre.
    // The extra entry may be a bare rectangle (no pixels): then there is no picture.
    const base::ImageInfo* extraInfo = extra.empty() ? nullptr : folder->FindImage(extra);
    // The extra picture takes no hits (HitNone) and is never listened to.
    if (extraInfo && extraInfo->hasImage) mExtra = CreatePicture(extra, gui::GameControlHelper::HitNone);
    mNormal = CreatePicture(normal, mNormalHitMode);
    mHighlighted = CreatePicture(highlighted, gui::GameControlHelper::HitDefault);
    // The normal and highlighted pictures are required; the extra one is not.
    if (!mNormal || !mHighlighted) return KV_FAIL;
    // The normal picture forwards clicks only with the default hit mode, so a subclass that sets
    // mNormalHitMode before Build opts out.
    if (mNormalHitMode == gui::GameControlHelper::HitDefault) Listen(mNormal);
    Listen(mHighlighted);
    // Both fades start at 0: the normal picture is opaque, the highlight is transparent, and the
    // scale is 1.
    ApplyState(StateNormal);
    ApplyFades();
    return KV_OK;
}

void GalloxButton::MoveTo(float x, float y)
{
    SetPosition(x, y);
}

void GalloxButton::AddLabel(const std::u16string& text, resource::ResourceHandle<render::Font> font, float dy,
                            float scale, float maxWidth, float maxHeight)
{
    if (render::Font* measured = font.Get()) {
        float width = 0.0f, height = 0.0f;
        if (HUDMeasureText(*measured, text, 0.0f, width, height)) {
            // Example: a text 300 wide at scale 1 with maxWidth 240 gets scale 0.8, and the height
            // limit is checked against that new scale; if measuring fails, the scale is kept.
            if (maxWidth > 0 && width * scale > maxWidth) scale = maxWidth / width;
            if (maxHeight > 0 && height * scale > maxHeight) scale = maxHeight / height;
        }
    }
    auto label = std::make_unique<layer::TextLayer>();
    label->SetFont(std::move(font));
    label->SetText(text);
    label->SetAnchor(2, 2);
    label->SetPosition(0, dy);
    label->SetScale(scale, scale);
    label->SetHitTestable(false);
    gui::GameControl::AddChild(label.get());
    // The button owns the label while the layer tree holds only its raw pointer.
    mLabels.push_back(std::move(label));
}

void GalloxButton::ApplyState(int state)
{
    // Hover and pressed show the highlight; every other state shows the normal picture.
    const bool lit = state == StateHover || state == StatePressed;
    if (mNormal) mNormal->SetVisible(!lit);
    if (mHighlighted) mHighlighted->SetVisible(lit);
}

KVResultEnum GalloxButton::OnUpdate(float dt)
{
    const int state = GetVisualState();
    // The hover fade rises in every state except normal, reaching full in 1/3 s; the press fade
    // reaches full in 0.2 s.
    mHoverFade = GalloxFadeTowards(mHoverFade, state == StateNormal ? 0.0f : 1.0f, kHoverRate * dt);
    mPressFade = GalloxFadeTowards(mPressFade, state == StatePressed ? 1.0f : 0.0f, kPressRate * dt);
    ApplyFades();
    return KV_OK;
}

void GalloxButton::ApplyFades()
{
    if (mHighlighted) mHighlighted->SetOpacity(mHoverFade);
    // The normal picture stays opaque until the hover fade passes 0.9, then falls linearly to 0 at
    // 1; for example, 0.95 gives 0.5.
    if (mNormal) mNormal->SetOpacity(mHoverFade <= 0.9f ? 1.0f : 1.0f - (mHoverFade - 0.9f) * 10.0f);
    // Cosine easing of the press fade: 0.5 gives a scale of 0.975, and 1 gives 0.95.
    const float scale = 1.0f - 0.05f * (0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * mPressFade));
    SetScale(scale, scale);
}
