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
void main() {
    vec2 t = _MainTex_TexelSize.xy * max(_BlurAmount, 0.0) * 0.5;
    fragColor = (texture(_MainTex, uv + t) + texture(_MainTex, uv - t) + texture(_MainTex, uv + vec2(t.x, -t.y)) +
                 texture(_MainTex, uv + vec2(-t.x, t.y))) * 0.25;
}

#pass Composite ZTest=Always ZWrite=Off Cull=Off
#vertex
void main() { FullScreen(); }
#fragment
void main() {
    vec4 bloom = _BloomTex_TexelSize.z > 0.0 ? texture(_BloomTex, uv) : vec4(0.0);
    fragColor = texture(_MainTex, uv) + bloom * _BloomColor * _BloomAmount;
}
