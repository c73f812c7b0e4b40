/*
 * Builds image layers for a control from a layout container. Init binds a render, a container that
 * is either owned or borrowed, an optional dialog and a target layer. CreateImage then looks up an
 * entry, loads its picture through the render, positions it relative to the target and attaches
 * it. The helper keeps ownership of every layer and trap listener it creates.
 */
#include "Core/Gui/GameControlHelper.h"

#include "Core/Base/Log.h"
#include "Core/File/Layout/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Render/Render.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/TrapHitTestListener.h"

namespace gui {

GameControlHelper::GameControlHelper() = default;

GameControlHelper::~GameControlHelper()
{
    // Children first: a layer going away detaches itself from its parent.
    while (!mLayers.empty()) mLayers.pop_back();
    // The folder goes last, after every layer made from it has been destroyed.
    ReleaseFolder();
}

void GameControlHelper::ReleaseFolder()
{
    // Borrowed folders are only forgotten, never deleted.
    if (mOwnsFolder) delete mFolder;
    mFolder = nullptr;
    mOwnsFolder = false;
}

KVResultEnum GameControlHelper::Init(render::Render* render, file::FileContainer& container,
                                     const std::u16string& path, widget::Dialog* dialog, void* userData,
                                     layer::Layer* target)
{
    // A container opened here from a path is owned by the helper, hence true below.
    file::ImageContainer* folder = file::OpenImageContainer(container, path);
    if (!folder) {
        KV_LOG(u"No layout at %s\n") << path;
        return KV_FAIL;
    }
    return Init(render, folder, true, dialog, userData, target);
}

KVResultEnum GameControlHelper::Init(render::Render* render, file::ImageContainer* folder, bool ownsFolder,
                                     widget::Dialog* dialog, void* userData, layer::Layer* target)
{
    // Re-initializing frees a previously owned folder. Layers created earlier stay.
    ReleaseFolder();
    mRender = render;
    mFolder = folder;
    mOwnsFolder = ownsFolder;
    mDialog = dialog;
    mUserData = userData;
    // The target is the explicit layer if given, else the dialog's root layer, else null.
    mTarget = target ? target : dialog ? dialog->GetRootLayer() : nullptr;
    // A null folder still records the other arguments but reports failure, so CreateImage fails
    // until a later Init succeeds.
    return folder ? KV_OK : KV_FAIL;
}

KVResultEnum GameControlHelper::CreateImage(const std::u16string& entry, int hitMode, layer::Layer* parent,
                                            layer::ImageLayer** out)
{
    // The out pointer is cleared first, so callers see null on every failure path.
    if (out) *out = nullptr;
    if (!mFolder || !mRender) return KV_FAIL;
    const base::ImageInfo* info = mFolder->FindImage(entry);
    if (!info) {
        KV_LOG(u"Layout %s has no entry '%s'\n") << mFolder->GetRootPath() << entry;
        return KV_FAIL;
    }
    render::Image image;
    if (mRender->LoadImage(entry, mFolder, image) != KV_OK) {
        KV_LOG(u"Layout %s: the picture of '%s' cannot be loaded\n") << mFolder->GetRootPath() << entry;
        return KV_FAIL;
    }
    auto created = std::make_unique<layer::ImageLayer>(image);
    const float targetX = mTarget ? mTarget->position.x : 0, targetY = mTarget ? mTarget->position.y : 0;
    // Layout rectangles are absolute, so the target's position is subtracted, even when another
    // parent is given. An entry at (100, 50) under a target at (80, 20) lands at (20, 30).
    created->SetPosition(info->rect[0] - targetX, info->rect[1] - targetY);
    // Opacity in 0–255 maps to 0–1: 128 gives about 0.502.
    created->SetOpacity(float(info->opacity) / 255.0f);
    if (hitMode == HitNone) created->SetHitTestable(false);
    if (hitMode == HitTrap) {
        mTraps.push_back(std::make_unique<widget::TrapHitTestListener>());
        // The trap listener is owned by mTraps and lives as long as the helper.
        created->SetListener(mTraps.back().get());
    }
    // With no parent and no target, the layer is kept but attached to nothing.
    if (layer::Layer* under = parent ? parent : mTarget) under->AddChild(created.get());
    if (out) *out = created.get();
    // The helper keeps ownership; *out is only a borrowed pointer.
    mLayers.push_back(std::move(created));
    return KV_OK;
}

} // namespace gui
