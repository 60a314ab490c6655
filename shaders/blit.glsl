#shader Hidden/BlitCopy
// Copies _MainTex over the whole target with one triangle that covers it.
uniform sampler2D _MainTex;

#pass Copy ZTest=Always ZWrite=Off Cull=Off
#vertex
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, uv);
}
