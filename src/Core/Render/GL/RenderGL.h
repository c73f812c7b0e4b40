#pragma once
#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"

#include <epoxy/gl.h>

#include <vector>

namespace render {

class RenderGL;

class BufferGL : public Buffer {
public:
    BufferGL(RenderGL* render, GLenum target);
    ~BufferGL() override;
    KVResultEnum Create(const VertexFormatRecord* format, uint32_t stride, uint32_t count, bool dynamic) override;
    // Uploads what was written since the lock.
    KVResultEnum Unlock() override;
    void OnLostDevice() override;
    void OnResetDevice() override;
    bool IsUnusable() const override { return mId == 0 || Buffer::IsUnusable(); }
    GLuint Id() const { return mId; }

private:
    KVResultEnum CreateDevice();
    GLenum mTarget;
    GLuint mId = 0;
};

// A GL context keeps its textures across a window mode change, so render
// targets and dynamic textures keep their pixels through a device reset.
class TextureGL : public Texture {
public:
    explicit TextureGL(RenderGL* render);
    ~TextureGL() override;
    GLuint Id() const { return mId; }
    GLuint Framebuffer() const { return mFramebuffer; }

protected:
    KVResultEnum Upload(const uint32_t* pixels) override;
    KVResultEnum UploadRegion(uint32_t x, uint32_t y, uint32_t width, uint32_t height, const uint32_t* pixels) override;
    KVResultEnum CreateTargetStorage() override;
    KVResultEnum CreateDynamicStorage() override;

private:
    KVResultEnum CreateStorage(const uint32_t* pixels);
    void Release();
    GLuint mId = 0;
    GLuint mFramebuffer = 0;
};

class ShaderMatrixImplGL;

class ShaderImplGL : public ShaderImpl {
public:
    explicit ShaderImplGL(RenderGL* render);
    ~ShaderImplGL() override;
    KVResultEnum Create(const std::string& vertexText, const std::string& pixelText);
    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name, int program) override;
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) override;
    GLuint Program() const { return mProgram; }
    // Re-sends matrices whose device adjustment (target size, y-flip) changed.
    void SyncView();
    void Forget(ShaderMatrixImplGL* matrix);
    // "Proj" as last sent maps one logical pixel onto one pixel of the target.
    bool HasPixelProjection() const { return mPixelProjection; }

private:
    friend class ShaderMatrixImplGL;
    RenderGL* mRenderGL;
    GLuint mProgram = 0;
    std::vector<ShaderMatrixImplGL*> mMatrices;
    bool mPixelProjection = false;
};

// OpenGL 3.3 core back end. Replays the command buffer with the results of
// the documented device: the half-pixel rasterisation offset is undone in
// every matrix sent to a program, render targets are drawn y-flipped so
// their rows read top-down like images, no frame is drawn while the window is
// minimised, and a mode switch releases and recreates render targets and
// dynamic buffers.
class RenderGL : public Render {
public:
    // Context attributes (3.3 core, 24-bit depth, 8-bit stencil); call before
    // creating the window.
    static void SetWindowAttributes();

    ~RenderGL() override;

    KVResultEnum InitRender(SDL_Window* window, const RenderInitParams& params) override;
    KVResultEnum PrepareSwitchScreenMode() override;
    KVResultEnum SwitchScreenMode(const RenderInitParams& params) override;
    KVResultEnum CreateTexture(std::unique_ptr<Texture>& out) override;
    KVResultEnum CreateShader(const std::string& vertexText, const std::string& pixelText,
                              std::unique_ptr<ShaderImpl>& out) override;
    KVResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>& out) override;
    KVResultEnum CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out) override;
    KVResultEnum CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out) override;
    KVResultEnum CreateTexturedPlainShader(std::unique_ptr<ShaderImpl>& out) override;
    KVResultEnum CreateVertexBuffer(const VertexFormatRecord& format, uint32_t count, bool dynamic,
                                    std::unique_ptr<Buffer>& out) override;
    KVResultEnum CreateIndexBuffer(uint32_t indexSize, uint32_t count, bool dynamic,
                                   std::unique_ptr<Buffer>& out) override;
    // False, after waiting kNotDrawableWaitMs, while the window is minimised
    // or a prepared mode switch is still pending.
    bool CheckDevice() override;
    static constexpr uint32_t kNotDrawableWaitMs = 100;
    KVResultEnum Clear(uint32_t flags, const float colour[4], float depth, uint32_t stencil) override;
    KVResultEnum BeginScene() override { return KV_OK; }
    KVResultEnum EndScene() override { return KV_OK; }
    KVResultEnum DoPresent() override;
    KVResultEnum SetRenderTarget(Texture* target) override;
    KVResultEnum SetShader(Shader* shader) override;
    KVResultEnum SetVertexFormat(uint32_t formatIndex) override;
    KVResultEnum SetVertexBuffer(Buffer* buffer) override;
    KVResultEnum SetIndexBuffer(Buffer* buffer) override;
    KVResultEnum SetBlendMode(int32_t mode) override;
    KVResultEnum SetScissorEnable(bool enable) override;
    KVResultEnum SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height) override;
    KVResultEnum SetDepthState(bool enable, bool write) override;
    KVResultEnum DrawPrimitive(uint32_t type, uint32_t firstVertex, uint32_t primitiveCount) override;
    KVResultEnum DrawIndexedPrimitive(uint32_t type, uint32_t indexTag, uint32_t firstIndex, uint32_t primitiveCount,
                                      uint32_t minVertex, uint32_t vertexCount) override;

    // Reads the current target's pixels, top row first, as RGBA bytes.
    std::vector<uint8_t> ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Writes the back buffer's top-left width x height pixels as a PNG file.
    KVResultEnum SavePicture(const std::string& path, int32_t width, int32_t height) const;

    // The device adjustment of the current target: size and whether rows are flipped.
    uint32_t TargetWidth() const { return mTargetWidth; }
    uint32_t TargetHeight() const { return mTargetHeight; }
    bool TargetFlipped() const { return mCurrentTarget != nullptr; }
    uint32_t ViewGeneration() const { return mViewGeneration; }
    bool IsDeviceLost() const { return mDeviceLost; }
    // Whether the texture bound for the next draws is drawn pixel-exact.
    void SetTexturePixelExact(bool exact) { mTexturePixelExact = exact; }

private:
    // Nearest-texel sampling for pixel-exact draws through a pixel projection,
    // the texture's own filtering otherwise.
    void ApplySampling();
    void SetDefaultStates();
    void InitDeviceState();
    void ApplyVertexLayout();
    KVResultEnum ResetDevice();
    void ApplySwapInterval(bool vsync);

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    GLuint mVertexArray = 0;
    GLuint mNearestSampler = 0;
    bool mNearestBound = false;
    bool mTexturePixelExact = false;
    GLint mMaxTextureSize = 0;
    bool mDeviceLost = false;
    Texture* mCurrentTarget = nullptr;
    uint32_t mTargetWidth = 0;
    uint32_t mTargetHeight = 0;
    uint32_t mViewGeneration = 1;
    ShaderImplGL* mCurrentProgram = nullptr;
    const VertexFormatRecord* mFormat = nullptr;
    BufferGL* mVertexBuffer = nullptr;
    BufferGL* mIndexBuffer = nullptr;
    bool mScissorEnabled = false;
    int32_t mScissor[4] = {0, 0, 0, 0};
};

} // namespace render
