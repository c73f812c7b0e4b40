/*
 * Loads the tutorial layout once and turns a step's folder into pictures, text placeholders and
 * the skip button. Show lists every image under the folder and sorts each entry by whether the
 * step's text map has its lowercased last name component. Draw puts pictures at their layout
 * centres, texts inside placeholder rectangles, and the skip button with its label at its own
 * offset and hover scale.
 */
#include "TD/Tutorial/TDTutorialView.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/Layout/LayoutEntries.h"
#include "Core/Render/Graphics.h"

namespace {

// The last component of an entry name, as the step's text map keys it.
std::string BaseName(const std::u16string& name)
{
    // For example, "Step1/Arrow_Left" gives "arrow_left"; a name without a slash is used whole.
    const size_t slash = name.rfind(u'/');
    return base::ConvertToNarrow(file::ToLowerAscii(slash == std::u16string::npos ? name : name.substr(slash + 1)));
}

} // namespace

TDTutorialView::TDTutorialView(const HUDServices& services) : HUDWindow(services)
{
    SetFont(HUDFont(kHUDFontSmall));
    if (!LoadLayout(u"td/data/tutorial")) return;
    if (!FindLayoutEntry(u"skip/button/b4_normal", mSkip.normal) || !FindLayoutEntry(u"skip/button/b4_over", mSkip.over))
        KV_LOG(u"Tutorial: the layout has no skip button; the tutorial cannot be skipped\n");
    // The label is localized once, when the view is built.
    mSkip.label = services.Localize(u"tutorial_skip_label");
}

void TDTutorialView::Show(const std::u16string& folder, const std::map<std::string, std::u16string>& texts)
{
    Clear();
    // Without a loaded layout nothing is shown, not even the skip button.
    if (!Layout()) return;
    // The skip button shows only when its normal picture has a positive width.
    mSkip.visible = mSkip.normal.width > 0.0f;
    // An empty folder would name the whole layout.
    if (folder.empty()) return;
    std::vector<std::u16string> names;
    Layout()->ListImages(file::ToLowerAscii(folder), true, names, false);
    if (names.empty()) KV_LOG(u"Tutorial: the layout has nothing under \"%s\"\n") << folder;
    for (const std::u16string& name : names) {
        const auto text = texts.find(BaseName(name));
        TDFrameEntry entry;
        // An entry that cannot be looked up is left out of both lists.
        if (!FindLayoutEntry(name, entry, text == texts.end())) continue;
        if (text == texts.end()) mPictures.push_back(std::move(entry));
        else mPlaceholders.push_back({std::move(entry), text->second});
    }
}

void TDTutorialView::Clear()
{
    mPictures.clear();
    mPlaceholders.clear();
    mSkip.visible = false;
    mSkip.hover = false;
    mSkip.scale = 1.0f;
}

void TDTutorialView::Update(float dt)
{
    HUDWindow::Update(dt);
    mSkip.Update(dt);
}

KVResultEnum TDTutorialView::Draw(render::Graphics& graphics)
{
    for (const TDFrameEntry& picture : mPictures)
        HUDDrawCentred(graphics, picture.image, picture.x + picture.width / 2, picture.y + picture.height / 2);
    for (const Placeholder& placeholder : mPlaceholders) DrawTextIn(graphics, placeholder.area, placeholder.text, nullptr);
    if (mSkip.visible) {
        const TDFrameEntry& picture = mSkip.Picture();
        HUDDrawCentred(graphics, picture.image, picture.x + picture.width / 2 + mSkip.x,
                       picture.y + picture.height / 2 + mSkip.y, mSkip.scale);
        // The label always uses the over rectangle, moved by the button's offset, even while the
        // normal picture shows. It is not scaled with the picture.
        TDFrameEntry label = mSkip.over;
        label.x += mSkip.x;
        label.y += mSkip.y;
        DrawTextIn(graphics, label, mSkip.label, nullptr);
    }
    return KV_OK;
}
