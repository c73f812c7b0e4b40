// fennimar-tool view <data root> <layout folder | image | font> [--mode NAME] [--screenshot FILE]
// fennimar-tool view <data root> level --episode E --level L [--mode M] [--commands FILE] [--time S] [--screenshot FILE]
//
// Opens a window on one asset so that an artist can check it: a layout
// folder as designed (or, with --mode sheet, its entries side by side in a
// grid), an image centred at 1:1, a font's glyph sheet and sample text, a
// level's battlefield in play (ViewLevel.cpp). With
// --screenshot it renders one frame headless and writes it as PNG instead.
#include "ToolCommand.h"
#include "ViewMode.h"

#include "Core/App/SDL/WindowSDL.h"
#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Input/SDL/InputSDL.h"
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Framework/LayoutPicture.h"
#include "Framework/ScreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

std::vector<const ViewMode*>& Modes()
{
    static std::vector<const ViewMode*> modes;
    return modes;
}

const float kBackground[4] = {0.22f, 0.22f, 0.25f, 1};

bool EndsWith(const std::u16string& text, const std::u16string& suffix)
{
    if (text.size() < suffix.size()) return false;
    std::u16string tail = text.substr(text.size() - suffix.size());
    for (char16_t& c : tail)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return tail == suffix;
}

// ---- layout folders (and PSD documents) ----

class LayoutScene : public ViewScene {
public:
    explicit LayoutScene(std::u16string path) : mPath(std::move(path)) {}
    KVResultEnum Load(render::Render& render) override
    {
        KV_RETURN_IF_FAILED(mPicture.Load(render, file::FileManager::Instance(), mPath));
        std::printf("%d entries, %d shown\n", mPicture.GetEntryCount(), mPicture.GetShownCount());
        return KV_OK;
    }
    KVResultEnum Draw(render::Graphics& graphics) override { return mPicture.Draw(graphics); }

private:
    std::u16string mPath;
    framework::LayoutPicture mPicture;
};

const ViewMode kLayoutMode(
    "layout", "a layout folder with layers.xml, or a PSD document",
    [](const std::u16string& path) {
        return file::FileManager::Instance().FileExists(path + u"/layers.xml") || EndsWith(path, u".psd");
    },
    [](const std::u16string& path) -> std::unique_ptr<ViewScene> { return std::make_unique<LayoutScene>(path); });

// ---- single images ----

class ImageScene : public ViewScene {
public:
    explicit ImageScene(std::u16string path) : mPath(std::move(path)) {}
    KVResultEnum Load(render::Render& render) override
    {
        if (render.LoadImage(mPath, nullptr, mImage) != KV_OK) {
            std::fprintf(stderr, "view: cannot load the image\n");
            return KV_FAIL;
        }
        std::printf("%dx%d\n", mImage.Width(), mImage.Height());
        return KV_OK;
    }
    KVResultEnum Draw(render::Graphics& graphics) override
    {
        // 1:1 about the design centre; larger images shrink to fit the design area.
        const float w = float(mImage.Width()), h = float(mImage.Height());
        const float scale = std::min({1.0f, 1366.0f / w, 768.0f / h});
        return graphics.DrawImageInRect(mImage, 512 - w * scale / 2, 384 - h * scale / 2, w * scale, h * scale)
            .Finish();
    }

private:
    std::u16string mPath;
    render::Image mImage;
};

const ViewMode kImageMode(
    "image", "a picture (.dds, .png, .jpg, .gif, .tga)",
    [](const std::u16string& path) {
        for (const char16_t* extension : {u".dds", u".png", u".jpg", u".gif", u".tga"})
            if (EndsWith(path, extension)) return AssetExists(path);
        return false;
    },
    [](const std::u16string& path) -> std::unique_ptr<ViewScene> { return std::make_unique<ImageScene>(path); });

// ---- the viewer ----

