#shader Custom/CustomShadowPlane
#default _ShadowColor 0 0 0 0.5
#tags Queue=Transparent RenderType=Transparent
// A flat shadow of its mesh on the horizontal plane at height _PlanWorldSpacePosY, cast along the main
// light, in _ShadowColor. Give it as a renderer's second material so that the mesh draws once itself and
// once as its shadow; it draws nothing until _OpenShadow is 1.
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
uniform vec4 _MainLightDirection;
uniform vec4 _ShadowColor;
uniform float _PlanWorldSpacePosY;
uniform int _OpenShadow;

#pass PlaneShadow Blend=SrcAlpha,OneMinusSrcAlpha ZWrite=Off Cull=Off
#vertex
layout(location = 0) in vec3 in_position;
void main() {
    vec3 world = (_ObjectToWorld * vec4(in_position, 1.0)).xyz;
    vec3 toLight = normalize(_MainLightDirection.xyz);
    // Slide along the light down to the plane; a light along the plane leaves the point where it is.
    float along = abs(toLight.y) > 1e-4 ? (world.y - _PlanWorldSpacePosY) / toLight.y : 0.0;
    world -= toLight * along;
    world.y = _PlanWorldSpacePosY + 0.001;
    gl_Position = _MatrixVP * vec4(world, 1.0);
}
#fragment
out vec4 fragColor;
void main() {
    if (_OpenShadow != 1) discard;
    fragColor = _ShadowColor;
}
