#shader Hidden/MobileBloom
// 0 keeps what is brighter than _Threshold, 1 is one step of a blur of _BlurAmount texels, and 2 adds
// the bloom of _BloomTex, tinted by _BloomColor, over the image; without a bloom texture it adds nothing.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _BloomTex;
uniform vec4 _BloomTex_TexelSize;  // Zero while no texture is set.
uniform float _BlurAmount;
uniform float _BloomAmount;
uniform float _Threshold;
uniform vec4 _BloomColor;
#ifdef VERTEX
#include "fullscreen_vertex.glslinc"
#else
in vec2 uv;
out vec4 fragColor;
#endif

#pass Prefilter ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() {
    vec4 c = texture(_MainTex, uv);
    float brightness = max(c.r, max(c.g, c.b));
    fragColor = c * max(brightness - _Threshold, 0.0) / max(brightness, 1e-4);
}

#pass Blur ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
// The mean over a square reaching _BlurAmount / 2 texels out on each side, from its four corners; reaching
// further than a texel, taps fill the square a texel apart, so that it shows no copies of the image.
void main() {
    float reach = max(_BlurAmount, 0.0) * 0.5;
    int steps = reach <= 1.0 ? 1 : min(int(ceil(2.0 * reach)), 32);
    vec2 t = _MainTex_TexelSize.xy * reach;
    vec4 sum = vec4(0.0);
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            sum += texture(_MainTex, uv + t * (vec2(float(i), float(j)) * (2.0 / float(steps)) - 1.0));
        }
    }
    fragColor = sum / float((steps + 1) * (steps + 1));
}

#pass Composite ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() {
    vec4 bloom = _BloomTex_TexelSize.z > 0.0 ? texture(_BloomTex, uv) : vec4(0.0);
    fragColor = texture(_MainTex, uv) + bloom * _BloomColor * _BloomAmount;
}
