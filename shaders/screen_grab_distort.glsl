#shader Custom/GrabDistort
#tags Queue=Transparent RenderType=Transparent
// An effect drawn after the screen grab: it shows the grab under its mesh, pushed aside by the red and
// green of _MainTex (a distortion map, 0.5 is still), blurred, split into red and blue, inverted and
// flashed as the UpdateGrabTex values say. Without a grab it leaves the picture alone.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _ViewportRect;
uniform sampler2D _CustomGrabGlobalTex;
uniform vec4 _CustomGrabGlobalTex_TexelSize;  // Zero while no grab is set.
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _DistortStrength;
uniform float _BlurScale;
uniform float _RedBlueScale;
uniform int _ResverColor;
uniform int _ResverTex;
uniform float _FlashScale;
uniform float _FlashAdd;

#pass Grab LightMode=GlobalLightMode ZWrite=Off Cull=Off
#vertex
#include "world_vertex.glslinc"
void main() { WorldVertex(_MainTex_ST); }
#fragment
in vec2 uv;
out vec4 fragColor;
vec3 grab(vec2 at) {
    return texture(_CustomGrabGlobalTex, clamp(at, 0.0, 1.0)).rgb;
}
void main() {
    if (_CustomGrabGlobalTex_TexelSize.z <= 0.0) discard;
    vec2 mapUv = _ResverTex == 1 ? vec2(1.0) - uv : uv;
    vec2 offset = (texture(_MainTex, mapUv).rg - 0.5) * _DistortStrength;
    // The grab holds the camera's own part of the screen.
    vec2 at = (gl_FragCoord.xy - _ViewportRect.xy) / _ViewportRect.zw + offset;
    // A cross: the centre and four arms reaching _BlurScale texels out. The grab is point-filtered, so an
    // arm longer than a texel is spread over taps a texel apart rather than one tap at its end.
    int steps = clamp(int(ceil(abs(_BlurScale))), 1, 32);
    vec2 texel = _CustomGrabGlobalTex_TexelSize.xy * _BlurScale / float(steps);
    vec3 color = grab(at) * 0.4;
    for (int k = 1; k <= steps; ++k) {
        vec2 x = vec2(texel.x, 0.0) * float(k), y = vec2(0.0, texel.y) * float(k);
        color += (grab(at + x) + grab(at - x) + grab(at + y) + grab(at - y)) * (0.15 / float(steps));
    }
    vec2 split = _CustomGrabGlobalTex_TexelSize.xy * _RedBlueScale;
    color.r = mix(color.r, grab(at + split).r, step(0.0001, abs(_RedBlueScale)));
    color.b = mix(color.b, grab(at - split).b, step(0.0001, abs(_RedBlueScale)));
    if (_ResverColor == 1) color = vec3(1.0) - color;
    color = color * (1.0 + _FlashScale) + vec3(_FlashAdd);
    fragColor = vec4(color, 1.0);
}
