#pragma once

// Built-in GLSL programs. Vertex inputs are named after the vertex format
// elements ("pos", "diff", "specular", "tutv"); every vertex program transforms
// the position by "Proj"; textured pixel programs sample "TextureSampler".
namespace render::shaders {

inline constexpr const char* kGeomVertex = R"(#version 330 core
uniform mat4 Proj;
in vec3 pos;
in vec4 diff;
out vec4 vColour;
void main()
{
    gl_Position = Proj * vec4(pos, 1.0);
    vColour = diff;
}
)";

inline constexpr const char* kGeomPixel = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main()
{
    fragColour = vColour;
}
)";

inline constexpr const char* kTexturedVertex = R"(#version 330 core
uniform mat4 Proj;
in vec4 pos;
in vec4 diff;
in vec4 specular;
in vec2 tutv;
out vec4 vColour;
out vec4 vSpecular;
out vec2 vTexCoord;
void main()
{
    gl_Position = Proj * pos;
    vColour = diff;
    vSpecular = specular;
    vTexCoord = tutv;
}
)";

inline constexpr const char* kTexturedMultPixel = R"(#version 330 core
uniform sampler2D TextureSampler;
in vec4 vColour;
in vec2 vTexCoord;
out vec4 fragColour;
void main()
{
    fragColour = vColour * texture(TextureSampler, vTexCoord);
}
)";

// Untinted sprites at full colour: the texel as it is. Multiplying by white
// changes nothing, and without the colour the rasteriser interpolates one
// varying instead of two for every pixel (linking drops the textured vertex
// program's unused outputs).
inline constexpr const char* kTexturedPlainPixel = R"(#version 330 core
uniform sampler2D TextureSampler;
in vec2 vTexCoord;
out vec4 fragColour;
void main()
{
    fragColour = texture(TextureSampler, vTexCoord);
}
)";

// The tint travels in the specular colour: green = t, blue = 1 - t.
inline constexpr const char* kTexturedTintPixel = R"(#version 330 core
uniform sampler2D TextureSampler;
in vec4 vColour;
in vec4 vSpecular;
in vec2 vTexCoord;
out vec4 fragColour;
void main()
{
    vec4 t = texture(TextureSampler, vTexCoord);
    float tint = vSpecular.g;
    fragColour = vec4(t.rgb * (1.0 - tint) + vColour.rgb * tint, t.a * vColour.a);
}
)";

} // namespace render::shaders
