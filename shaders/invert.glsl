#shader Hidden/Invert
// A full-screen colour inversion of _MainTex, for tools and tests of the pipeline.
uniform sampler2D _MainTex;

#pass Invert ZTest=Always ZWrite=Off Cull=Off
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
    vec4 c = texture(_MainTex, uv);
    fragColor = vec4(1.0 - c.rgb, c.a);
}
