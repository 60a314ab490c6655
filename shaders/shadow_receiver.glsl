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
layout(location = 0) in vec3 in_position;
layout(location = 2) in vec2 in_uv;
out vec2 uv;
out vec3 worldPos;
void main() {
    vec4 world = _ObjectToWorld * vec4(in_position, 1.0);
    worldPos = world.xyz;
    gl_Position = _MatrixVP * world;
    uv = in_uv * _MainTex_ST.xy + _MainTex_ST.zw;
}
#fragment
in vec2 uv;
in vec3 worldPos;
out vec4 fragColor;
// The share of a 3x3 neighbourhood of the depth texture that lies nearer the light than this point.
float shadowed(sampler2D depthTex, vec4 texelSize, mat4 lightVP, float bias) {
    vec4 clip = lightVP * vec4(worldPos, 1.0);
    vec3 ndc = clip.xyz / clip.w;
    vec2 at = ndc.xy * 0.5 + 0.5;
    float depth = ndc.z * 0.5 + 0.5;
    if (at.x < 0.0 || at.x > 1.0 || at.y < 0.0 || at.y > 1.0 || depth > 1.0) return 0.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            float nearest = texture(depthTex, at + vec2(x, y) * texelSize.xy).r;
            sum += depth - bias > nearest ? 1.0 : 0.0;
        }
    }
    return sum / 9.0;
}
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
#ifdef _GLOBALRECEIVESHADOW_ON
    color.rgb *= 1.0 - _ShadowStrength * shadowed(_ShadowDepthTex, _ShadowDepthTex_TexelSize, _LightVP, _Bias);
#endif
    fragColor = color;
}
