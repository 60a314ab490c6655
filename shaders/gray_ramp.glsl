#shader Custom/GrayRamp
#default _Color 1 1 1 1
#tags Queue=Geometry RenderType=Opaque
#keywords _OPENFLASH_ON
// While _OPENFLASH_ON is on, each texel's brightness is looked up in the ramp _GradientTexture, so that the
// scene turns to the ramp's colours; otherwise, or while no ramp is set, the texture is drawn as it is.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform sampler2D _GradientTexture;
uniform vec4 _GradientTexture_TexelSize;  // Zero while no ramp is set.

#pass Forward
#vertex
#include "textured_vertex.glslinc"
void main() { TexturedVertex(_Color, _MainTex_ST); }
#fragment
in vec2 uv;
in vec4 color;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, uv) * color;
#ifdef _OPENFLASH_ON
    if (_GradientTexture_TexelSize.z > 0.0) {
        float gray = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = texture(_GradientTexture, vec2(clamp(gray, 0.0, 1.0), 0.5)).rgb;
    }
#endif
    fragColor = c;
}
