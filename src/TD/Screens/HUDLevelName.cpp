#include "TD/Screens/HUDLevelName.h"

#include "Core/Base/StringConvert.h"
#include "Core/Render/Graphics.h"

namespace {
// The middle of the design area, where the field is centred.
constexpr float kCentreX = 512.0f, kCentreY = 384.0f;

void DrawCentredText(render::Graphics& graphics, render::BMFont* font, const std::u16string& text, float x, float y)
{
    if (!font || text.empty()) return;
    graphics.SetFont(font);
    auto draw = graphics.DrawText(text);
    draw->anchorX = 2;
    draw->anchorY = 2;
    draw.Translate(x, y).Finish();
    graphics.SetFont(nullptr);
}
} // namespace

HUDLevelName::HUDLevelName(const HUDServices& services, int mode, int episode, int level)
    : HUDWindow(services), mTitleFont(HUDFont(kHUDFontLarge)), mLineFont(HUDFont(kHUDFontMain))
{
    levelLine = Services().Localize(u"level_d") + u" " + base::ConvertToWide(std::to_string(level + 1));
    episodeTitle = Services().Localize((mode == 3 ? u"episodeHardcore" : u"episode") +
                                       base::ConvertToWide(std::to_string(episode)));
}

void HUDLevelName::Update(float dt)
{
    HUDWindow::Update(dt);
    timer -= dt;
    if (timer >= 0.0f) return;
    if (phase == 0) {
        phase = 1;
        timer = 2.0f;
    } else if (phase == 1) {
        phase = 2;
        timer = 0.5f;
    } else {
        alive = false;
    }
}

float HUDLevelName::Opacity() const
{
    if (phase == 0) return 1.0f - 2.0f * timer;
    if (phase == 1) return 1.0f;
    return 2.0f * timer;
}

KVResultEnum HUDLevelName::Draw(render::Graphics& graphics)
{
    if (timer < 0.0f || !alive) return KV_OK;
    // A dark band across the whole screen keeps the white lines readable over any ground.
    graphics.SetColour(0, 0, 0, 0.45f * Opacity());
    graphics.FillRect(-171.0f, kCentreY - 80.0f, 1366.0f, 160.0f).Finish();
    graphics.SetColour(1, 1, 1, Opacity());
    // The large title's line box is taller than the 50 units between the two
    // centres: both move a little apart so that they do not touch.
    DrawCentredText(graphics, mTitleFont.Get(), episodeTitle, kCentreX, kCentreY - 30.0f);
    DrawCentredText(graphics, mLineFont.Get(), levelLine, kCentreX, kCentreY + 34.0f);
    graphics.SetColour(1, 1, 1, 1);
    return KV_OK;
}
