/*
 * Runs the name entry: mText holds the typed name, and only letters and digits the name font can
 * show are accepted, up to kMaxLength. After every change UpdateConfirm re-enables "ok" only when
 * CanConfirm holds. Draw paints the layout and buttons, then the name with a trailing cursor,
 * left-aligned in the "input" image and centred vertically on it.
 */
#include "TD/Screens/HUDModalInput.h"

#include "Core/Render/Graphics.h"

#include <algorithm>

namespace {

// ASCII digits, Latin letters and the Cyrillic letters U+0410 to U+044F; anything outside these
// ranges, punctuation and spaces included, is refused.
bool IsNameCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= u'\u0410' && c <= u'\u044F');
}

constexpr float kTextIndent = 15.0f;

} // namespace

HUDModalInput::HUDModalInput(const HUDServices& services, std::u16string initial, std::vector<std::u16string> taken)
    : HUDMenuWindow(services), mText(std::move(initial)), mTaken(std::move(taken)), mTextFont(HUDFont(kHUDFontMain))
{
    drawLayer = 1;
    LoadMenuLayout(kLayout);
    SetFont(HUDFont(kHUDFontMain));
    SetText("caption", Services().Localize(u"profile_edit_caption"));
    // The lambda holds its own font handle; an empty handle lets every character through.
    hasGlyph = [font = HUDFont(kGlyphFont)](char16_t c) { return !font || font->HasGlyph(c); };
    // The initial name may already be taken, in which case "ok" starts disabled.
    UpdateConfirm();
}

bool HUDModalInput::CanConfirm() const
{
    // Exact, case-sensitive comparison: "Anna" is refused if "Anna" exists, but "anna" is not.
    return !mText.empty() && std::find(mTaken.begin(), mTaken.end(), mText) == mTaken.end();
}

void HUDModalInput::UpdateConfirm()
{
    if (HUDButtonOver* ok = FindMenuButton("ok")) ok->enabled = CanConfirm();
}

void HUDModalInput::OnChar(char16_t character)
{
    // The limit counts UTF-16 units, and each accepted character is one unit, so 16 units means 16
    // characters.
    if (mText.size() >= kMaxLength || !IsNameCharacter(character)) return;
    // hasGlyph is public and may be emptied, which skips the font check.
    if (hasGlyph && !hasGlyph(character)) return;
    mText += character;
    UpdateConfirm();
}

void HUDModalInput::OnKeyDown(int key)
{
    // Any other key is ignored.
    if (key != kBackspace || mText.empty()) return;
    mText.pop_back();
    UpdateConfirm();
}

KVResultEnum HUDModalInput::Draw(render::Graphics& graphics)
{
    KV_RETURN_IF_FAILED(HUDMenuWindow::Draw(graphics));
    const auto input = std::find_if(Images().begin(), Images().end(),
                                    [](const TDFrameEntry& image) { return image.name == "input"; });
    if (input == Images().end() || !mTextFont) return KV_OK;
    graphics.SetColour(0.16f, 0.1f, 0.04f, alpha);
    graphics.SetFont(mTextFont.Get());
    // The drawing keeps a pointer to the text until it finishes.
    const std::u16string shown = mText + u"|";
    auto draw = graphics.DrawText(shown);
    draw->anchorX = 0;
    draw->anchorY = 2;
    const KVResultEnum result =
        draw.Translate(input->x + kTextIndent + offsetX, input->y + input->height / 2 + offsetY).Finish();
    // Font and colour are reset so later drawing is not tinted brown or drawn in this font.
    graphics.SetFont(nullptr);
    graphics.SetColour(1, 1, 1, 1);
    return result;
}