class CloseOnEscape : public input::InputListener {
public:
    explicit CloseOnEscape(app::WindowSDL& window) : mWindow(window) {}
    void OnKeyDown(int keyCode) override
    {
        if (keyCode == 27) mWindow.Finish();
    }

private:
    app::WindowSDL& mWindow;
};

struct ViewOptions {
    std::string dataRoot;
    std::u16string asset;
    std::string mode;
    std::string screenshot;
    std::vector<std::string> extra;   // other options as flag and value pairs
};

// A usage error: what is wrong (when known), the usage and the modes.
int Usage(const std::string& error = {})
{
    if (!error.empty()) std::fprintf(stderr, "view: %s\n", error.c_str());
    std::fprintf(stderr, "usage: fennimar-tool view <data root> <asset> [--mode NAME] [--screenshot FILE]\n"
                         "       fennimar-tool view <data root> level --episode E --level L [--mode M] [--commands FILE]"
                         " [--time S] [--debug 1|3] [--screenshot FILE]\nmodes:\n");
    for (const ViewMode* mode : ViewMode::All()) std::fprintf(stderr, "  %-8s %s\n", mode->name, mode->description);
    return 2;
}

bool ParseOptions(const std::vector<std::string>& args, ViewOptions& out)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--screenshot" && i + 1 < args.size()) {
            out.screenshot = args[++i];
        } else if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) {
            out.extra.push_back(args[i]);
            out.extra.push_back(args[++i]);
        } else if (args[i].rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return false;
    // The data root becomes the current directory: a relative screenshot path means the caller's.
    if (!out.screenshot.empty()) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(out.screenshot, error);
        if (!error) out.screenshot = absolute.string();
    }
    out.dataRoot = positional[0];
    out.asset = base::ConvertToWide(positional[1]);
    return true;
}

// The mode for the asset; null with the reason in `error`, and `usage` set
// when the reason is the command line itself.
const ViewMode* ChooseMode(ViewOptions& options, std::string& error, bool& usage)
{
    // A mode with options of its own takes them all.
    for (const ViewMode* mode : ViewMode::All())
        if (mode->createWithOptions && mode->claims(options.asset)) return mode;
    usage = true;
    for (size_t i = 0; i < options.extra.size(); i += 2) {
        if (options.extra[i] != "--mode") {
            error = "unknown option " + options.extra[i];
            return nullptr;
        }
        options.mode = options.extra[i + 1];
    }
    for (const ViewMode* mode : ViewMode::All()) {
        if (!options.mode.empty() ? options.mode == mode->name : mode->claims(options.asset)) return mode;
    }
    if (!options.mode.empty()) {
        error = "unknown mode " + options.mode;
        return nullptr;
    }
    usage = false;
    const std::string asset = base::ConvertToNarrow(options.asset);
    if (!AssetExists(options.asset))
        error = "no asset " + asset + " in the data root " + options.dataRoot;
    else
        error = "no viewer knows " + asset + " (fennimar-tool view lists the kinds; --mode NAME chooses one)";
    return nullptr;
}

// The window shows the whole design area 1:1.
framework::ScreenFit ViewerFit()
{
    framework::ScreenFitRequest request;
    app::MonitorInfo monitor;
    monitor.width = monitor.workWidth = 1366;
    monitor.height = monitor.workHeight = 768;
    monitor.current = 1;
    request.monitors.push_back(monitor);
    framework::ScreenFit fit;
    framework::FitScreen(request, fit);
    return fit;
}

