#shader Hidden/GrabBlackWhite
// The screen grab's black-and-white copy: pass 0 turns the blitted camera colour (_MainTex) into its
// luminance, keeping alpha.
uniform sampler2D _MainTex;

#pass BlackWhite ZTest=Always ZWrite=Off Cull=Off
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
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(y, y, y, c.a);
}
