#pragma once
#include "Core/Render/Matrix4.h"
#include "Core/Resource/Resource.h"

#include <memory>
#include <string>
#include <vector>

namespace render {

class CommandBuffer;
class Image;
class Render;
class Texture;

// Device side of one variable: where a value goes in the programs.
class ShaderScalarVariableImpl {
public:
    virtual ~ShaderScalarVariableImpl() = default;
    virtual void SetMatrix(const math::Matrix4* matrix) = 0;
    virtual void SetVector4(const math::Point4& value) = 0;
    void SetFloat(float x) { SetVector4({x, 0, 0, 0}); }
    void SetVector2(float x, float y) { SetVector4({x, y, 0, 1}); }
    void SetVector3(float x, float y, float z) { SetVector4({x, y, z, 1}); }
};

class ShaderTextureVariableImpl {
public:
    virtual ~ShaderTextureVariableImpl() = default;
    virtual void SetTexture(Texture* texture) = 0;
    // The draws that follow map texels one to one onto whole pixels: a back
    // end may then sample the nearest texel, which gives the same colours as
    // filtering at a fraction of the cost.
    virtual void SetPixelExact(bool) {}
};

class ShaderImpl;

// A value held for a shader. Setting it only marks it changed; the value is
// written into the command buffer with the next draw and applied on replay.
class ShaderVariable {
public:
    explicit ShaderVariable(ShaderImpl* impl) : mImpl(impl) {}
    virtual ~ShaderVariable() = default;
    virtual bool Write(CommandBuffer& out) = 0;
    virtual bool Read(CommandBuffer& in) = 0;
    virtual bool IsTexture() const { return false; }

    bool IsChanged() const { return mChanged != 0; }
    void MarkChanged();
    void ClearChanged() { mChanged = 0; }

protected:
    ShaderImpl* mImpl;
    uint8_t mChanged = 1;
};

template <class T, int N>
class ShaderScalarPointer;

// Holds a pointer to a matrix that must stay valid until the frame has been
// executed: the device reads it during replay.
template <>
class ShaderScalarPointer<math::Matrix4, 1> : public ShaderVariable {
public:
    ShaderScalarPointer(ShaderImpl* impl, std::unique_ptr<ShaderScalarVariableImpl> var)
        : ShaderVariable(impl), mVar(std::move(var))
    {
    }
    void Set(const math::Matrix4* value);
    const math::Matrix4* Get() const { return mValue; }
    bool Write(CommandBuffer& out) override;
    bool Read(CommandBuffer& in) override;

private:
    const math::Matrix4* mValue = nullptr;
    std::unique_ptr<ShaderScalarVariableImpl> mVar;
};

template <class T, int N>
class ShaderScalarVariable;

template <>
class ShaderScalarVariable<math::Point4, 1> : public ShaderVariable {
public:
    ShaderScalarVariable(ShaderImpl* impl, std::unique_ptr<ShaderScalarVariableImpl> var)
        : ShaderVariable(impl), mVar(std::move(var))
    {
    }
    void Set(const math::Point4& value);
    const math::Point4& Get() const { return mValue; }
    bool Write(CommandBuffer& out) override;
    bool Read(CommandBuffer& in) override;

private:
    math::Point4 mValue;
    std::unique_ptr<ShaderScalarVariableImpl> mVar;
};

template <int N>
class ShaderTextureVariable;

template <>
class ShaderTextureVariable<1> : public ShaderVariable {
public:
    ShaderTextureVariable(ShaderImpl* impl, std::unique_ptr<ShaderTextureVariableImpl> var)
        : ShaderVariable(impl), mVar(std::move(var))
    {
    }
    void Set(Texture* texture, bool pixelExact = false);
    Texture* Get() const { return mTexture; }
    bool IsPixelExact() const { return mPixelExact != 0; }
    bool Write(CommandBuffer& out) override;
    bool Read(CommandBuffer& in) override;
    bool IsTexture() const override { return true; }

private:
    Texture* mTexture = nullptr;
    uint8_t mPixelExact = 0;
    std::unique_ptr<ShaderTextureVariableImpl> mVar;
};

using ShaderMatrixVariable = ShaderScalarPointer<math::Matrix4, 1>;
using ShaderVector4Variable = ShaderScalarVariable<math::Point4, 1>;
using ShaderTextureSampler = ShaderTextureVariable<1>;

// The device program pair and its variables; the index in the variable list
// identifies a variable in the command buffer.
class ShaderImpl {
public:
    explicit ShaderImpl(Render* render);
    virtual ~ShaderImpl();

