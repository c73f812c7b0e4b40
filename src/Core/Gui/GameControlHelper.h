#pragma once
#include "Core/Base/Result.h"

#include <memory>
#include <string>
#include <vector>

namespace file {
class FileContainer;
class ImageContainer;
} // namespace file
namespace layer {
class ImageLayer;
class Layer;
} // namespace layer
namespace render {
class Render;
}
namespace widget {
class Dialog;
class TrapHitTestListener;
} // namespace widget

namespace gui {

// Builds the image layers of a control or dialog from a layout: each entry
// becomes an image layer placed at its layout rectangle relative to the
// target layer. The helper owns the layers it creates.
class GameControlHelper {
public:
    enum HitMode : int { HitDefault = 0, HitNone = 1, HitTrap = 2 };

    GameControlHelper();
    ~GameControlHelper();
    GameControlHelper(const GameControlHelper&) = delete;
    GameControlHelper& operator=(const GameControlHelper&) = delete;

    // Opens the layout at `path` in `container`; 1 when there is none. The
    // target is `target`, else the dialog's root layer.
    KVResultEnum Init(render::Render* render, file::FileContainer& container, const std::u16string& path,
                      widget::Dialog* dialog, void* userData = nullptr, layer::Layer* target = nullptr);
    // The same on an open layout (owned with `ownsFolder`).
    KVResultEnum Init(render::Render* render, file::ImageContainer* folder, bool ownsFolder, widget::Dialog* dialog,
                      void* userData = nullptr, layer::Layer* target = nullptr);

    // An image layer for the entry: HitNone makes it ignore the mouse, HitTrap
    // makes it swallow every event. It goes under `parent` (or the target).
    KVResultEnum CreateImage(const std::u16string& entry, int hitMode, layer::Layer* parent, layer::ImageLayer** out);

    file::ImageContainer* GetFolder() const { return mFolder; }
    widget::Dialog* GetDialog() const { return mDialog; }
    void* GetUserData() const { return mUserData; }
    layer::Layer* GetTarget() const { return mTarget; }
    size_t GetLayerCount() const { return mLayers.size(); }

private:
    void ReleaseFolder();

    render::Render* mRender = nullptr;
    std::vector<std::unique_ptr<layer::ImageLayer>> mLayers;
    std::vector<std::unique_ptr<widget::TrapHitTestListener>> mTraps;
    file::ImageContainer* mFolder = nullptr;
    bool mOwnsFolder = false;
    widget::Dialog* mDialog = nullptr;
    void* mUserData = nullptr;
    layer::Layer* mTarget = nullptr;
};

} // namespace gui
