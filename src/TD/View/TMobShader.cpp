#include "TD/View/TMobShader.h"

#include "Core/Base/Log.h"
#include "Core/Resource/ResourceManager.h"

resource::ResourceHandle<TMobShader> TMobShader::LoadShared(render::Render& render)
{
    auto shader = resource::ResourceManager::Instance().Get<TMobShader>(kFolder);
    // An empty handle or a shader already loaded goes straight back, so only the first caller
    // loads, with its render set before Load.
    if (!shader || shader->IsLoaded()) return shader;
    shader->SetRender(&render);
    if (shader->Load() != KV_OK) {
        KV_LOG(u"Cannot load the enemy shader \"%s\"; enemies are drawn without their fill colour\n")
            << std::u16string(kFolder);
        return {};
    }
    return shader;
}

KVResultEnum TMobShader::BindVariables()
{
    mColor2 = AddVector4("color2");
    // Without color2 the binding fails before the base class binds its own variables.
    if (!mColor2) return KV_FAIL;
    return render::ShaderTextured::BindVariables();
}

void TMobShader::SetColor2(const float value[4])
{
    if (!mColor2) return;
    const math::Point4& current = mColor2->Get();
    // An unchanged value is skipped, leaving the variable as it is.
    if (current.x == value[0] && current.y == value[1] && current.z == value[2] && current.w == value[3]) return;
    mColor2->Set({value[0], value[1], value[2], value[3]});
}
