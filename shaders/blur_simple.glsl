#shader Hidden/SimpleBlur
#default _BlurSize 1
// A separable Gaussian blur of _SourceTexture: pass 0 across, pass 1 down, _BlurSize texels a step.
uniform sampler2D _SourceTexture;
uniform vec4 _SourceTexture_TexelSize;
uniform float _BlurSize;

#pass Horizontal ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec2 d = vec2(_SourceTexture_TexelSize.x * _BlurSize, 0.0);
    vec4 c = texture(_SourceTexture, uv) * 0.2270270;
    c += (texture(_SourceTexture, uv + d * 1.3846154) + texture(_SourceTexture, uv - d * 1.3846154)) * 0.3162162;
    c += (texture(_SourceTexture, uv + d * 3.2307692) + texture(_SourceTexture, uv - d * 3.2307692)) * 0.0702703;
    fragColor = c;
}

#pass Vertical ZTest=Always ZWrite=Off Cull=Off
#vertex
#include "fullscreen_vertex.glslinc"
void main() { FullScreen(); }
#fragment
in vec2 uv;
out vec4 fragColor;
void main() {
    vec2 d = vec2(0.0, _SourceTexture_TexelSize.y * _BlurSize);
    vec4 c = texture(_SourceTexture, uv) * 0.2270270;
    c += (texture(_SourceTexture, uv + d * 1.3846154) + texture(_SourceTexture, uv - d * 1.3846154)) * 0.3162162;
    c += (texture(_SourceTexture, uv + d * 3.2307692) + texture(_SourceTexture, uv - d * 3.2307692)) * 0.0702703;
    fragColor = c;
}
