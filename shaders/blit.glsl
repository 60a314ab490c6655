#shader Hidden/BlitCopy
// Copies _MainTex over the whole target with one triangle that covers it.
uniform sampler2D _MainTex;

#pass Copy ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, uv);
}
