#shader Hidden/SimpleBlur
#default _BlurSize 1
// A separable Gaussian blur of _SourceTexture: pass 0 across, pass 1 down. _BlurSize widens it: its
// deviation is _BlurSize times that of the 9-tap binomial kernel, in texels of the source.
uniform sampler2D _SourceTexture;
uniform vec4 _SourceTexture_TexelSize;
uniform float _BlurSize;

#pass Horizontal ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
#include "gaussian_blur.glslinc"
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = GaussianBlur(_SourceTexture, uv, vec2(_SourceTexture_TexelSize.x, 0.0), 1.4142136 * max(_BlurSize, 0.0)); }

#pass Vertical ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
#include "gaussian_blur.glslinc"
in vec2 uv;
out vec4 fragColor;
void main() { fragColor = GaussianBlur(_SourceTexture, uv, vec2(0.0, _SourceTexture_TexelSize.y), 1.4142136 * max(_BlurSize, 0.0)); }
