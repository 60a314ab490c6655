#shader Sprites/Default
#default _Color 1 1 1 1
#tags Queue=Transparent RenderType=Transparent
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;

#pass Sprite Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off Cull=Off
#vertex
#include "textured_vertex.glslinc"
void main() { TexturedVertex(_Color, vec4(1.0, 1.0, 0.0, 0.0)); }
#fragment
in vec2 uv;
in vec4 color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, uv) * color;
}
