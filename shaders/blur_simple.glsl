#shader Hidden/SimpleBlur
#default _BlurSize 1
// A separable Gaussian blur of _SourceTexture: pass 0 across, pass 1 down. _BlurSize widens it: its
// deviation is _BlurSize times that of the 9-tap binomial kernel, in texels of the source.
uniform sampler2D _SourceTexture;
uniform vec4 _SourceTexture_TexelSize;
uniform float _BlurSize;
#ifdef FRAGMENT
// The taps lie at most two texels apart whatever the width, each bilinear tap standing for a pair of
// texels, so a wide blur stays one smooth slope rather than copies of the image side by side.
vec4 Blur(vec2 at, vec2 texel) {
    float sigma = 1.4142136 * max(_BlurSize, 0.0);
    vec4 sum = texture(_SourceTexture, at);
    if (sigma < 0.05) return sum;
    float total = 1.0;
    float spread = 2.0 * sigma * sigma;
    int radius = min(int(ceil(3.0 * sigma)), 96);
    for (int i = 1; i <= radius; i += 2) {
        float a = exp(-float(i * i) / spread), b = exp(-float((i + 1) * (i + 1)) / spread);
        float weight = a + b;
        vec2 offset = texel * ((float(i) * a + float(i + 1) * b) / weight);
        sum += (texture(_SourceTexture, at + offset) + texture(_SourceTexture, at - offset)) * weight;
        total += 2.0 * weight;
    }
    return sum / total;
}
#endif

#pass Horizontal ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = Blur(uv, vec2(_SourceTexture_TexelSize.x, 0.0)); }

#pass Vertical ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = Blur(uv, vec2(0.0, _SourceTexture_TexelSize.y)); }
