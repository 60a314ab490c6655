#shader Particles/Alpha Blended
#default _TintColor 1 1 1 1
#tags Queue=Transparent RenderType=Transparent
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _TintColor;

#pass Particles Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off Cull=Off
#vertex
#include "textured_vertex.glslinc"
void main() { TexturedVertex(_TintColor, _MainTex_ST); }
#fragment
in vec2 uv;
in vec4 color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, uv) * color;
}
