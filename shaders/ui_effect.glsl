#shader Morvek/UIEffect
#default _Color 1 1 1 1
#tags Queue=Transparent RenderType=Transparent
// An interface image with two masks, an optional distortion (_OpenDistort) and an optional dissolve with a
// glowing edge (_NoiseDissovle). Every texture has its own tiling and offset (_ST).
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _MaskMap;
uniform vec4 _MaskMap_ST;
uniform sampler2D _MaskMap2;
uniform vec4 _MaskMap2_ST;
uniform sampler2D _DistortTex;
uniform vec4 _DistortTex_ST;
uniform float _DistortMain;
uniform float _DistortDissolve;
uniform sampler2D _NoiseTex;
uniform vec4 _NoiseTex_ST;
uniform float _Dissolve;
uniform float _EdgeStrength;
uniform float _EdgeWidth;
uniform int _NoiseDissovle;
uniform int _OpenDistort;
uniform vec4 _Color;

#pass UI Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off Cull=Off
#vertex
#include "textured_vertex.glslinc"
void main() { TexturedVertex(_Color, vec4(1.0, 1.0, 0.0, 0.0)); }
#fragment
in vec2 uv;
in vec4 color;
out vec4 fragColor;
vec2 Tiled(vec2 p, vec4 st) { return p * (st.xy == vec2(0.0) ? vec2(1.0) : st.xy) + st.zw; }
void main() {
    vec2 offset = vec2(0.0);
    float dissolveOffset = 0.0;
    if (_OpenDistort != 0) {
        vec2 d = texture(_DistortTex, Tiled(uv, _DistortTex_ST)).rg * 2.0 - 1.0;
        offset = d * _DistortMain;
        dissolveOffset = d.x * _DistortDissolve;
    }
    vec4 c = texture(_MainTex, Tiled(uv, _MainTex_ST) + offset) * color;
    c.a *= texture(_MaskMap, Tiled(uv, _MaskMap_ST)).r * texture(_MaskMap2, Tiled(uv, _MaskMap2_ST)).r;
    if (_NoiseDissovle != 0) {
        float noise = texture(_NoiseTex, Tiled(uv, _NoiseTex_ST)).r + dissolveOffset;
        float edge = noise - _Dissolve;
        if (edge < 0.0) discard;
        c.rgb += vec3(1.0, 0.6, 0.2) * _EdgeStrength * (1.0 - smoothstep(0.0, max(_EdgeWidth, 1e-4), edge));
    }
    fragColor = c;
}
