#include "TD/View/TMobShader.h"

KVResultEnum TMobShader::BindVariables()
{
    mColor2 = AddVector4("color2");
    if (!mColor2) return KV_FAIL;
    return render::ShaderTextured::BindVariables();
}

void TMobShader::SetColor2(const float value[4])
{
    if (!mColor2) return;
    const math::Point4& current = mColor2->Get();
    if (current.x == value[0] && current.y == value[1] && current.z == value[2] && current.w == value[3]) return;
    mColor2->Set({value[0], value[1], value[2], value[3]});
}
