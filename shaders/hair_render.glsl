#shader Custom/Hair
#default _Color 1 1 1 1
#default _SpecColor 0.4 0.4 0.4 1
#default _Gloss 32
#tags Queue=Transparent RenderType=Transparent
// Hair for the hair pass: lit by the main light, with a highlight that runs along the strands (the
// mesh's v direction, shifted by _HairShift) instead of around a point.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _SpecColor;
uniform float _HairShift;
uniform float _Gloss;

#pass Hair LightMode=HairRender Blend=SrcAlpha,OneMinusSrcAlpha Cull=Off
#vertex
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_uv;
out vec2 uv;
out vec3 worldPos;
out vec3 normal;
void main() {
    vec4 world = _ObjectToWorld * vec4(in_position, 1.0);
    worldPos = world.xyz;
    normal = normalize(mat3(_ObjectToWorld) * in_normal);
    gl_Position = _MatrixVP * world;
    uv = in_uv * _MainTex_ST.xy + _MainTex_ST.zw;
}
#fragment
in vec2 uv;
in vec3 worldPos;
in vec3 normal;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, uv) * _Color;
    vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0, 1.0, 0.0);
    vec3 l = normalize(_MainLightDirection.xyz);
    vec3 v = normalize(_WorldSpaceCameraPos - worldPos);
    vec3 strand = normalize(cross(n, vec3(1.0, 0.0, 0.0)) + n * _HairShift + vec3(1e-4));
    vec3 h = normalize(l + v);
    float along = dot(strand, h);
    float highlight = pow(sqrt(max(1.0 - along * along, 0.0)), _Gloss);
    vec3 light = _MainLightColor.rgb;
    // Some ambient light, so that hair never goes black on its unlit side.
    vec3 diffuse = vec3(0.4) + 0.6 * max(dot(n, l), 0.0) * light;
    vec3 spec = _SpecColor.rgb * highlight;
    fragColor = vec4(base.rgb * diffuse + spec * light, base.a);
}
