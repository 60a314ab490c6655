#shader Hidden/FastShadowCaster
// Marks each texel that an object covers with 1, into an integer target.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;

#pass Caster Cull=Off
#vertex
layout(location = 0) in vec3 in_position;
void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_position, 1.0)); }
#fragment
layout(location = 0) out int mark;
void main() { mark = 1; }
