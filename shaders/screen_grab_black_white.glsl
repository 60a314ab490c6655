#shader Hidden/GrabBlackWhite
// The screen grab's black-and-white copy: pass 0 turns the blitted camera colour (_MainTex) into its
// luminance, keeping alpha.
uniform sampler2D _MainTex;

#pass BlackWhite ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, uv);
    float y = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(y, y, y, c.a);
}
