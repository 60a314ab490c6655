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
float shadowed() {
    // The rows arrive one by one; GLSL builds matrices from columns.
    mat4 lightVP = transpose(mat4(_LightDyVP0, _LightDyVP1, _LightDyVP2, _LightDyVP3));
    vec4 clip = lightVP * vec4(worldPos, 1.0);
    if (clip.w == 0.0) return 0.0;
    vec3 ndc = clip.xyz / clip.w;
    vec2 at = ndc.xy * 0.5 + 0.5;
    float depth = ndc.z * 0.5 + 0.5;
    if (at.x < 0.0 || at.x > 1.0 || at.y < 0.0 || at.y > 1.0 || depth > 1.0) return 0.0;
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            float nearest = texture(_DyShadow, at + vec2(x, y) * _DyShadow_TexelSize.xy).r;
            sum += depth - _CustomShadowBias > nearest ? 1.0 : 0.0;
        }
    }
    return sum / 9.0;
}
void main() {
    vec4 color = texture(_MainTex, uv) * _Color;
#ifdef _GLOBALRECEIVESHADOW_ON
    color.rgb *= 1.0 - _ShadowStrength * shadowed();
#endif
    fragColor = color;
}
