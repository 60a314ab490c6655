#shader Custom/ShadowReceiver
#default _Color 1 1 1 1
#default _ShadowStrength 0.6
#tags Queue=Geometry RenderType=Opaque
// A surface that takes the light-box shadow of the whole scene: the depth texture, the light's
// view-projection and the bias are globals. Shadowed texels keep 1 - _ShadowStrength of their colour.
#keywords _GLOBALRECEIVESHADOW_ON
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform sampler2D _ShadowDepthTex;
uniform vec4 _ShadowDepthTex_TexelSize;
uniform mat4 _LightVP;
uniform float _Bias;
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
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
#ifdef _GLOBALRECEIVESHADOW_ON
    color.rgb *= 1.0 - _ShadowStrength * ShadowShare(worldPos, _ShadowDepthTex, _ShadowDepthTex_TexelSize, _LightVP, _Bias);
#endif
    fragColor = color;
}
