#pragma once
#include "Core/Render/Shader.h"
#include "Core/Resource/ResourceHandle.h"

// The enemy shader: the textured shader with one more value, "color2", the
// fill colour an enemy's picture is tinted towards (its alpha is the amount).
// Loaded from the shader folder "td/Shaders/MobShader/DX/" and shared through
// the resource manager.
class TMobShader : public render::ShaderTextured {
public:
    static constexpr const char16_t* kFolder = u"td/Shaders/MobShader/DX/";

    // The shared shader, loaded on first use; empty (logged) when it cannot
    // be loaded, and enemies are then drawn without their fill colour.
    static resource::ResourceHandle<TMobShader> LoadShared(render::Render& render);

    KVResultEnum BindVariables() override;

    // Sets "color2" when it differs from the current value (the value then
    // travels with the next draw).
    void SetColor2(const float value[4]);

private:
    render::ShaderVector4Variable* mColor2 = nullptr;
};
