/*
 * Keeps shader variable values on the CPU side and sends only the changed ones through the command
 * buffer. A Set that alters a value marks both the variable and its ShaderImpl changed.
 * WriteChanged later records a count, then an index and data for each changed variable, and clears
 * the marks. ReadVariables replays that stream into the device-side variable objects. Shader loads
 * its program pair as a resource and then binds the projection variable, to which ShaderTextured
 * adds a sampler.
 */
#include "Core/Render/Shader.h"

#include "Core/Base/Log.h"
#include "Core/File/Path.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"

namespace render {

// Raising the ShaderImpl flag as well lets the owner see that at least one variable needs writing
// without checking every variable.
void ShaderVariable::MarkChanged()
{
    mChanged = 1;
    mImpl->MarkChanged();
}

void ShaderScalarPointer<math::Matrix4, 1>::Set(const math::Matrix4* value)
{
    // Only the pointer is compared, so a matrix edited in place behind the same pointer is not
    // marked again.
    if (value == mValue) return;
    mValue = value;
    MarkChanged();
}

// The pointer itself goes into the buffer, not the matrix values.
bool ShaderScalarPointer<math::Matrix4, 1>::Write(CommandBuffer& out) { return out.PutPointer(mValue); }

bool ShaderScalarPointer<math::Matrix4, 1>::Read(CommandBuffer& in)
{
    const math::Matrix4* value = nullptr;
    if (!in.GetPointer(value)) return false;
    // A null pointer is consumed from the stream but not applied, so the device keeps the matrix
    // it had.
    if (mVar && value) mVar->SetMatrix(value);
    return true;
}

void ShaderScalarVariable<math::Point4, 1>::Set(const math::Point4& value)
{
    if (value == mValue) return;
    mValue = value;
    MarkChanged();
}

bool ShaderScalarVariable<math::Point4, 1>::Write(CommandBuffer& out) { return out.Put(mValue); }

bool ShaderScalarVariable<math::Point4, 1>::Read(CommandBuffer& in)
{
    math::Point4 value;
    if (!in.Get(value)) return false;
    if (mVar) mVar->SetVector4(value);
    return true;
}

void ShaderTextureVariable<1>::Set(Texture* texture, bool pixelExact)
{
    const uint8_t exact = pixelExact ? 1 : 0;
    // The pixelExact flag counts as part of the value: the same texture with only the flag flipped
    // is still marked changed.
    if (texture == mTexture && exact == mPixelExact) return;
    mTexture = texture;
    mPixelExact = exact;
    MarkChanged();
}

// The pointer is followed by one flag byte, and Read must take them in this same order.
bool ShaderTextureVariable<1>::Write(CommandBuffer& out) { return out.PutPointer(mTexture) && out.Put(mPixelExact); }

bool ShaderTextureVariable<1>::Read(CommandBuffer& in)
{
    Texture* texture = nullptr;
    uint8_t exact = 0;
    // Both fields are read before anything is applied, so a short stream changes nothing on the
    // device.
    if (!in.GetPointer(texture) || !in.Get(exact)) return false;
    if (mVar) {
        mVar->SetTexture(texture);
        mVar->SetPixelExact(exact != 0);
    }
    return true;
}

ShaderImpl::ShaderImpl(Render* render) : mRender(render)
{
    // Registration happens only when there is a renderer, and the destructor undoes it under the
    // same condition.
    if (mRender) mRender->RegisterShaderImpl(this);
}

ShaderImpl::~ShaderImpl()
{
    if (mRender) mRender->UnregisterShaderImpl(this);
}

void ShaderImpl::MarkAllChanged()
{
    for (auto& v : mVariables) v->MarkChanged();
}

void ShaderImpl::OnBecameCurrent()
{
    // Only texture variables are marked here, because scalar values belong to this shader's own
    // programs.
    for (auto& v : mVariables)
        if (v->IsTexture()) v->MarkChanged();
}

bool ShaderImpl::WriteChanged(CommandBuffer& out)
{
    // The count has to come before the entries, so it is taken in a first pass. AddVariable stops
    // at 255 variables, so the count fits in a byte. Example: with variables 0 and 2 changed, the
    // stream holds 2, then 0 and data, then 2 and data.
    uint8_t count = 0;
    for (auto& v : mVariables) count += v->IsChanged() ? 1 : 0;
    if (!out.Put(count)) return false;
    for (size_t i = 0; i < mVariables.size(); ++i) {
        ShaderVariable& v = *mVariables[i];
        if (!v.IsChanged()) continue;
        // If a write fails, this variable and every later one stay marked, and the impl flag stays
        // set.
        if (!out.Put(static_cast<uint8_t>(i)) || !v.Write(out)) return false;
        v.ClearChanged();
    }
    mChanged = false;
    return true;
}

bool ShaderImpl::ReadVariables(CommandBuffer& in)
{
    uint8_t count = 0;
    if (!in.Get(count)) return false;
    for (uint8_t n = 0; n < count; ++n) {
        uint8_t index = 0;
        // An index beyond the list fails the whole replay, and any entries after it are left
        // unread.
        if (!in.Get(index) || index >= mVariables.size()) return false;
        if (!mVariables[index]->Read(in)) return false;
    }
    return true;
}

// If the implementation is null, the shader stays unloaded.
Shader::Shader(Render* render, std::unique_ptr<ShaderImpl> impl) : mRender(render), mImpl(std::move(impl))
{
    // Ready as made: the renderer's unload at its end is the one that matches.
    if (mImpl) MarkLoaded();
}

Shader::~Shader() = default;

// The file names are the resource name, then "VS" or "PS", then the renderer's suffix.
KVResultEnum Shader::DoLoad()
{
    if (!mRender) return KV_FAIL;
    const std::u16string suffix = mRender->ShaderFileSuffix();
    const std::string vertexText = file::ReadTextFile(GetName() + u"VS" + suffix);
    const std::string pixelText = file::ReadTextFile(GetName() + u"PS" + suffix);
    // An empty text for either program fails the load before any device work is done.
    if (vertexText.empty() || pixelText.empty()) return KV_FAIL;
    std::unique_ptr<ShaderImpl> impl;
    KV_RETURN_IF_FAILED(mRender->CreateShader(vertexText, pixelText, impl));
    mImpl = std::move(impl);
    const KVResultEnum result = BindVariables();
    // A shader whose variables failed to bind keeps no implementation.
    if (result != KV_OK) mImpl.reset();
    return result;
}

KVResultEnum Shader::DoUnload()
{
    // Resetting the implementation destroys the variables it owns, so the projection pointer is
    // cleared along with it.
    mImpl.reset();
    mProjection = nullptr;
    return KV_OK;
}

KVResultEnum Shader::BindVariables()
{
    if (!mImpl) return KV_FAIL;
    // Program 0 is the vertex program, where the projection matrix is used.
    auto var = mImpl->CreateScalarVariableImpl(mProjectionName, 0);
    if (!var) return KV_FAIL;
    // AddVariable returns null once 255 variables exist, and that makes the bind fail.
    mProjection = mImpl->AddVariable<ShaderMatrixVariable>(std::move(var));
    return mProjection ? KV_OK : KV_FAIL;
}

ShaderVector4Variable* Shader::AddVector4(const std::string& name, int program)
{
    if (!mImpl) return nullptr;
    auto var = mImpl->CreateScalarVariableImpl(name, program);
    return var ? mImpl->AddVariable<ShaderVector4Variable>(std::move(var)) : nullptr;
}

void Shader::SetProjection(const math::Matrix4* matrix)
{
    // Before the variables are bound, this call does nothing.
    if (mProjection) mProjection->Set(matrix);
}

KVResultEnum ShaderTextured::BindVariables()
{
    // The base class binds first, so the projection takes an earlier index than the sampler. A
    // success from the base also means mImpl is present.
    KV_RETURN_IF_FAILED(Shader::BindVariables());
    auto var = mImpl->CreateTextureVariableImpl(mSamplerName);
    if (!var) return KV_FAIL;
    mTexture = mImpl->AddVariable<ShaderTextureSampler>(std::move(var));
    return mTexture ? KV_OK : KV_FAIL;
}

void ShaderTextured::SetTexture(Texture* texture, bool pixelExact)
{
    if (mTexture) mTexture->Set(texture, pixelExact);
}

// This overload always uses the filtered, non-pixel-exact mode.
void ShaderTextured::SetTexture(const Image& image) { SetTexture(image.GetTexture()); }

} // namespace render
