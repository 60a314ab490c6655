#shader Sprites/Default
#default _Color 1 1 1 1
#tags Queue=Transparent RenderType=Transparent
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;

#pass Sprite Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off Cull=Off
#vertex
layout(location = 0) in vec3 in_position;
layout(location = 2) in vec2 in_uv;
layout(location = 3) in vec4 in_color;
out vec2 uv;
out vec4 color;
void main() {
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0));
    uv = in_uv;
    color = in_color * _Color;
}
#fragment
in vec2 uv;
in vec4 color;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, uv) * color;
}