int WriteScreenshot(render::RenderGL& render, const framework::ScreenFit& fit, const std::string& path)
{
    std::vector<uint8_t> pixels = render.ReadPixels(0, 0, fit.clientWidth, fit.clientHeight);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), fit.clientWidth, fit.clientHeight, 32,
                                                              fit.clientWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    if (surface) SDL_FreeSurface(surface);
    if (!saved) {
        std::fprintf(stderr, "view: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("wrote %s (%dx%d)\n", path.c_str(), fit.clientWidth, fit.clientHeight);
    return 0;
}

int RunView(const std::vector<std::string>& args)
{
    ViewOptions options;
    if (!ParseOptions(args, options)) return Usage();
    if (file::FileManager::Instance().SetCurrentDirectory(base::ConvertToWide(options.dataRoot)) != 0) {
        std::fprintf(stderr, "view: no data root at %s\n", options.dataRoot.c_str());
        return 1;
    }
    // Assets below "td/" may come from the pack, as in the game.
    file::FileManager& files = file::FileManager::Instance();
    if (files.FileExists(u"data.dat")) {
        files.Mount(u"td/", u"data.dat");
        const std::u16string damage = files.MountedPackDamage(u"td/");
        if (!damage.empty()) {
            std::fprintf(stderr, "view: the pack %s/data.dat %s\n", options.dataRoot.c_str(),
                         base::ConvertToNarrow(damage).c_str());
            return 1;
        }
    }
    std::string error;
    bool usage = false;
    const ViewMode* mode = ChooseMode(options, error, usage);
    if (!mode) {
        if (usage) return Usage(error);
        std::fprintf(stderr, "view: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<ViewScene> scene;
    if (mode->createWithOptions) {
        // Only the mode's own options are wrong here: a usage error.
        scene = mode->createWithOptions(options.asset, options.extra, error);
        if (!scene) return Usage(error);
    } else {
        scene = mode->create(options.asset);
    }

    const framework::ScreenFit fit = ViewerFit();
    // The window outlives the renderer that draws into it.
    app::WindowSDL window;
    CloseOnEscape closer(window);
    input::InputSDL input(&closer, nullptr);
    window.SetInput(&input);
    auto owned = std::make_unique<render::RenderGL>();
    render::RenderGL& render = *owned;
    framework::ScreenRenderer screen(std::move(owned));
    screen.PrepareWindow();
    if (window.Create(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fit.clientWidth, fit.clientHeight, true,
                      u"view - " + options.asset) != KV_OK)
        return 1;
    if (screen.Init(window.GetHandle(), fit) != KV_OK) {
        std::fprintf(stderr, "view: the renderer does not start\n");
        return 1;
    }
    if (scene->Load(render) != KV_OK) return 1;

    const auto draw = [&](render::Graphics& graphics) {
        // The design area's own 1024x768 part is lighter than the side extensions.
        graphics.SetColour(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
        graphics.FillRect(0, 0, 1024, 768).Finish();
        graphics.SetColour(1, 1, 1, 1);
        return scene->Draw(graphics);
    };
    if (!options.screenshot.empty()) {
        scene->PrepareScreenshot();
        if (screen.DrawFrame(draw, nullptr, false) != KV_OK) return 1;
        return WriteScreenshot(render, fit, options.screenshot);
    }
    uint64_t previous = SDL_GetPerformanceCounter();
    while (!window.IsDone()) {
        window.Update(0); // one event per frame, as in the game
        const uint64_t now = SDL_GetPerformanceCounter();
        scene->Update(float(double(now - previous) / double(SDL_GetPerformanceFrequency())));
        previous = now;
        if (window.IsDone() || !screen.CanDraw()) continue;
        if (screen.DrawFrame(draw, nullptr, true) != KV_OK) return 1;
    }
    return 0;
}

const ToolCommand kView("view",
                        "show a layout folder, an image, a font or a level in play (--screenshot FILE: one frame as PNG)",
                        &RunView);

} // namespace

ViewMode::ViewMode(const char* name_, const char* description_, Claims claims_, Create create_)
    : name(name_), description(description_), claims(claims_), create(create_)
{
    Modes().push_back(this);
}

ViewMode::ViewMode(const char* name_, const char* description_, Claims claims_, CreateWithOptions create_)
    : name(name_), description(description_), claims(claims_), createWithOptions(create_)
{
    Modes().push_back(this);
}

const std::vector<const ViewMode*>& ViewMode::All()
{
    return Modes();
}

bool AssetExists(const std::u16string& path)
{
    file::FileManager& files = file::FileManager::Instance();
    return files.FileExists(path) || files.DirectoryExists(path);
}
