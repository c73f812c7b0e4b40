/*
 * The shared dialog base: construction makes the dialog cover a huge area and starts it disabled.
 * Open builds the dialog and hands it to the frame manager. OnShown enables input, and CloseDialog
 * disables it again before closing. A subclass's Build calls OpenLayout first, because AddButton
 * and AddText read the folder it loads. The controls and text layers they create are owned in two
 * vectors and attached to the root layer.
 */
#include "TD/Screens/GalloxDialog.h"

#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Widget/FrameManager.h"
#include "TD/Screens/GalloxButton.h"

#include <algorithm>

GalloxDialog::GalloxDialog(std::u16string name, const HUDServices& services)
    : widget::Dialog(std::move(name)), mServices(services)
{
    // The whole design area and beyond: a click beside the panel goes nowhere.
    SetRect(-10000.0f, -10000.0f, 20000.0f, 20000.0f);
    // Disabled until OnShown, so input during the show effect is ignored.
    SetDisabled(true);
}

GalloxDialog::~GalloxDialog()
{
    // Controls leave the dialog before its layers go.
    mControls.clear();
    // Members are destroyed in reverse order of declaration, which would drop mTexts before
    // mControls; clearing explicitly reverses that order.
    mTexts.clear();
}

bool GalloxDialog::Open(std::unique_ptr<GalloxDialog> dialog, widget::FrameManager* manager)
{
    // A null dialog or manager returns false, and the unique_ptr deletes the dialog on return.
    if (!dialog || !manager) return false;
    if (dialog->Build() != KV_OK) {
        KV_LOG(u"The dialog %s cannot be built and is not shown\n") << dialog->GetDialogName();
        return false;
    }
    // Ownership passes to the manager from here on.
    dialog.release()->Show(*manager, true, true);
    return true;
}

void GalloxDialog::OnShown()
{
    SetDisabled(false);
    // Hover is recomputed now that input is accepted, without waiting for a pointer move.
    if (widget::FrameManager* manager = GetFrameManager()) manager->UpdateHover();
}

void GalloxDialog::CloseDialog()
{
    SetDisabled(true);
    Close(true);
}

KVResultEnum GalloxDialog::OpenLayout(const std::u16string& folder)
{
    // The folder loaded here is the one GetFolder returns to AddButton and AddText.
    return Init(mServices.render, file::FileManager::Instance(), folder, this);
}

GalloxButton* GalloxDialog::AddButton(const std::u16string& normal, const std::u16string& highlighted,
                                      const std::u16string& extra)
{
    auto button = std::make_unique<GalloxButton>();
    // A button that fails to build is deleted here by its unique_ptr.
    if (button->Build(mServices.render, GetFolder(), normal, highlighted, extra) != KV_OK) return nullptr;
    return Adopt(std::move(button));
}

bool GalloxDialog::AddText(const std::u16string& entry, const std::u16string& text, const char16_t* font)
{
    const base::ImageInfo* area = GetFolder() ? GetFolder()->FindImage(entry) : nullptr;
    if (!area) {
        // A missing folder logs an empty root path.
        KV_LOG(u"Layout %s has no text area '%s'\n") << (GetFolder() ? GetFolder()->GetRootPath() : u"") << entry;
        return false;
    }
    const float areaWidth = area->rect[2], areaHeight = area->rect[3];
    auto layer = std::make_unique<layer::TextLayer>();
    resource::ResourceHandle<render::BMFont> handle = HUDFont(font);
    render::TextOptions options;
    options.align = render::AlignCentre;
    float scale = 1.0f;
    if (render::BMFont* bm = handle.Get()) {
        // One line when it fits; otherwise wrapped to the area, then shrunk
        // until the lines fit its height.
        float width = 0.0f, height = 0.0f;
        if (HUDMeasureText(*bm, text, 0.0f, width, height) && width > areaWidth) {
            options.wrapWidth = areaWidth;
            HUDMeasureText(*bm, text, areaWidth, width, height);
        }
        // Example: in a 200 x 50 area, a text measuring 150 x 30 keeps scale 1; one 300 wide is
        // wrapped to 200 and, if it then measures 190 x 60, gets scale min(1, 200/190, 50/60) =
        // 0.833. The scale never exceeds 1.
        scale = std::min({1.0f, width > 0.0f ? areaWidth / width : 1.0f, height > 0.0f ? areaHeight / height : 1.0f});
    }
    layer->SetFont(handle);
    layer->SetOptions(options);
    layer->SetText(text);
    layer->SetAnchor(2, 2);
    layer->SetScale(scale, scale);
    layer->SetHitTestable(false);
    const layer::Point3& root = GetRootLayer()->position;
    // Layout coordinates are made relative to the root layer: rect (300, 200, 200, 50) with the
    // root at (100, 100) gives (300, 125).
    layer->SetPosition(area->rect[0] + areaWidth / 2 - root.x, area->rect[1] + areaHeight / 2 - root.y);
    GetRootLayer()->AddChild(layer.get());
    // The dialog owns the text; the layer tree holds only its raw pointer.
    mTexts.push_back(std::move(layer));
    return true;
}
