#shader Hidden/Invert
// A full-screen colour inversion of _MainTex, for tools and tests of the pipeline.
uniform sampler2D _MainTex;

#pass Invert ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, uv);
    fragColor = vec4(1.0 - c.rgb, c.a);
}
