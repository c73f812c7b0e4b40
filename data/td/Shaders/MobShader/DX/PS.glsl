#version 330 core
// Enemy sprites: the picture times the drawing colour, tinted by the unit's
// fill colour "color2" as strongly as that colour's alpha says (white or
// alpha 0 leave the picture as it is), keeping its outline and transparency.
uniform sampler2D TextureSampler;
uniform vec4 color2;
in vec4 vColour;
in vec2 vTexCoord;
out vec4 fragColour;
void main()
{
    vec4 picture = texture(TextureSampler, vTexCoord) * vColour;
    fragColour = vec4(mix(picture.rgb, picture.rgb * color2.rgb, color2.a), picture.a);
}
