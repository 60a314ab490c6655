#shader Lit/Diffuse
#default _Color 1 1 1 1
#tags Queue=Geometry RenderType=Opaque
// Lambert lighting from the main directional light, with a little ambient light.
uniform mat4 _ObjectToWorld;
uniform mat4 _WorldToObject;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _MainLightDirection;
uniform vec4 _MainLightColor;

#pass Forward LightMode=Forward
#vertex
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_uv;
layout(location = 3) in vec4 in_color;
out vec2 uv;
out vec3 normal;
out vec4 color;
void main() {
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0));
    normal = normalize((vec4(in_normal, 0.0) * _WorldToObject).xyz);
    uv = in_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    color = in_color * _Color;
}
#fragment
in vec2 uv;
in vec3 normal;
in vec4 color;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(_MainTex, uv) * color;
    float diffuse = max(dot(normalize(normal), _MainLightDirection.xyz), 0.0);
    vec3 light = _MainLightColor.rgb * diffuse + vec3(0.2);
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
