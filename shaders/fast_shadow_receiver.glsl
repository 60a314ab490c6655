#shader Mobile/FastShadowReceiver
#default _ShadowStrength 0.5
#default _Color 1 1 1 1
#tags Queue=Geometry RenderType=Opaque
// A plane that darkens where the shadow camera's integer texture _Shadow is marked. Its uv spans the
// shadow camera's view; without that texture nothing is dark.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform highp isampler2D _Shadow;
uniform vec4 _Shadow_TexelSize;  // Zero while no texture is set.
uniform float _ShadowStrength;

#pass Forward
#vertex
#include "world_vertex.glslinc"
void main() { WorldVertex(vec4(1.0, 1.0, 0.0, 0.0)); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    float shadow = 0.0;
    if (_Shadow_TexelSize.z > 0.0) {
        ivec2 size = textureSize(_Shadow, 0);
        ivec2 texel = clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1);
        shadow = texelFetch(_Shadow, texel, 0).r > 0 ? _ShadowStrength : 0.0;
    }
    vec4 albedo = texture(_MainTex, uv) * _Color;
    fragColor = vec4(albedo.rgb * (1.0 - shadow), albedo.a);
}
