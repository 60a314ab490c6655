#shader Custom/FishShadowReceiver
#default _Color 1 1 1 1
#default _ShadowStrength 0.6
#tags Queue=Geometry RenderType=Opaque
// A surface among the fish-light shadow's renderers: its material carries the depth texture (_DyShadow),
// the bias and the rows of the light's view-projection (_LightDyVP0 to 3). Shadowed texels keep
// 1 - _ShadowStrength of their colour.
#keywords _GLOBALRECEIVESHADOW_ON
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform sampler2D _DyShadow;
uniform vec4 _DyShadow_TexelSize;
uniform vec4 _LightDyVP0;
uniform vec4 _LightDyVP1;
uniform vec4 _LightDyVP2;
uniform vec4 _LightDyVP3;
uniform float _CustomShadowBias;
uniform float _ShadowStrength;

#pass Receiver
#vertex
#include "world_vertex.glslinc"
void main() { WorldVertex(_MainTex_ST); }
#fragment
in vec2 uv;
in vec3 worldPos;
out vec4 fragColor;
#include "shadow_share.glslinc"
float shadowed() {
    // The rows arrive one by one; GLSL builds matrices from columns.
    mat4 lightVP = transpose(mat4(_LightDyVP0, _LightDyVP1, _LightDyVP2, _LightDyVP3));
    return ShadowShare(worldPos, _DyShadow, _DyShadow_TexelSize, lightVP, _CustomShadowBias);
}
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
#ifdef _GLOBALRECEIVESHADOW_ON
    color.rgb *= 1.0 - _ShadowStrength * shadowed();
#endif
    fragColor = color;
}
