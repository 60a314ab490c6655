#shader Custom/FurShell
#default _Color 1 1 1 1
#default _FurLength 0.05
#default _FurDensity 64
#tags Queue=Transparent RenderType=Transparent
// One fur shell of the fur pass, which draws the mesh once per shell with _MessageOffset =
// (shell fraction, previous fraction, u, v). Each shell is pushed out along the normal by its fraction of
// _FurLength; strands thin out with height (fewer texels of the noise pass) and are darker near the skin.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _MessageOffset;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform float _FurLength;
uniform float _FurDensity;

#pass Shell LightMode=FurMultiPass Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off
#vertex
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_uv;
out vec2 uv;
void main() {
    vec3 position = in_position + in_normal * _MessageOffset.x * _FurLength;
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(position, 1.0));
    uv = in_uv * _MainTex_ST.xy + _MainTex_ST.zw;
}
#fragment
in vec2 uv;
out vec4 fragColor;
float strand(vec2 at) {
    vec2 cell = floor(at);
    return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}
void main() {
    float height = _MessageOffset.x;
    if (strand(uv * _FurDensity) < height * 0.95) discard;
    vec4 color = texture(_MainTex, uv) * _Color;
    float occlusion = mix(0.55, 1.0, _MessageOffset.y);
    float fade = clamp(1.0 - height * height, 0.0, 1.0);
    fragColor = vec4(color.rgb * occlusion, color.a * fade);
}
