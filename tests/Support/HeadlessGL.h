#pragma once
#include "Core/Render/GL/RenderGL.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/Texture.h"

#include "../Core/Render/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace test {

// A hidden window with the GL back end (SDL's offscreen driver, software GL):
// tests render a frame, execute it without presenting and read pixels back.
class HeadlessGL {
public:
    ~HeadlessGL() { Close(); }

    ::testing::AssertionResult Open(int width, int height)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return ::testing::AssertionFailure() << SDL_GetError();
        mVideo = true;
        render::RenderGL::SetWindowAttributes();
        mWindow = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!mWindow) return ::testing::AssertionFailure() << SDL_GetError();
        mRender = std::make_unique<render::RenderGL>();
        if (mRender->InitRender(mWindow, Params(width, height)) != KV_OK)
            return ::testing::AssertionFailure() << "no GL renderer";
        return ::testing::AssertionSuccess();
    }

    // Textures and renderer before the window they draw into.
    void Close()
    {
        mTextures.clear();
        mRender.reset();
        if (mWindow) SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        if (mVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mVideo = false;
    }

    render::RenderGL* Render() const { return mRender.get(); }
    SDL_Window* Window() const { return mWindow; }

    // A device texture of `argb` pixels (row by row), kept until Close.
    render::Image MakeImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb)
    {
        std::unique_ptr<render::Texture> texture;
        mRender->CreateTexture(texture);
        BytesStream stream(MakeDds(width, height, nullptr, argb));
        render::ImageDataDDS data;
        EXPECT_EQ(data.Load(stream, u".dds"), KV_OK);
        EXPECT_EQ(texture->CreateFromImage(data), KV_OK);
        mTextures.push_back(std::move(texture));
        return render::Image::FromTexture(mTextures.back().get());
    }
    render::Image MakeImage(uint32_t width, uint32_t height, uint32_t argb)
    {
        return MakeImage(width, height, std::vector<uint32_t>(width * height, argb));
    }

    // Records a frame cleared to `clear` (ARGB), draws it and executes it.
    void Frame(uint32_t clear, const std::function<void(render::Graphics&)>& draw)
    {
        ASSERT_EQ(mRender->BeginFrame(), KV_OK);
        {
            render::Graphics graphics(mRender.get());
            const float colour[4] = {((clear >> 16) & 0xFF) / 255.0f, ((clear >> 8) & 0xFF) / 255.0f,
                                     (clear & 0xFF) / 255.0f, (clear >> 24) / 255.0f};
            graphics.Clear(render::ClearTarget, colour);
            draw(graphics);
        }
        ASSERT_EQ(mRender->EndFrame(), KV_OK);
        ASSERT_EQ(mRender->Execute(), KV_OK);
    }

    // RGB of the pixel at (x, y) of the back buffer, as 0xRRGGBB.
    uint32_t Rgb(int x, int y) const
    {
        auto p = mRender->ReadPixels(x, y, 1, 1);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }

    // Every channel within `tolerance`.
    static bool Near(uint32_t a, uint32_t b, int tolerance = 1)
    {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }

private:
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<render::RenderGL> mRender;
    std::vector<std::unique_ptr<render::Texture>> mTextures;
    bool mVideo = false;
};

} // namespace test
