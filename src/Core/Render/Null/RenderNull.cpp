/*
 * Implements the renderer without a device: objects are created and parameters applied as usual,
 * while draws and state changes do nothing and report success.
 */
#include "Core/Render/Null/RenderNull.h"

#include "Core/Render/Buffer.h"
#include "Core/Render/VertexFormat.h"

namespace render {

ShaderImplNull::ShaderImplNull(Render* render, std::string pixelText) : ShaderImpl(render), mPixelText(std::move(pixelText)) {}

std::unique_ptr<ShaderScalarVariableImpl> ShaderImplNull::CreateScalarVariableImpl(const std::string& name, int program)
{
    return std::make_unique<ShaderScalarVariableImplNull>();
}

std::unique_ptr<ShaderTextureVariableImpl> ShaderImplNull::CreateTextureVariableImpl(const std::string& name)
{
    // A texture variable exists only when its name occurs anywhere in the pixel text. The three
    // textured built-ins pass "TextureSampler" and so find a variable of that name, while the
    // geometry shader, with empty text, finds none.
    if (mPixelText.find(name) == std::string::npos) return nullptr;
    return std::make_unique<ShaderTextureVariableImplNull>(static_cast<RenderNull*>(mRender));
}

RenderNull::~RenderNull() { ReleaseCommon(); }

// The window is not used; only the shared setup runs.
KVResultEnum RenderNull::InitRender(SDL_Window* window, const RenderInitParams& params) { return InitCommon(params); }

KVResultEnum RenderNull::PrepareSwitchScreenMode()
{
    NotifyLostDevice();
    return KV_OK;
}

KVResultEnum RenderNull::SwitchScreenMode(const RenderInitParams& params)
{
    // Mirrors a device reset after PrepareSwitchScreenMode announced the loss: new parameters
    // first, then the reset notice, then fresh state blocks.
    ApplyParams(params);
    NotifyResetDevice();
    ResetStateBlocks();
    return KV_OK;
}

KVResultEnum RenderNull::CreateTexture(std::unique_ptr<Texture>& out)
{
    out = std::make_unique<TextureNull>(this);
    return KV_OK;
}

KVResultEnum RenderNull::CreateShader(const std::string& vertexText, const std::string& pixelText,
                                      std::unique_ptr<ShaderImpl>& out)
{
    out = std::make_unique<ShaderImplNull>(this, pixelText);
    return KV_OK;
}

KVResultEnum RenderNull::CreateGeomShader(std::unique_ptr<ShaderImpl>& out) { return CreateShader("", "", out); }

KVResultEnum RenderNull::CreateTexturedMultShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader("", "TextureSampler", out);
}

KVResultEnum RenderNull::CreateTexturedTintShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader("", "TextureSampler", out);
}

KVResultEnum RenderNull::CreateTexturedPlainShader(std::unique_ptr<ShaderImpl>& out)
{
    return CreateShader("", "TextureSampler", out);
}

KVResultEnum RenderNull::CreateVertexBuffer(const VertexFormatRecord& format, uint32_t count, bool dynamic,
                                            std::unique_ptr<Buffer>& out)
{
    auto buffer = std::make_unique<Buffer>(this);
    // The stride comes from the format record; a failed Create returns its error and leaves out
    // untouched.
    KV_RETURN_IF_FAILED(buffer->Create(&format, format.stride, count, dynamic));
    out = std::move(buffer);
    return KV_OK;
}

KVResultEnum RenderNull::CreateIndexBuffer(uint32_t indexSize, uint32_t count, bool dynamic, std::unique_ptr<Buffer>& out)
{
    // Only 16- and 32-bit indices are accepted, and index buffers get no vertex format.
    if (indexSize != 2 && indexSize != 4) return KV_FAIL;
    auto buffer = std::make_unique<Buffer>(this);
    KV_RETURN_IF_FAILED(buffer->Create(nullptr, indexSize, count, dynamic));
    out = std::move(buffer);
    return KV_OK;
}

} // namespace render
