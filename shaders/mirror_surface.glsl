#shader Custom/MirrorSurface
#default _Color 1 1 1 1
#tags Queue=Geometry RenderType=Opaque
// A reflecting plane: it shows the planar reflection's texture (_MirrorReflectTex, or the blurred image
// _BlurTex with _MIRROR_BLUR) at each texel's place on the screen, mixed with its own _MainTex times
// _Color by _BaseWeight (0: a perfect mirror). Without the blurred image it shows the sharp one, and
// without either only its own colour.
#keywords _MIRROR_BLUR
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _ViewportRect;
uniform sampler2D _MirrorReflectTex;
uniform vec4 _MirrorReflectTex_TexelSize;  // Zero while no texture is set.
uniform sampler2D _BlurTex;
uniform vec4 _BlurTex_TexelSize;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _BaseWeight;

#pass Mirror
#vertex
#include "world_vertex.glslinc"
void main() { WorldVertex(_MainTex_ST); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    // Both images hold what the camera sees, in its own part of the screen.
    vec2 screen = (gl_FragCoord.xy - _ViewportRect.xy) / _ViewportRect.zw;
    vec3 base = texture(_MainTex, uv).rgb * _Color.rgb;
    float weight = clamp(_BaseWeight, 0.0, 1.0);
    vec3 reflection = base;
#ifdef _MIRROR_BLUR
    if (_BlurTex_TexelSize.z > 0.0) reflection = texture(_BlurTex, screen).rgb;
    else
#endif
    if (_MirrorReflectTex_TexelSize.z > 0.0) reflection = texture(_MirrorReflectTex, screen).rgb;
    fragColor = vec4(mix(reflection, base, weight), 1.0);
}
