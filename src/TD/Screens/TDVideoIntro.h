#pragma once
#include "Core/Video/TheoraPlayer.h"
#include "Core/Video/TheoraVideoListener.h"
#include "TD/Screens/HUDWindow.h"

#include <functional>
#include <memory>

namespace render {
class Texture;
}

// The intro video with its sound track, filling the screen height. The
// window closes when the stream ends, when the video cannot be played, or on
// a click; `onClosed` then opens what follows.
class TDVideoIntro : public HUDWindow, public video::TheoraVideoListener {
public:
    static constexpr const char16_t* kVideo = u"td/video/intro.ogv";
    static constexpr const char16_t* kSoundTrack = u"td/video/intro.ogg";

    TDVideoIntro(const HUDServices& services, std::function<void()> onClosed);
    ~TDVideoIntro() override;

    // The first draw opens the video (its texture needs the renderer).
    KVResultEnum Draw(render::Graphics& graphics) override;
    void Update(float dt) override;
    void OnClose() override;
    // Any click skips the rest of the video.
    std::string ButtonAt(float x, float y) override;
    // Called from inside the player's update: the player is dropped after it returns.
    void OnVideoEnded() override { mEnded = true; }

    bool Started() const { return mStarted; }

private:
    void Start();

    std::unique_ptr<video::TheoraPlayer> mPlayer;
    std::unique_ptr<render::Texture> mTexture;
    bool mStarted = false;
    bool mTried = false;
    bool mEnded = false;
    std::function<void()> mOnClosed;
};
