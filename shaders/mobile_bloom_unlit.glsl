#shader Talsin/ImageEffect/Unlit/MobileBloom
// Bloom at a quarter of the image: 0 keeps what is brighter than the threshold, 1 and 2 blur it
// horizontally and vertically, 3 adds it, tinted, over the image; without a bloom texture it adds nothing.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform sampler2D _Bloom;
uniform vec4 _Bloom_TexelSize;  // Zero while no texture is set.
uniform vec4 _ColorMix;
uniform vec4 _Parameter;  // Blur offset, unused, intensity, threshold term.
#ifdef VERTEX
#include "fullscreen_vertex.glslinc"
#else
#include "gaussian_blur.glslinc"
in vec2 uv;
out vec4 fragColor;
// As wide as five taps _Parameter.x texels apart, weighed 0.1, 0.2, 0.4, 0.2, 0.1, would be, without gaps.
vec4 Blur(vec2 direction) {
    return GaussianBlur(_MainTex, uv, direction * _MainTex_TexelSize.xy, 1.0954451 * max(_Parameter.x, 0.0));
}
#endif

#pass Prefilter ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() {
    vec2 t = _MainTex_TexelSize.xy;
    vec4 c = (texture(_MainTex, uv + t) + texture(_MainTex, uv - t) + texture(_MainTex, uv + vec2(t.x, -t.y)) +
              texture(_MainTex, uv + vec2(-t.x, t.y))) * 0.25;
    fragColor = max(c - vec4(1.0 - _Parameter.w), vec4(0.0));
}

#pass BlurHorizontal ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() { fragColor = Blur(vec2(1.0, 0.0)); }

#pass BlurVertical ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() { fragColor = Blur(vec2(0.0, 1.0)); }

#pass Composite ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() {
    vec4 scene = texture(_MainTex, uv);
    vec4 bloom = _Bloom_TexelSize.z > 0.0 ? texture(_Bloom, uv) : vec4(0.0);
    fragColor = scene + bloom * _ColorMix * _Parameter.z;
}
