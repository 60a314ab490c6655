#shader Custom/FishShadow
#default _ShadowColor 0 0 0 0.5
#default _ShadowOffset 0.3 -0.3 0.5 0
#tags Queue=Geometry RenderType=Transparent
// The fish shadow pass's material: the fish's silhouette pushed by _ShadowOffset (world units) and drawn
// in _ShadowColor, its alpha masked by _MainTex, which the pass sets to each skeletal fish's own texture.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _ShadowColor;
uniform vec4 _ShadowOffset;

#pass Shadow Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off
#vertex
layout(location = 0) in vec3 in_position;
layout(location = 2) in vec2 in_uv;
out vec2 uv;
void main() {
    vec4 world = _ObjectToWorld * vec4(in_position, 1.0);
    gl_Position = _MatrixVP * vec4(world.xyz + _ShadowOffset.xyz, 1.0);
    uv = in_uv * _MainTex_ST.xy + _MainTex_ST.zw;
}
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    float mask = texture(_MainTex, uv).a;
    if (mask < 0.1) discard;
    fragColor = vec4(_ShadowColor.rgb, _ShadowColor.a * mask);
}
