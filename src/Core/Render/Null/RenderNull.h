#pragma once
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"

namespace render {

// Texture without a device: keeps its size and hit mask only.
class TextureNull : public Texture {
public:
    using Texture::Texture;

protected:
    KVResultEnum Upload(const uint32_t* pixels) override { return KV_OK; }
    KVResultEnum UploadRegion(uint32_t, uint32_t, uint32_t, uint32_t, const uint32_t*) override { return KV_OK; }
    KVResultEnum CreateTargetStorage() override { return KV_OK; }
    KVResultEnum CreateDynamicStorage() override { return KV_OK; }
};

// Variables that remember what the replay handed them.
class ShaderScalarVariableImplNull : public ShaderScalarVariableImpl {
public:
    void SetMatrix(const math::Matrix4* matrix) override { lastMatrix = matrix ? *matrix : math::Matrix4(); }
    void SetVector4(const math::Point4& value) override { lastVector = value; }
    math::Matrix4 lastMatrix;
    math::Point4 lastVector;
};

class RenderNull;

// Binds to the renderer's single texture unit, shared by every program as on a device.
class ShaderTextureVariableImplNull : public ShaderTextureVariableImpl {
public:
    explicit ShaderTextureVariableImplNull(RenderNull* render) : mRender(render) {}
    void SetTexture(Texture* texture) override;

private:
    RenderNull* mRender;
};

// Accepts any program text; a textured program needs the word "TextureSampler"
// in its pixel text, so a file shader without one fails as on a device.
class ShaderImplNull : public ShaderImpl {
public:
    ShaderImplNull(Render* render, std::string pixelText);
    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name, int program) override;
    std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) override;

private:
    std::string mPixelText;
};

// The renderer for headless tools and tests: the full command buffer and
// caches run, textures keep their sizes and hit masks, and nothing reaches a
// GPU. The device slots are no-ops that succeed.
class RenderNull : public Render {
public:
    ~RenderNull() override;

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
    bool CheckDevice() override { return true; }
    KVResultEnum Clear(uint32_t, const float*, float, uint32_t) override { return KV_OK; }
    KVResultEnum BeginScene() override { return KV_OK; }
    KVResultEnum EndScene() override { return KV_OK; }
    KVResultEnum DoPresent() override { return KV_OK; }
    KVResultEnum SetRenderTarget(Texture*) override { return KV_OK; }
    KVResultEnum SetShader(Shader*) override { return KV_OK; }
    KVResultEnum SetVertexFormat(uint32_t) override { return KV_OK; }
    KVResultEnum SetVertexBuffer(Buffer*) override { return KV_OK; }
    KVResultEnum SetIndexBuffer(Buffer*) override { return KV_OK; }
    KVResultEnum SetBlendMode(int32_t) override { return KV_OK; }
    KVResultEnum SetScissorEnable(bool) override { return KV_OK; }
    KVResultEnum SetScissorRect(int32_t, int32_t, int32_t, int32_t) override { return KV_OK; }
    KVResultEnum SetDepthState(bool, bool) override { return KV_OK; }
    KVResultEnum DrawPrimitive(uint32_t, uint32_t, uint32_t) override { return KV_OK; }
    KVResultEnum DrawIndexedPrimitive(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override
    {
        return KV_OK;
    }

    // The texture the last replayed variable block bound.
    Texture* BoundTexture() const { return mBoundTexture; }
    void BindTexture(Texture* texture) { mBoundTexture = texture; }

private:
    Texture* mBoundTexture = nullptr;
};

inline void ShaderTextureVariableImplNull::SetTexture(Texture* texture) { mRender->BindTexture(texture); }

} // namespace render