    // The renderer is going: from now on this implementation reaches no device.
    void DetachRender() { mRender = nullptr; }
    virtual void OnResetDevice() { MarkAllChanged(); }
    virtual void OnLostDevice() {}
    virtual void MarkAllChanged();
    // program: 0 vertex, 1 pixel. Null when the implementation cannot make one.
    virtual std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name,
                                                                               int program) = 0;
    virtual std::unique_ptr<ShaderTextureVariableImpl> CreateTextureVariableImpl(const std::string& name) = 0;

    template <class V, class... Args>
    V* AddVariable(Args&&... args)
    {
        if (mVariables.size() >= 255) return nullptr;
        auto v = std::make_unique<V>(this, std::forward<Args>(args)...);
        V* raw = v.get();
        mVariables.push_back(std::move(v));
        mChanged = true;
        return raw;
    }

    bool IsChanged() const { return mChanged; }
    void MarkChanged() { mChanged = true; }
    // A texture unit is shared by every program: a shader that becomes current
    // again must send its own texture, whatever another shader bound meanwhile.
    void OnBecameCurrent();

    // Count (u8), then index (u8) and data of each changed variable.
    bool WriteChanged(CommandBuffer& out);
    bool ReadVariables(CommandBuffer& in);

protected:
    Render* mRender;

private:
    std::vector<std::unique_ptr<ShaderVariable>> mVariables;
    bool mChanged = false;
};

// A program pair as a resource: built-in ones are created loaded around a
// ready implementation; file shaders load name + "VS" / "PS" + the back end's
// suffix.
class Shader : public resource::Resource {
public:
    Shader() = default;
    Shader(Render* render, std::unique_ptr<ShaderImpl> impl);
    ~Shader() override;

    void SetRender(Render* render) { mRender = render; }
    Render* GetRender() const { return mRender; }
    ShaderImpl* GetImpl() const { return mImpl.get(); }

    // Creates the shader's variables on the implementation.
    virtual KVResultEnum BindVariables();
    void SetProjection(const math::Matrix4* matrix);
    ShaderMatrixVariable* Projection() const { return mProjection; }
    // For shaders with their own values ("color2"): creates a 4-component
    // variable on the implementation; null when it cannot.
    ShaderVector4Variable* AddVector4(const std::string& name, int program = 1);

protected:
    KVResultEnum DoLoad() override;
    KVResultEnum DoUnload() override;

    Render* mRender = nullptr;
    std::unique_ptr<ShaderImpl> mImpl;
    std::string mProjectionName = "Proj";
    ShaderMatrixVariable* mProjection = nullptr;
};

// A shader whose pixel program samples "TextureSampler".
class ShaderTextured : public Shader {
public:
    using Shader::Shader;
    KVResultEnum BindVariables() override;
    // `pixelExact`: the draws map the texture's texels one to one onto whole
    // pixels, without rotation (see ShaderTextureVariableImpl::SetPixelExact).
    void SetTexture(Texture* texture, bool pixelExact = false);
    void SetTexture(const Image& image);
    ShaderTextureSampler* TextureVariable() const { return mTexture; }

protected:
    std::string mSamplerName = "TextureSampler";
    ShaderTextureSampler* mTexture = nullptr;
};

} // namespace render
