/*
 * Plays the intro video into a dynamic texture and closes the window when playback cannot begin,
 * when the stream ends or on a click. The first Draw calls Start once, guarded by mTried, which
 * opens the player, sizes the texture to the video and starts the sound track. Update then hands
 * each frame to the texture through a frame target. The end callback only sets mEnded, and the
 * player is dropped by the Update that follows.
 */
#include "TD/Screens/TDVideoIntro.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Render/Texture.h"
#include "Core/Video/TextureFrameTarget.h"

TDVideoIntro::TDVideoIntro(const HUDServices& services, std::function<void()> onClosed)
    : HUDWindow(services), mOnClosed(std::move(onClosed))
{
}

TDVideoIntro::~TDVideoIntro()
{
    // The player refers to this window as its listener.
    mPlayer.reset();
    mTexture.reset();
}

void TDVideoIntro::Start()
{
    mTried = true;
    mPlayer = std::make_unique<video::TheoraPlayer>(this);
    render::Render* render = Services().render;
    // The conditions short-circuit in order. Any failure (no renderer, Open not returning 0,
    // texture creation or sizing failing) drops both objects and clears alive, so no music starts.
    if (!render || mPlayer->Open(kVideo) != 0 || render->CreateTexture(mTexture) != KV_OK ||
        mTexture->CreateDynamic(static_cast<uint32_t>(mPlayer->Width()), static_cast<uint32_t>(mPlayer->Height())) !=
            KV_OK) {
        mPlayer.reset();
        mTexture.reset();
        alive = false;
        return;
    }
    Services().PlayMusic(kSoundTrack);
    mStarted = true;
}

KVResultEnum TDVideoIntro::Draw(render::Graphics& graphics)
{
    if (!mTried) Start();
    if (!mStarted || !mTexture || !mPlayer || mPlayer->Height() <= 0) return KV_OK;
    // The video height is fitted to 768 design units and centred at 512,384; for example, a
    // 480-line video draws at scale 1.6.
    const float scale = 768.0f / static_cast<float>(mPlayer->Height());
    HUDDrawCentred(graphics, render::Image::FromTexture(mTexture.get()), 512.0f, 384.0f, scale);
    return KV_OK;
}

void TDVideoIntro::Update(float dt)
{
    HUDWindow::Update(dt);
    if (alive && mStarted && mPlayer) {
        video::TextureFrameTarget target(mTexture.get());
        mPlayer->Update(dt, target);
    }
    // mEnded is set inside mPlayer->Update above, so the same Update that delivers the last frame
    // also drops the player and closes the window.
    if (mEnded) {
        mPlayer.reset();
        mStarted = false;
        alive = false;
    }
}

void TDVideoIntro::OnClose()
{
    if (mOnClosed) mOnClosed();
}

std::string TDVideoIntro::ButtonAt(float, float)
{
    // Clearing alive closes the window; the click position is ignored.
    alive = false;
    return "done";
}
