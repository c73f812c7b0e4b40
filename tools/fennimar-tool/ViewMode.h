#pragma once
#include "Core/Base/Result.h"

#include <memory>
#include <string>
#include <vector>

namespace render {
class Graphics;
class Render;
} // namespace render

// What `fennimar-tool view` shows: one asset, loaded once the renderer runs,
// then updated and drawn every frame in the design area's logical units.
class ViewScene {
public:
    virtual ~ViewScene() = default;
    virtual KVResultEnum Load(render::Render& render) = 0;
    virtual void Update(float dt) {}
    // Before the one frame of --screenshot: a scene whose start shows little
    // (a video fading in from black) moves on to what it is about.
    virtual void PrepareScreenshot() {}
    virtual KVResultEnum Draw(render::Graphics& graphics) = 0;
};

// A kind of asset the viewer knows. Each mode registers itself with a static
// instance (one source file per mode is fine); `view` asks every mode whether
// it claims the path, or takes the one named with --mode.
struct ViewMode {
    using Claims = bool (*)(const std::u16string& path);
    using Create = std::unique_ptr<ViewScene> (*)(const std::u16string& path);
    // A mode with options of its own receives every option but --screenshot
    // as flag and value pairs; null with a message in `error` when they are wrong.
    using CreateWithOptions = std::unique_ptr<ViewScene> (*)(const std::u16string& path,
                                                             const std::vector<std::string>& options,
                                                             std::string& error);

    ViewMode(const char* name, const char* description, Claims claims, Create create);
    ViewMode(const char* name, const char* description, Claims claims, CreateWithOptions create);

    const char* name;
    const char* description;
    Claims claims;
    Create create = nullptr;
    CreateWithOptions createWithOptions = nullptr;

    static const std::vector<const ViewMode*>& All();
};

// Whether a file or folder of that path is below the data root (loose or in
// the pack): modes that know an asset by its extension claim only what exists,
// so that a missing asset is told apart from one that no mode knows.
bool AssetExists(const std::u16string& path);
