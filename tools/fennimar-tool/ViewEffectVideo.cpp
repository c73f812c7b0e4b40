// `fennimar-tool view` modes for effects and the intro video:
//   view <data root> td/fx/fx2.ptc#build   one effect, restarted whenever it ends
//   view <data root> td/fx/fx2.ptc         every effect of the library in turn
//   view <data root> td/video/intro.ogv    the video at its own pace, with its sound track, looping
#include "ViewMode.h"

#include "Core/Base/StringConvert.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Video/TextureFrameTarget.h"
#include "Core/Video/TheoraPlayer.h"

#include <cstdio>

namespace {

bool EndsWith(const std::u16string& text, const std::u16string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// ---- particle effects ----

class EffectScene : public ViewScene {
public:
    explicit EffectScene(const std::u16string& path)
    {
        const size_t hash = path.find(u'#');
        const std::string library = base::ConvertToNarrow(path.substr(0, hash));
        const size_t slash = library.rfind('/');
        mFolder = slash == std::string::npos ? std::string() : library.substr(0, slash + 1);
        mFile = library.substr(mFolder.size());
        if (hash != std::u16string::npos) mOnly = base::ConvertToNarrow(path.substr(hash + 1));
    }

    KVResultEnum Load(render::Render& render) override
    {
        render::ParticleSystem& system = render::ParticleSystem::Instance();
        system.SetFolder(mFolder);
        system.LoadEffectLibrary(mFile, &render);
        for (const auto& [name, effect] : system.Templates())
            if (mOnly.empty() || name == mOnly) mNames.push_back(name);
        if (mNames.empty()) {
            std::fprintf(stderr, "view: no effect %s in %s%s\n", mOnly.c_str(), mFolder.c_str(), mFile.c_str());
            return KV_FAIL;
        }
        return Start();
    }

    void Update(float dt) override
    {
        mEmitter->Update(dt);
        mAge += dt;
        // A looping effect is let go after a while when the library is shown in turn.
        if (mNames.size() > 1 && mAge > 6.0f && mEmitter->state == render::ParticleEmitter::Playing)
            mEmitter->SetState(render::ParticleEmitter::Finishing);
        if (mEmitter->state == render::ParticleEmitter::Stopped) {
            mIndex = (mIndex + 1) % mNames.size();
            Start();
        }
    }

    KVResultEnum Draw(render::Graphics& graphics) override
    {
        return graphics.DrawParticles(mEmitter.get()).Finish();
    }

private:
    KVResultEnum Start()
    {
        mEmitter = render::ParticleSystem::Instance().CreateEmitter(mNames[mIndex]);
        if (!mEmitter) return KV_FAIL;
        mEmitter->SetPosition(512, 384);
        mEmitter->SetState(render::ParticleEmitter::Playing);
        // A short pre-roll, so that even the first frame (and a screenshot) shows the effect.
        mEmitter->Update(kPreRoll);
        mAge = kPreRoll;
        std::printf("effect %s\n", mNames[mIndex].c_str());
        return KV_OK;
    }

    static constexpr float kPreRoll = 0.3f;

    std::string mFolder, mFile, mOnly;
    std::vector<std::string> mNames;
    size_t mIndex = 0;
    std::unique_ptr<render::ParticleEmitter> mEmitter;
    float mAge = 0;
};

const ViewMode kEffectMode(
    "effect", "an effect library (.ptc), or one effect of it: library.ptc#name",
    [](const std::u16string& path) {
        const size_t library = path.find(u".ptc");
        return library != std::u16string::npos && AssetExists(path.substr(0, library + 4));
    },
    [](const std::u16string& path) -> std::unique_ptr<ViewScene> { return std::make_unique<EffectScene>(path); });

// ---- the intro video ----

class VideoScene : public ViewScene {
public:
    explicit VideoScene(std::u16string path) : mPath(std::move(path)) {}

    KVResultEnum Load(render::Render& render) override
    {
        if (mPlayer.Open(mPath) != 0) {
            std::fprintf(stderr, "view: cannot play the video %s (missing, or not a Theora video; see the log)\n",
                         base::ConvertToNarrow(mPath).c_str());
            return KV_FAIL;
        }
        KV_RETURN_IF_FAILED(render.CreateTexture(mTexture));
        KV_RETURN_IF_FAILED(mTexture->CreateDynamic(mPlayer.Width(), mPlayer.Height()));
        std::printf("%dx%d, %.3f s per frame\n", mPlayer.Width(), mPlayer.Height(), mPlayer.FrameDuration());
        StartSoundTrack();
        Update(static_cast<float>(mPlayer.FrameDuration())); // the first frame
        return KV_OK;
    }

    void Update(float dt) override
    {
        video::TextureFrameTarget target(mTexture.get());
        mPlayer.Update(dt, target);
        if (mPlayer.HasEnded() && mPlayer.Open(mPath) == 0) StartSoundTrack();
        SoundSystem::Instance().Update(dt);
    }

    // The intro fades in from black: the screenshot shows it two seconds in.
    void PrepareScreenshot() override { Update(kScreenshotTime); }

    KVResultEnum Draw(render::Graphics& graphics) override
    {
        // Fills the design height, centred, as the intro screen shows it.
        const float scale = 768.0f / static_cast<float>(mPlayer.Height());
        const float w = static_cast<float>(mPlayer.Width()) * scale;
        return graphics.DrawImageInRect(render::Image::FromTexture(mTexture.get()), 512 - w / 2, 0, w, 768).Finish();
    }

private:
    // The sound track lies beside the video with the extension ".ogg".
    void StartSoundTrack()
    {
        // The same track again restarts once it has ended.
        SoundSystem::Instance().PlayMusic(base::ConvertToNarrow(mPath.substr(0, mPath.size() - 4) + u".ogg"));
    }

    static constexpr float kScreenshotTime = 2.0f;

    std::u16string mPath;
    video::TheoraPlayer mPlayer;
    std::unique_ptr<render::Texture> mTexture;
};

const ViewMode kVideoMode(
    "video", "a Theora video (.ogv) with its sound track (.ogg beside it)",
    [](const std::u16string& path) { return EndsWith(path, u".ogv") && AssetExists(path); },
    [](const std::u16string& path) -> std::unique_ptr<ViewScene> { return std::make_unique<VideoScene>(path); });

} // namespace
