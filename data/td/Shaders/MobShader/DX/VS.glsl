#version 330 core
// Enemy sprites: the textured vertex program, unchanged.
uniform mat4 Proj;
in vec4 pos;
in vec4 diff;
in vec2 tutv;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    gl_Position = Proj * pos;
    vColour = diff;
    vTexCoord = tutv;
}
