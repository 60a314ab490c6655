#shader Hidden/CustomBloom
#default _PostExposure 1
#default _SampleScale 1
// The bloom pyramid's six passes. Every draw reads _SourceTexture; the upsample and the composite also
// read _BloomTex. Pass 0 keeps what is brighter than the threshold curve _Curv (threshold, knee, knee
// gain), 1 and 2 go down a level, 3 goes up one, 4 lays the bloom over the scene copy with exposure,
// lookup table and colour adjust, and 5 copies. A second input that nothing sets adds nothing, and a
// lookup table that nothing sets leaves the colours as they are.
#keywords _OPENLUT_ON _VELMORAADJUST_ON _RENDERRT_ON
uniform sampler2D _SourceTexture;
uniform vec4 _SourceTexture_TexelSize;
uniform sampler2D _BloomTex;
uniform vec4 _BloomTex_TexelSize;  // Zero while no texture is set, as for the other inputs.
uniform sampler2D _LutTex;
uniform vec4 _LutTex_TexelSize;
uniform float _PrefilterOffs;
uniform float _Intensity;
uniform float _SampleScale;
uniform float _PostExposure;
uniform vec4 _BloomColor;
uniform vec4 _Curv;
#ifdef FRAGMENT
// The down levels are point-filtered, so their taps sit on texel centres: the centre of the texel below and
// left of a point, whose neighbours right and up make the 2 x 2 block around it. Taps on texel edges
// would round to one side and shift each level by half a texel.
vec2 Below(vec2 at) {
    vec2 size = _SourceTexture_TexelSize.zw;
    return (floor(at * size - 0.5) + 0.5) / size;
}
#endif

#pass Prefilter ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec2 d = _SourceTexture_TexelSize.xy * _PrefilterOffs;
    vec3 c = (texture(_SourceTexture, uv + vec2(-d.x, -d.y)).rgb + texture(_SourceTexture, uv + vec2(d.x, -d.y)).rgb +
              texture(_SourceTexture, uv + vec2(-d.x, d.y)).rgb + texture(_SourceTexture, uv + vec2(d.x, d.y)).rgb) * 0.25;
    float brightness = max(c.r, max(c.g, c.b));
    float threshold = _Curv.x, knee = max(_Curv.y, 1e-4);
    float soft = clamp(brightness - threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee) * _Curv.z;
    float contribution = max(soft, brightness - threshold) / max(brightness, 1e-4);
    fragColor = vec4(c * max(contribution, 0.0), 1.0);
}

#pass DownsampleFirst ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
// Weighs each tap by its brightness so that single bright texels do not flicker from frame to frame.
vec3 tap(vec2 at, out float weight) {
    vec3 c = texture(_SourceTexture, at).rgb;
    weight = 1.0 / (1.0 + max(c.r, max(c.g, c.b)));
    return c * weight;
}
void main() {
    vec2 d = _SourceTexture_TexelSize.xy;
    vec2 at = Below(uv);
    float w0, w1, w2, w3;
    vec3 c = tap(at, w0) + tap(at + vec2(d.x, 0.0), w1) + tap(at + vec2(0.0, d.y), w2) + tap(at + d, w3);
    fragColor = vec4(c / (w0 + w1 + w2 + w3), 1.0);
}

#pass Downsample ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec2 d = _SourceTexture_TexelSize.xy;
    vec2 at = Below(uv);
    vec3 c = texture(_SourceTexture, at).rgb + texture(_SourceTexture, at + vec2(d.x, 0.0)).rgb +
             texture(_SourceTexture, at + vec2(0.0, d.y)).rgb + texture(_SourceTexture, at + d).rgb;
    fragColor = vec4(c * 0.25, 1.0);
}

#pass Upsample ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    // A 3x3 tent over the smaller level, widened by _SampleScale, added to the level of this size.
    vec2 d = _SourceTexture_TexelSize.xy * _SampleScale;
    vec3 c = texture(_SourceTexture, uv).rgb * 4.0;
    c += (texture(_SourceTexture, uv + vec2(d.x, 0.0)).rgb + texture(_SourceTexture, uv - vec2(d.x, 0.0)).rgb +
          texture(_SourceTexture, uv + vec2(0.0, d.y)).rgb + texture(_SourceTexture, uv - vec2(0.0, d.y)).rgb) * 2.0;
    c += texture(_SourceTexture, uv + d).rgb + texture(_SourceTexture, uv - d).rgb +
         texture(_SourceTexture, uv + vec2(d.x, -d.y)).rgb + texture(_SourceTexture, uv + vec2(-d.x, d.y)).rgb;
    vec3 level = _BloomTex_TexelSize.z > 0.0 ? texture(_BloomTex, uv).rgb : vec3(0.0);
    fragColor = vec4(c / 16.0 + level, 1.0);
}

#pass Composite ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
// A lookup table laid out as N tiles of N x N side by side, blue choosing the tile.
vec3 lookUp(vec3 c) {
    float size = _LutTex_TexelSize.w;
    vec3 scaled = clamp(c, 0.0, 1.0) * (size - 1.0);
    float tile = floor(scaled.b);
    float next = min(tile + 1.0, size - 1.0);
    vec2 inTile = (scaled.rg + 0.5) * _LutTex_TexelSize.xy;
    vec2 at = vec2(inTile.x + tile / size, inTile.y);
    vec2 atNext = vec2(inTile.x + next / size, inTile.y);
    return mix(texture(_LutTex, at).rgb, texture(_LutTex, atNext).rgb, scaled.b - tile);
}
void main() {
    vec4 scene = texture(_BloomTex, uv);
    vec3 bloom = _SourceTexture_TexelSize.z > 0.0 ? texture(_SourceTexture, uv).rgb : vec3(0.0);
    bloom *= _BloomColor.rgb * _Intensity;
    vec3 c = (scene.rgb + bloom) * _PostExposure;
#ifdef _VELMORAADJUST_ON
    float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(grey), c, 1.2);
    c = (c - 0.5) * 1.1 + 0.5;
#endif
#ifdef _OPENLUT_ON
    if (_LutTex_TexelSize.z > 0.0) c = lookUp(c);
#endif
#ifdef _RENDERRT_ON
    fragColor = vec4(max(c, 0.0), scene.a);
#else
    fragColor = vec4(max(c, 0.0), 1.0);
#endif
}

#pass Copy ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_SourceTexture, uv);
}
