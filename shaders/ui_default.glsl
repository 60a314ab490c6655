#shader UI/Default
#tags Queue=Transparent RenderType=Transparent
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _ClipRect;

#pass UI Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off ZTest=Always Cull=Off
#vertex
layout(location = 0) in vec3 in_position;
layout(location = 2) in vec2 in_uv;
layout(location = 3) in vec4 in_color;
out vec2 uv;
out vec4 color;
out vec2 canvasPosition;
void main() {
    gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0));
    uv = in_uv;
    color = in_color * _Color;
    canvasPosition = in_position.xy;
}
#fragment
in vec2 uv;
in vec4 color;
in vec2 canvasPosition;
out vec4 fragColor;
void main() {
    // Vertices are in their canvas's space, as is the rectangle of the masks above them.
    if (any(lessThan(canvasPosition, _ClipRect.xy)) || any(greaterThanEqual(canvasPosition, _ClipRect.zw))) discard;
    fragColor = texture(_MainTex, uv) * color;
}
